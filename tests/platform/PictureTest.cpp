#include "platform/Picture.h"
#include "platform/RuntimeError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScopedMemoryDc.h"

#include <gtest/gtest.h>

#include <QtEndian>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <random>
#include <vector>

using namespace vt;
using gdi::COLORREF;

namespace {

// BMP bytes written field by field, independently of the code under test.
void put16(QByteArray& b, int v)
{
    const auto u = static_cast<std::uint16_t>(v);
    b.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
}
void put32(QByteArray& b, std::int64_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        b.append(static_cast<char>((u >> shift) & 0xFF));
}
int read16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// File header and 40-byte info header. `paletteColours` entries are counted in the pixel offset.
QByteArray bmpHeader(std::int64_t width, std::int64_t height, int bitCount, int compression, int pixelBytes,
                     int paletteColours = 0)
{
    const int offset = 54 + 4 * paletteColours;
    QByteArray b("BM");
    put32(b, offset + pixelBytes);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, width);
    put32(b, height);
    put16(b, 1);
    put16(b, bitCount);
    put32(b, compression);
    put32(b, compression ? pixelBytes : 0);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, paletteColours);
    put32(b, 0);
    return b;
}

// A 24-bit bitmap of the given rows (top row first), stored bottom-up or top-down.
QByteArray bmp24(const std::vector<std::vector<COLORREF>>& rows, bool topDown = false)
{
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray b = bmpHeader(width, topDown ? -height : height, 24, 0, stride * height);
    for (int i = 0; i < height; ++i) {
        const auto& row = rows[static_cast<std::size_t>(topDown ? i : height - 1 - i)];
        for (COLORREF c : row)
            b.append(static_cast<char>(gdi::GetBValue(c)))
                .append(static_cast<char>(gdi::GetGValue(c)))
                .append(static_cast<char>(gdi::GetRValue(c)));
        b.append(QByteArray(stride - width * 3, '\0'));
    }
    return b;
}

// A 4 x 2 run-length encoded bitmap (8 or 4 bits per pixel) of the given runs, with the palette
// 0 red, 1 blue, 2 green.
QByteArray rleBmp(bool rle4, const char* hexRuns, std::int64_t height = 2)
{
    const QByteArray data = QByteArray::fromHex(hexRuns);
    QByteArray b = bmpHeader(4, height, rle4 ? 4 : 8, rle4 ? 2 : 1, static_cast<int>(data.size()), 3);
    put32(b, 0x00FF0000); // palette entries are the bytes B, G, R, 0
    put32(b, 0x000000FF);
    put32(b, 0x0000FF00);
    return b + data;
}

// Bottom row: a run of 4 of colour 1; top row: 2 of colour 0, 2 of colour 1; end of bitmap.
constexpr const char* kRle8Runs = "0401"
                                  "0000"
                                  "0200"
                                  "0201"
                                  "0000"
                                  "0001";

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kOdd = 0x00C08040;

const std::vector<std::vector<COLORREF>> kRows {
    {kRed, kGreen, kBlue},
    {kOdd, 0x000000, 0xFFFFFF},
};

// The pixels of a picture, read back through a memory DC as the drawing code reads them.
std::vector<std::vector<COLORREF>> pixelsOf(const Picture& picture)
{
    std::vector<std::vector<COLORREF>> rows;
    gdi::ScopedMemoryDc dc;
    dc.select(picture.handle());
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < picture.pixelWidth(); ++x)
            rows.back().push_back(gdi::GetPixel(dc.dc(), x, y));
    }
    return rows;
}

// The error a load raises, or a RuntimeError of code 0 when it loads.
RuntimeError loadError(const QByteArray& bytes)
{
    try {
        Picture::fromBmp(bytes);
    } catch (const RuntimeError& e) {
        return e;
    }
    return RuntimeError(0, {});
}

} // namespace

