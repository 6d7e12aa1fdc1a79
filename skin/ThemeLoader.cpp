#include "skin/ThemeLoader.h"

#include "platform/LoadBudget.h"
#include "platform/RuntimeError.h"
#include "platform/ScopeGuard.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"
#include "skin/BusyGate.h"

#include <immintrin.h>

#include <algorithm>
#include <new>
#include <optional>

namespace vt::basGeneral {

namespace {

constexpr qsizetype kHeaderSize = 12;
constexpr qsizetype kMinimumFileSize = 100;
constexpr qsizetype kSignatureSize = 10;
// A following record is only looked for this far past the start of the current one, so that a
// "BM" in the first bytes of a bitmap's header is not taken for the next bitmap.
constexpr qsizetype kNextRecordDistance = 50;
// The next record begins 8 bytes before its "BM"; the scan resumes 7 bytes before that record.
constexpr qsizetype kResyncBack = 15;
constexpr std::size_t kLastPictureIndex = 1000;

bool avx2()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

// The offset from b of the first "BM" starting in the whole blocks of 32 bytes before end (each
// block's last 'B' compared with the byte after the block), or -1.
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

// The theme body (the file without its header), addressed by 1-based positions.
class Body {
public:
    explicit Body(const QByteArray& file)
        : m_data(reinterpret_cast<const unsigned char*>(file.constData()) + kHeaderSize)
        , m_length(file.size() - kHeaderSize)
    {
    }

    qsizetype length() const { return m_length; }
    unsigned char at(qsizetype p) const { return m_data[p - 1]; }

    // A record starts at p: a non-zero vertical margin byte, a horizontal margin byte, each
    // followed by three zero bytes, then "BM".
    bool signatureAt(qsizetype p) const
    {
        return at(p) != 0 && at(p + 1) == 0 && at(p + 2) == 0 && at(p + 3) == 0 && at(p + 5) == 0 && at(p + 6) == 0
            && at(p + 7) == 0 && at(p + 8) == 'B' && at(p + 9) == 'M';
    }

    // The position of the first "BM" that starts at or after `from` and ends inside [first, last],
    // or 0 when there is none. Thirty-two starting places are tested at a time with AVX2, sixteen
    // without: every record's search runs through the whole of its bitmap, whose pixels often hold
    // the byte 'B'.
    qsizetype findBm(qsizetype from, qsizetype last) const
    {
        if (from > last)
            return 0;
        const unsigned char* b = m_data + (from < 1 ? 0 : from - 1);
        const unsigned char* const end = m_data + last - 1; // a 'B' here has no room for 'M'
        if (end - b >= 32 && avx2()) {
            const std::ptrdiff_t at = findBmAvx2(b, end);
            if (at >= 0)
                return b - m_data + 1 + at;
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
                return b - m_data + 1 + __builtin_ctz(static_cast<unsigned>(found));
        }
        for (; b < end; ++b)
            if (b[0] == 'B' && b[1] == 'M')
                return b - m_data + 1;
        return 0;
    }

    // The bytes at positions [first, last], without a copy: valid while the file's bytes are.
    // For later records this runs far past the bitmap, so copying it would make a load cost the
    // square of the file's length.
    QByteArray view(qsizetype first, qsizetype last) const
    {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(m_data + first - 1), last - first + 1);
    }

private:
    const unsigned char* m_data;
    qsizetype m_length;
};

// Adds the record found at position i to the list and returns where the scan goes on (0: it ends).
qsizetype readRecord(const Body& body, qsizetype i, PictureList& pictures, LoadBudget& budget)
{
    const qsizetype bodyLength = body.length();
    const qsizetype p = body.findBm(i + kSignatureSize, bodyLength);
    // The first "BM" from i + 50 on is p itself unless p lies before that.
    const qsizetype q = p >= i + kNextRecordDistance || p == 0 ? p : body.findBm(i + kNextRecordDistance, bodyLength);

    // The record's bytes run for p - 9 bytes from i, counted as if the record started at position
    // 1: exact for the first record, longer than the record for later ones. The decoder ignores
    // what follows a complete bitmap.
    const qsizetype extent = q > 0 ? p - 9 : bodyLength;
    const qsizetype segLast = std::min(i + extent - 1, bodyLength);
    const qsizetype bitmapFirst = body.findBm(i, segLast);
    if (bitmapFirst == 0)
        throw RuntimeError(RuntimeError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));

    pictures.push_back(Picture::empty());
    const std::size_t k = pictures.size() - 1;
    if (k > kLastPictureIndex)
        throw RuntimeError(RuntimeError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    MarginX[k] = body.at(i + 4);
    MarginY[k] = body.at(i);
    budget.setItem(QStringLiteral("picture %1").arg(k));
    pictures[k] = Picture::fromBmp(body.view(bitmapFirst, segLast));

    return q > 0 ? q - kResyncBack : 0;
}

void scan(const QByteArray& file, PictureList& pictures, LoadBudget& budget)
{
    const Body body(file);
    // A record is not looked for among the last 12 bytes of the body.
    const qsizetype scanLimit = body.length() - 12;
    qsizetype i = 1;
    while (i > 0 && i <= scanLimit) {
        if (body.signatureAt(i))
            i = readRecord(body, i, pictures, budget);
        else
            ++i;
    }
}

void load(const QString& path, PictureList& pictures)
{
    const QString caller = QStringLiteral("LoadThemeFile");
    WaitWhileBusy(2, 0, caller);
    WaitWhileBusy(2, -1, caller);
    GeneralBusy = -1;

    pictures.clear();
    pictures.push_back(Picture::empty());

    FileSystem& files = services().files();
    const QString found = files.dir(path, AttrNormal);
    if (found.isEmpty())
        return;
    // Refused before reading: a theme file is a few hundred kilobytes, and a hostile one (a huge
    // sparse file, say) must not be read into memory whole.
    if (files.length(path) > kMaxDataFileSize)
        throw RuntimeError(RuntimeError::OutOfMemory,
                           QStringLiteral("Out of memory: the theme file \"%1\" is larger than %2 MB")
                               .arg(found)
                               .arg(kMaxDataFileSize / (1024 * 1024)));
    const QByteArray file = files.readAll(path);
    if (file.size() < kMinimumFileSize)
        return;
    // All pictures of one file share one budget of decoded pixels.
    LoadBudget budget(QStringLiteral("the theme file \"%1\"").arg(found));
    scan(file, pictures, budget);
}

} // namespace

void LoadThemeFile(const QString& path, PictureList& pictures)
{
    std::optional<QString> failure;
    {
        // GeneralBusy is cleared on every way out of the load, a programming error included.
        const ScopeGuard release([] { GeneralBusy = 0; });
        try {
            load(path, pictures);
        } catch (const RuntimeError& error) {
            failure = error.description();
        } catch (const std::bad_alloc&) {
            failure = RuntimeError::describe(RuntimeError::OutOfMemory);
        }
    }
    if (failure)
        services().messageBox().show(QStringLiteral("Error Loading this Theme File! \r\n") + *failure,
                                     MessageBoxService::StyleOk);
}

} // namespace vt::basGeneral
