#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace vt {

// A file opened for reading from its start to its end in pieces, so that a large file need not be
// held in memory whole. Failures raise a RuntimeError naming the file and the reason, as the other
// file operations do.
class FileReader {
public:
    virtual ~FileReader() = default;
    // The file's length when it was opened. What `read` delivers is what counts: a file that grows
    // or shrinks while it is read gives more or fewer bytes.
    virtual std::int64_t length() const = 0;
    // Reads up to `size` bytes into `into` and says how many it read: fewer when fewer are ready,
    // 0 only at the end of the file.
    virtual qsizetype read(char* into, qsizetype size) = 0;
};

// Reads a file to its end, straight into an array sized for its length and one byte more, so that
// a file of the size it had when opened is read without a copy and its end is seen by a read of 0.
QByteArray readWhole(FileReader& file);

// A reader over bytes already in memory, for file systems that have no reader of their own.
std::unique_ptr<FileReader> readerOver(QByteArray bytes);

} // namespace vt
