#include "skin/ThemeReader.h"

#include "platform/LoadBudget.h"
#include "platform/RuntimeError.h"
#include "platform/files/DataFile.h"
#include "skin/ThemeBody.h"
#include "skin/ThemeFormat.h"

#include <algorithm>
#include <limits>
#include <new>

namespace vt::basGeneral {

namespace {

using namespace themeFormat;

// The next record begins 8 bytes before its "BM"; the scan resumes 7 bytes before that record.
constexpr qsizetype kResyncBack = 15;
// The file and information headers of a bitmap, which tell how far its decoding reads.
constexpr qsizetype kBitmapHeadersSize = 54;
// A search bound beyond every body: the search runs to the body's end.
constexpr qsizetype kToTheEnd = std::numeric_limits<qsizetype>::max();

// A record starts at i: a non-zero vertical margin byte, a horizontal margin byte, each followed by
// three zero bytes, then "BM". The body reaches i + 9.
bool signatureAt(const ThemeBody& body, qsizetype i)
{
    return body.at(i) != 0 && body.at(i + 1) == 0 && body.at(i + 2) == 0 && body.at(i + 3) == 0 && body.at(i + 5) == 0
        && body.at(i + 6) == 0 && body.at(i + 7) == 0 && body.at(i + 8) == 'B' && body.at(i + 9) == 'M';
}

// Adds the record found at position i to the theme and returns where the scan goes on (0: it ends).
qsizetype readRecord(ThemeBody& body, qsizetype i, Theme& theme, LoadBudget& budget)
{
    const qsizetype p = body.findBm(i + kSignatureSize, kToTheEnd);
    // The first "BM" from i + 50 on is p itself unless p lies before that.
    const qsizetype q = p >= i + kNextRecordDistance || p == 0 ? p : body.findBm(i + kNextRecordDistance, kToTheEnd);

    // The record's bytes run for p - 9 bytes from i, counted as if the record started at position
    // 1: exact for the first record, longer than the record for later ones; the last record runs to
    // the end of the body. They are cut at the body's end.
    const qsizetype segEnd = q > 0 ? i + p - 10 : kToTheEnd;
    const qsizetype bitmapFirst = body.findBm(i, segEnd);
    if (bitmapFirst == 0)
        throw RuntimeError(RuntimeError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));

    PictureList& pictures = theme.pictures;
    pictures.push_back(Picture::empty());
    const std::size_t k = pictures.size() - 1;
    if (k > kMaxPictures)
        throw RuntimeError(RuntimeError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    theme.margins.push_back({body.at(i + 4), body.at(i)});
    budget.setItem(QStringLiteral("picture %1").arg(k));

    // The decoder ignores what follows a complete bitmap. When its headers say how far it reads
    // and the record's bytes run that far, it is handed just those bytes, which are read by now;
    // otherwise all of the record's bytes, read up to their end.
    const qsizetype headerLast = bitmapFirst + kBitmapHeadersSize - 1;
    const qsizetype decoded = headerLast <= segEnd && body.reaches(headerLast)
        ? Picture::decodedLength(body.view(bitmapFirst, headerLast))
        : 0;
    qsizetype bitmapLast = bitmapFirst + decoded - 1;
    if (decoded == 0 || bitmapLast > segEnd || !body.reaches(bitmapLast)) {
        body.reaches(segEnd);
        bitmapLast = std::min(segEnd, body.lastReached());
    }
    pictures[k] = Picture::fromBmp(body.view(bitmapFirst, bitmapLast));

    return q > 0 ? q - kResyncBack : 0;
}

void scan(ThemeBody& body, Theme& theme, LoadBudget& budget)
{
    // A record is not looked for among the last 12 bytes of the body. Nothing before the current
    // position is looked at again.
    qsizetype i = 1;
    while (i > 0 && body.reaches(i + 12)) {
        body.release(i);
        if (signatureAt(body, i))
            i = readRecord(body, i, theme, budget);
        else
            ++i;
    }
}

void read(FileReader& file, const QString& name, std::int64_t pixelLimit, Theme& theme)
{
    // Refused before reading: a theme file is a few hundred kilobytes, and a hostile one (a huge
    // sparse file, say) must not be read into memory whole. One that grows past the limit while it
    // is read is refused then.
    const QString tooLarge = QStringLiteral("Out of memory: the theme file \"%1\" is larger than %2 MB")
                                 .arg(name)
                                 .arg(kMaxDataFileSize / (1024 * 1024));
    if (file.length() > kMaxDataFileSize)
        throw RuntimeError(RuntimeError::OutOfMemory, tooLarge);
    ThemeBody body(file, kMaxDataFileSize, tooLarge);
    if (!body.reaches(kMinimumFileSize - kHeaderSize))
        return;
    // All pictures of one file share one budget of decoded pixels.
    LoadBudget budget(QStringLiteral("the theme file \"%1\"").arg(name), pixelLimit);
    scan(body, theme, budget);
}

} // namespace

Theme readTheme(FileReader& file, const QString& name, std::int64_t pixelLimit)
{
    Theme theme;
    try {
        read(file, name, pixelLimit, theme);
    } catch (const RuntimeError& error) {
        theme.error = error.description();
    } catch (const std::bad_alloc&) {
        theme.error = RuntimeError::describe(RuntimeError::OutOfMemory);
    }
    return theme;
}

} // namespace vt::basGeneral
