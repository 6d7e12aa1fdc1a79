#include "skin/ThemeBody.h"

#include "platform/RuntimeError.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace vt::basGeneral {

namespace {

constexpr qsizetype kFirstCapacity = 2 * ThemeBody::kPieceSize;

bool avx2()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

// The offset from b of the first "BM" whose 'B' lies in the whole blocks of 32 bytes before end
// (each block's last 'B' compared with the byte after the block), or -1.
__attribute__((target("avx2"))) std::ptrdiff_t findBmAvx2(const unsigned char* b, const unsigned char* end)
{
    const __m256i letterB = _mm256_set1_epi8('B');
    const __m256i letterM = _mm256_set1_epi8('M');
    for (const unsigned char* at = b; end - at >= 32; at += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
        const int found = _mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(here, letterB), _mm256_cmpeq_epi8(next, letterM)));
        if (found != 0)
            return at - b + __builtin_ctz(static_cast<unsigned>(found));
    }
    return -1;
}

// The offset from b of the first "BM" whose 'B' lies in [b, end), or -1; *end is the last byte
// that may hold its 'M'. Thirty-two places are tested at a time with AVX2, sixteen without: the
// search for the next record runs through the whole of a bitmap, whose pixels often hold 'B'.
std::ptrdiff_t findBmIn(const unsigned char* const begin, const unsigned char* const end)
{
    const unsigned char* b = begin;
    if (end - b >= 32 && avx2()) {
        const std::ptrdiff_t at = findBmAvx2(b, end);
        if (at >= 0)
            return at;
        b += (end - b) / 32 * 32;
    }
    const __m128i letterB = _mm_set1_epi8('B');
    const __m128i letterM = _mm_set1_epi8('M');
    for (; end - b >= 16; b += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 1));
        const int found
            = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, letterB), _mm_cmpeq_epi8(next, letterM)));
        if (found != 0)
            return b - begin + __builtin_ctz(static_cast<unsigned>(found));
    }
    for (; b < end; ++b)
        if (b[0] == 'B' && b[1] == 'M')
            return b - begin;
    return -1;
}

} // namespace

ThemeBody::ThemeBody(FileReader& file, std::int64_t limit, QString tooLarge)
    : m_file(file)
    , m_limit(limit)
    , m_tooLarge(std::move(tooLarge))
    , m_skip(themeFormat::kHeaderSize)
{
}

bool ThemeBody::reaches(qsizetype p)
{
    while (lastReached() < p)
        if (!readMore())
            return false;
    return true;
}

qsizetype ThemeBody::findBm(qsizetype from, qsizetype last)
{
    from = std::max<qsizetype>(from, 1);
    if (from >= last)
        return 0;
    for (;;) {
        // A "BM" found now must end by `stop`; a 'B' at `stop` itself waits for the next byte.
        const qsizetype stop = std::min(last, lastReached());
        if (from < stop) {
            const std::ptrdiff_t at = findBmIn(&m_buffer[from - m_first], &m_buffer[stop - m_first]);
            if (at >= 0)
                return from + at;
            from = stop;
        }
        if (last <= lastReached() || !readMore())
            return 0;
    }
}

QByteArray ThemeBody::view(qsizetype first, qsizetype last) const
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(&m_buffer[first - m_first]), last - first + 1);
}

bool ThemeBody::readMore()
{
    if (m_atEnd)
        return false;
    while (m_skip > 0) {
        char header[themeFormat::kHeaderSize];
        const qsizetype got = m_file.read(header, m_skip);
        if (got == 0) {
            m_atEnd = true;
            return false;
        }
        m_skip -= got;
    }
    // Released bytes are dropped before each read by moving the kept ones to the front, when that
    // moves no more than it frees, so that every piece lands in the same lines of the cache. When
    // the kept bytes leave no room for a piece the buffer doubles. Either way each byte is moved a
    // bounded number of times, however far a record's bitmap reaches.
    const qsizetype drop = std::clamp<qsizetype>(m_keep - m_first, 0, m_count);
    const qsizetype kept = m_count - drop;
    if (drop > 0 && drop >= kept) {
        std::memmove(m_buffer.get(), m_buffer.get() + drop, static_cast<std::size_t>(kept));
        m_first += drop;
        m_count = kept;
    }
    if (m_capacity - m_count < kPieceSize) {
        const qsizetype capacity = std::max({kFirstCapacity, m_capacity * 2, m_count + kPieceSize});
        auto grown = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(capacity));
        if (m_count > 0)
            std::memcpy(grown.get(), m_buffer.get(), static_cast<std::size_t>(m_count));
        m_buffer = std::move(grown);
        m_capacity = capacity;
    }
    const qsizetype got = m_file.read(reinterpret_cast<char*>(m_buffer.get() + m_count), kPieceSize);
    if (got == 0) {
        m_atEnd = true;
        return false;
    }
    m_count += got;
    if (themeFormat::kHeaderSize + lastReached() > m_limit)
        throw RuntimeError(RuntimeError::OutOfMemory, m_tooLarge);
    return true;
}

} // namespace vt::basGeneral
