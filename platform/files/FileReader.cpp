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

std::unique_ptr<FileReader> readerOver(QByteArray bytes)
{
    return std::make_unique<BytesReader>(std::move(bytes));
}

} // namespace vt
