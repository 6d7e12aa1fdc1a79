#pragma once

#include "platform/files/FileReader.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace vt::test {

// Hands out another reader's bytes in pieces of 1 to `largest` bytes, their sizes drawn from a
// fixed seed, as a read from a slow device or a pipe may: a reader's user must take whatever a
// read gives. The other reader is read 64 KB at a time.
class PiecewiseReader final : public FileReader {
public:
    PiecewiseReader(std::unique_ptr<FileReader> from, int largest)
        : m_from(std::move(from))
        , m_sizes(1, std::max(largest, 1))
    {
    }
    PiecewiseReader(QByteArray bytes, int largest)
        : PiecewiseReader(readerOver(std::move(bytes)), largest)
    {
    }
    std::int64_t length() const override { return m_from->length(); }
    qsizetype read(char* into, qsizetype size) override
    {
        if (m_at == m_held.size()) {
            m_held.resize(64 * 1024);
            m_held.resize(m_from->read(m_held.data(), m_held.size()));
            m_at = 0;
        }
        const qsizetype count = std::min({size, m_held.size() - m_at, static_cast<qsizetype>(m_sizes(m_random))});
        if (count <= 0)
            return 0;
        std::memcpy(into, m_held.constData() + m_at, static_cast<std::size_t>(count));
        m_at += count;
        return count;
    }

private:
    std::unique_ptr<FileReader> m_from;
    QByteArray m_held;
    qsizetype m_at = 0;
    std::mt19937 m_random {20261213};
    std::uniform_int_distribution<int> m_sizes;
};

} // namespace vt::test