TEST(PictureSize, HiMetricFromPixelsAtNinetySixDpi)
{
    struct Case {
        int px, hiMetric;
    };
    for (const Case c : {Case {153, 4048}, Case {128, 3387}, Case {129, 3413}, Case {1, 26}}) {
        QImage image(c.px, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        const PicturePtr p = Picture::fromImage(image);
        EXPECT_EQ(p->width(), c.hiMetric) << c.px;
        EXPECT_EQ(p->height(), 53); // R(2 * 2540 / 96) = R(52.92)
        EXPECT_EQ(p->pixelWidth(), c.px);
        EXPECT_EQ(p->type(), Picture::TypeBitmap);
    }
}

TEST(PictureBmp, LoadsTheHandWrittenPixelsBottomUpAndTopDown)
{
    for (const bool topDown : {false, true}) {
        const PicturePtr p = Picture::fromBmp(bmp24(kRows, topDown));
        EXPECT_EQ(p->pixelWidth(), 3);
        EXPECT_EQ(p->pixelHeight(), 2);
        EXPECT_EQ(p->width(), 79); // R(3 * 2540 / 96) = R(79.375)
        EXPECT_EQ(p->height(), 53);
        EXPECT_EQ(pixelsOf(*p), kRows) << "top-down " << topDown;
    }
}

TEST(PictureBmp, TwentyFourBitBitmapsGiveTheImageReadersPixels)
{
    // Widths for every row padding, both row orders, pixel and padding bytes of every value.
    std::mt19937 random(2417u);
    for (const int width : {1, 2, 3, 4, 5, 7, 13, 64})
        for (const int height : {1, 2, 5})
            for (const bool topDown : {false, true}) {
                const int stride = (3 * width + 3) / 4 * 4;
                QByteArray bytes = bmpHeader(width, topDown ? -height : height, 24, 0, stride * height);
                for (int n = 0; n < stride * height; ++n)
                    bytes.append(static_cast<char>(random() & 0xFF));
                const QImage expected = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
                ASSERT_FALSE(expected.isNull());
                std::vector<std::vector<COLORREF>> rows(static_cast<std::size_t>(height));
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const QRgb c = expected.pixel(x, y);
                        rows[static_cast<std::size_t>(y)].push_back(gdi::RGB(qRed(c), qGreen(c), qBlue(c)));
                    }
                EXPECT_EQ(pixelsOf(*Picture::fromBmp(bytes)), rows)
                    << width << "x" << height << " top-down " << topDown;
            }
}

TEST(PictureBmp, LoadsRunLengthEncodedBitmaps)
{
    // Rows are written from the bottom; pixels no run reaches keep palette colour 0 (red).
    struct Case {
        const char* name;
        bool rle4;
        const char* runs;
        std::vector<std::vector<COLORREF>> rows;
    };
    const Case cases[] = {
        {"runs", false, kRle8Runs, {{kRed, kRed, kBlue, kBlue}, {kBlue, kBlue, kBlue, kBlue}}},
        {"early end of bitmap",
         false,
         "0401"
         "0000"
         "0001",
         {{kRed, kRed, kRed, kRed}, {kBlue, kBlue, kBlue, kBlue}}},
        {"no end marker", false, "0401", {{kRed, kRed, kRed, kRed}, {kBlue, kBlue, kBlue, kBlue}}},
        // One blue, a delta of 1 right and 1 up, two blues.
        {"delta",
         false,
         "0101"
         "00020101"
         "0201"
         "0001",
         {{kRed, kRed, kBlue, kBlue}, {kBlue, kRed, kRed, kRed}}},
        // A run of 6 stops at the right edge instead of wrapping to the next row.
        {"run past the edge",
         false,
         "0601"
         "0001",
         {{kRed, kRed, kRed, kRed}, {kBlue, kBlue, kBlue, kBlue}}},
        // Three literal pixels 2, 1, 2 padded to an even count of bytes.
        {"literal",
         false,
         "0003020102"
         "00"
         "0000"
         "0402"
         "0001",
         {{kGreen, kGreen, kGreen, kGreen}, {kGreen, kBlue, kGreen, kRed}}},
        // 4 bits: a run alternating 1 and 0, then three literal nibbles 0, 1, 2.
        {"rle4",
         true,
         "0410"
         "0000"
         "00030120"
         "0001",
         {{kRed, kBlue, kGreen, kRed}, {kBlue, kRed, kBlue, kRed}}},
    };
    for (const Case& c : cases) {
        const PicturePtr p = Picture::fromBmp(rleBmp(c.rle4, c.runs));
        EXPECT_EQ(pixelsOf(*p), c.rows) << c.name;
    }
    // Compressed bitmaps are stored bottom-up only.
    EXPECT_EQ(loadError(rleBmp(false, kRle8Runs, -2)).code(), RuntimeError::InvalidPicture);
}

