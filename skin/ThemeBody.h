#pragma once

#include "platform/files/FileReader.h"
#include "skin/ThemeFormat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace vt::basGeneral {

// The body of a theme file (all of it after the 12-byte header), addressed by 1-based positions and
// read from the file in pieces as the scan asks for its bytes. Only the bytes from the current
// record on are kept: a load holds a few pieces of the file at a time, and each piece is scanned
// and decoded while the processor's caches still hold it.
//
// Every question is answered as it would be over the whole body in memory; a question about the
// body's end reads on until the end is known.
class ThemeBody {
public:
    // The file is read this much at a time, into a buffer of twice as much at first: a piece is
    // scanned and its bitmaps decoded while the processor's second level cache still holds it, and
    // one system call per piece costs little beside the copy.
    static constexpr qsizetype kPieceSize = 128 * 1024;

    // `tooLarge` is the error's description for a file that grows past `limit` bytes as it is read.
    ThemeBody(FileReader& file, std::int64_t limit, QString tooLarge);

    // Whether the body reaches position p, reading up to it if need be.
    bool reaches(qsizetype p);
    // The last position read so far: the body's length once a question has found its end.
    qsizetype lastReached() const { return m_first + m_count - 1; }
    // The byte at position p, which has been reached and not released.
    unsigned char at(qsizetype p) const { return m_buffer[p - m_first]; }
    // The position of the first "BM" that starts at or after `from` and ends at or before `last`
    // and within the body, or 0 when there is none. Reads on as far as the answer needs.
    qsizetype findBm(qsizetype from, qsizetype last);
    // The bytes at positions [first, last], all reached, without a copy: valid until the next read.
    QByteArray view(qsizetype first, qsizetype last) const;
    // The positions before p will not be asked for again, so their bytes need not be kept.
    void release(qsizetype p) { m_keep = p; }

private:
    // Reads one more piece of the file, keeping the positions from m_keep on; false at the end.
    bool readMore();

    FileReader& m_file;
    std::int64_t m_limit;
    QString m_tooLarge;
    std::unique_ptr<unsigned char[]> m_buffer;
    qsizetype m_capacity = 0;
    qsizetype m_first = 1; // the position of m_buffer[0]
    qsizetype m_count = 0; // the bytes in the buffer
    qsizetype m_keep = 1;  // the first position still wanted
    qsizetype m_skip;      // header bytes still to be read past
    bool m_atEnd = false;
};

} // namespace vt::basGeneral
