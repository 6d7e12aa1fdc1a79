/*
 * Reads a FileReader to its end into one array, growing it when needed, and supplies an in-memory
 * reader for file systems that have none.
 */
#include "platform/files/FileReader.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

class BytesReader final : public FileReader {
public:
    explicit BytesReader(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    std::int64_t length() const override { return m_bytes.size(); }
    qsizetype read(char* into, qsizetype size) override
    {
        // A negative request, or a read at or past the end, copies nothing and returns 0.
        const qsizetype count = std::clamp<qsizetype>(m_bytes.size() - m_at, 0, std::max<qsizetype>(size, 0));
        if (count > 0)
            std::memcpy(into, m_bytes.constData() + m_at, static_cast<std::size_t>(count));
        m_at += count;
        return count;
    }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

} // namespace

QByteArray readWhole(FileReader& file)
{
    QByteArray bytes;
    // The array is capped at 64 MiB, whatever length is claimed; a 10-byte file gets 11 bytes, so
    // its tenth byte is followed by a read of 0 without growing.
    bytes.resize(static_cast<qsizetype>(std::clamp<std::int64_t>(file.length(), 0, std::int64_t {1} << 26)) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(used + std::max<qsizetype>(65536, used / 2));
        const qsizetype got = file.read(bytes.data() + used, bytes.size() - used);
        if (got == 0) {
            bytes.resize(used);
            return bytes;
        }
        used += got;
    }
}

std::unique_ptr<FileReader> readerOver(QByteArray bytes)
{
    return std::make_unique<BytesReader>(std::move(bytes));
}

} // namespace vt