TEST(PictureBmp, SavesTwentyFourBitBmpThatRoundTrips)
{
    const PicturePtr p = Picture::fromBmp(bmp24(kRows));
    const QByteArray saved = p->toBmp();
    ASSERT_GE(saved.size(), 54);
    EXPECT_EQ(saved.left(2), QByteArray("BM"));
    EXPECT_EQ(read16(saved, 28), 24); // bits per pixel
    const PicturePtr again = Picture::fromBmp(saved);
    EXPECT_EQ(pixelsOf(*again), kRows);
    EXPECT_EQ(again->width(), p->width());
    EXPECT_EQ(again->height(), p->height());
    EXPECT_TRUE(Picture::empty()->toBmp().isEmpty());
}

TEST(PictureBmp, IgnoresBytesAfterACompleteBitmap)
{
    for (const QByteArray& tail : {QByteArray("trailing garbage"), QByteArray(1000, '\xFF'), bmp24(kRows)}) {
        const PicturePtr p = Picture::fromBmp(bmp24(kRows) + tail);
        EXPECT_EQ(pixelsOf(*p), kRows);
    }
}

// The bytes a decoding reads, where the headers alone tell: the 54 bytes of headers and the padded
// rows of a 24-bit bitmap whose pixels follow them; 0 for every other kind.
TEST(PictureBmp, TellsHowManyBytesTheDecodingOfATwentyFourBitBitmapReads)
{
    struct Case {
        const char* name;
        QByteArray start;
        qsizetype length;
    };
    const Case cases[] {
        {"3 x 2, rows of 9 + 3 bytes", bmpHeader(3, 2, 24, 0, 24), 78},
        {"3 x 2 top-down", bmpHeader(3, -2, 24, 0, 24), 78},
        {"5 x 3, rows of 15 + 1 bytes", bmpHeader(5, 3, 24, 0, 48), 102},
        {"16384 x 1, the widest", bmpHeader(16384, 1, 24, 0, 0), 54 + 49152},
        {"one byte of the headers short", bmpHeader(3, 2, 24, 0, 24).left(53), 0},
        {"8 bits with a palette", bmpHeader(3, 2, 8, 0, 8, 2), 0},
        {"32 bits", bmpHeader(3, 2, 32, 0, 24), 0},
        {"run-length encoded", bmpHeader(3, 2, 8, 1, 8), 0},
        {"no width", bmpHeader(0, 2, 24, 0, 0), 0},
        {"wider than the cap", bmpHeader(16385, 1, 24, 0, 0), 0},
        {"the most negative height", bmpHeader(3, -2147483648LL, 24, 0, 0), 0},
        {"no bitmap", QByteArray(60, 'x'), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picture::decodedLength(c.start), c.length) << c.name;

    // Decoding reads no further: the whole bitmap, and any bytes after it, give the same pixels;
    // one byte less is refused.
    const QByteArray whole = bmp24(kRows);
    ASSERT_EQ(Picture::decodedLength(whole.left(54)), whole.size());
    EXPECT_EQ(pixelsOf(*Picture::fromBmp(whole.left(Picture::decodedLength(whole)))), kRows);
    EXPECT_EQ(loadError(whole.left(Picture::decodedLength(whole) - 1)).code(), RuntimeError::InvalidPicture);
}

TEST(PictureBmp, EveryCutBeforeTheEndOfThePixelsIsAnError)
{
    for (const QByteArray& whole : {bmp24(kRows), bmp24(kRows, true), rleBmp(false, kRle8Runs),
                                    rleBmp(true,
                                           "0410"
                                           "0000"
                                           "00030120"
                                           "0001")}) {
        for (qsizetype n = 0; n < whole.size(); ++n) {
            const RuntimeError e = loadError(whole.left(n));
            EXPECT_EQ(e.code(), RuntimeError::InvalidPicture) << "cut at " << n << " of " << whole.size();
            EXPECT_FALSE(e.description().isEmpty());
        }
        EXPECT_EQ(loadError(whole).code(), 0);
    }
}

TEST(PictureBmp, GarbageIsAnError)
{
    QByteArray noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        noise.append(static_cast<char>(state >> 24));
    }
    QByteArray noisyHeader = bmp24(kRows);
    noisyHeader.replace(2, 52, noise.left(52));
    const QByteArray cases[] = {
        {},
        QByteArray("BM"),
        noise,
        QByteArray("\x89PNG\r\n\x1a\n", 8) + noise,
        QByteArray(200, '\0'),
        noisyHeader,
        bmpHeader(3, 2, 24, 0, 24).replace(14, 4, QByteArray("\x20\0\0\0", 4)) + QByteArray(24, 'x'), // header size 32
        bmpHeader(3, 2, 7, 0, 24) + QByteArray(24, 'x'),                                 // 7 bits per pixel
        bmpHeader(3, 2, 24, 9, 24) + QByteArray(24, 'x'),                                // unknown compression
        bmpHeader(0, 2, 24, 0, 0),                                                       // no width
        bmpHeader(3, 0, 24, 0, 0),                                                       // no height
        bmpHeader(4, 2, 8, 1, 0, 2) + QByteArray(8, '\0') + QByteArray::fromHex("0401"), // compressed without its size
    };
    for (const QByteArray& bytes : cases) {
        const RuntimeError e = loadError(bytes);
        EXPECT_EQ(e.code(), RuntimeError::InvalidPicture) << bytes.toHex().left(120).constData();
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Invalid picture: ")));
    }
}

TEST(PictureBmp, RefusesDimensionsAboveTheCapBeforeReadingPixels)
{
    // The headers declare pixel data that is not there: the size is refused first.
    struct Case {
        std::int64_t width, height;
    };
    for (const Case c : {Case {16385, 1}, Case {1, 16385}, Case {1, -16385}, Case {2147483647, 2147483647},
                         Case {1, -2147483647 - 1}}) {
        const RuntimeError e = loadError(bmpHeader(c.width, c.height, 24, 0, 0));
        EXPECT_EQ(e.code(), RuntimeError::InvalidPicture);
        EXPECT_TRUE(e.description().contains(QStringLiteral("larger than 16384 x 16384")))
            << e.description().toStdString();
    }
    // At the cap itself a complete bitmap loads.
    const std::vector<std::vector<COLORREF>> wide {std::vector<COLORREF>(16384, kOdd)};
    const PicturePtr p = Picture::fromBmp(bmp24(wide));
    EXPECT_EQ(p->pixelWidth(), 16384);
    EXPECT_EQ(p->pixelHeight(), 1);
}

TEST(PictureLifetime, ReleasesItsBitmapWhenTheLastReferenceGoes)
{
    const std::size_t before = gdi::liveObjectCount();
    {
        PicturePtr first = Picture::fromBmp(bmp24(kRows));
        EXPECT_EQ(gdi::liveObjectCount(), before + 1);
        PicturePtr second = first; // shares the object
        first.reset();
        EXPECT_EQ(gdi::liveObjectCount(), before + 1);
        EXPECT_NE(second->handle(), 0u);
        // A copy of a bitmap is a picture of its own.
        const PicturePtr copy = Picture::fromBitmap(second->handle());
        EXPECT_NE(copy->handle(), second->handle());
        EXPECT_EQ(gdi::liveObjectCount(), before + 2);
    }
    EXPECT_EQ(gdi::liveObjectCount(), before);
    // Failed loads keep nothing.
    loadError(bmp24(kRows).left(60));
    loadError(QByteArray(100, 'x'));
    EXPECT_EQ(gdi::liveObjectCount(), before);
}

TEST(PictureLifetime, PictureOfABitmapIsASnapshot)
{
    const std::size_t before = gdi::liveObjectCount();
    const PicturePtr source = Picture::fromBmp(bmp24(kRows));
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, source->handle());
    const PicturePtr snapshot = Picture::fromBitmap(source->handle());
    gdi::SetPixel(dc, 0, 0, kGreen); // later drawing does not reach the snapshot
    EXPECT_EQ(pixelsOf(*snapshot), kRows);
    gdi::SelectObject(dc, old);
    gdi::DeleteDC(dc);

    const PicturePtr none = Picture::fromBitmap(0);
    EXPECT_EQ(none->handle(), 0u);
    EXPECT_EQ(none->type(), Picture::TypeNone);
    EXPECT_EQ(none->width(), 0);
    EXPECT_TRUE(none->image().isNull());
    EXPECT_EQ(gdi::liveObjectCount(), before + 2);
}

TEST(PictureBmp, ArbitraryRunsStayInsideTheImage)
{
    // Deterministic noise as run data, for both encodings: every result is a 4 x 2 picture or a
    // RuntimeError (the sanitizer builds check that no run writes outside the image).
    std::uint32_t state = 99;
    for (int round = 0; round < 400; ++round) {
        QByteArray runs;
        const int length = round % 64;
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            runs.append(static_cast<char>(state >> 24));
        }
        try {
            const PicturePtr p = Picture::fromBmp(rleBmp(round % 2 == 1, runs.toHex().constData()));
            EXPECT_EQ(p->pixelWidth(), 4);
            EXPECT_EQ(p->pixelHeight(), 2);
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), RuntimeError::InvalidPicture);
        }
    }
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitWorks = false; // the sanitizer reserves terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressLimitWorks = false;
#else
constexpr bool kAddressLimitWorks = true;
#endif
#else
constexpr bool kAddressLimitWorks = true;
#endif

#if !defined(_WIN32)
// The bytes of the address space this process uses now.
std::uint64_t addressSpaceInUse()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A run-length encoded bitmap of width x height pixels: a few bytes that decode to many pixels.
QByteArray rleBomb(std::int64_t width, std::int64_t height)
{
    const QByteArray runs = QByteArray::fromHex("0001"); // end of bitmap at once
    QByteArray b = bmpHeader(width, height, 8, 1, static_cast<int>(runs.size()), 1);
    put32(b, 0x00FF0000);
    return b + runs;
}

#endif

} // namespace

// Under an address-space limit, a picture whose 32-bit pixels cannot be had is an error; it is
// never taken for an empty or 0 x 0 picture. The decoding runs in a child process that lowers its
// own limit, so the test process keeps its memory.
#if !defined(_WIN32) // a child process with its own address-space limit: fork and setrlimit
TEST(Picture, PixelsThatCannotBeAllocatedAreAnError)
{
    if (!kAddressLimitWorks)
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    // 5000 x 5000 pixels: 25 MB of palette indices fit in the limit, 100 MB of 32-bit pixels do not
    // (and stay under the picture loader's own allocation limit of 128 MB).
    const QByteArray bomb = rleBomb(5000, 5000);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit {addressSpaceInUse() + (96u << 20), addressSpaceInUse() + (96u << 20)};
        ::setrlimit(RLIMIT_AS, &limit);
        int outcome = 3; // decoded: an empty or truncated picture taken for a good one
        try {
            const PicturePtr picture = Picture::fromBmp(bomb);
            if (picture->pixelWidth() == 5000 && picture->pixelHeight() == 5000)
                outcome = 4; // decoded completely: the limit was not reached
        } catch (const RuntimeError& e) {
            outcome = e.code() == RuntimeError::OutOfMemory ? 0 : 2;
            if (outcome != 0)
                std::fprintf(stderr, "%d %s\n", e.code(), qPrintable(e.description())); // for the log
        } catch (const std::bad_alloc&) {
            outcome = 0;
        }
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: a picture came back without its pixels; 2: another error";
}
#endif
