/*
 * Tests SmoothStretch, which stretches a source rectangle onto a destination by blending each
 * source pixel towards its right, lower and lower-right neighbours. The single-case tests trace
 * exact pixels for copies at the same size, stretches, shrinks, unreadable neighbours, empty
 * sizes, a missing source and 16-bit coordinate limits. The agreement tests run fixed and random
 * geometry, with both blend kernels, through SmoothStretch and through stretchPixelByPixel, a
 * per-pixel routine defined here, and compare every pixel. Each SmoothStretch call leaves SubBusy
 * at -1, so each test or fixture clears it afterwards.
 */
#include "skin/SmoothStretch.h"

#include "SkinTestSupport.h"
#include "platform/Numbers.h"
#include "skin/BusyGate.h"
#include "skin/SmoothSpans.h"
#include "support/PixelMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace vt::basGeneral {
namespace {

using test::Canvas;

constexpr gdi::COLORREF kUntouched = 0x00123456u;
constexpr gdi::COLORREF kWhite = 0x00FFFFFFu;
constexpr gdi::COLORREF kMagenta = 0x00FF00FFu;

class SmoothStretchTest : public ::testing::Test {
protected:
    // Clears SubBusy because SmoothStretch sets it to -1 and leaves it there, even when it draws
    // nothing.
    void TearDown() override { SubBusy = 0; }

    // Reads count pixels of row y, starting at column from, one GetPixel each, so a whole row can
    // be compared in one expectation.
    static std::vector<gdi::COLORREF> row(const Canvas& canvas, int y, int from, int count)
    {
        std::vector<gdi::COLORREF> pixels;
        for (int x = from; x < from + count; ++x)
            pixels.push_back(canvas.at(x, y));
        return pixels;
    }
};

TEST_F(SmoothStretchTest, SameSizeIsAnExactCopyKeyColoursIncluded)
{
    // A 3 x 2 rectangle at (1, 1) of a 5 x 4 bitmap; its neighbours to the right and below are
    // white and must not show.
    const gdi::COLORREF inside[2][3] = {{0x000000u, kMagenta, 0x0A141Eu}, {0x989898u, 0x00FF00u, kMagenta}};
    Canvas src(5, 4,
               [&](int x, int y) { return x >= 1 && x <= 3 && y >= 1 && y <= 2 ? inside[y - 1][x - 1] : kWhite; });
    Canvas dst(4, 3, kUntouched);

    // Each source column and row gets a block of exactly one pixel, so only its first pixel is
    // drawn and it takes the source colour unblended; that is why key colours come through and the
    // white neighbours never show.
    SmoothStretch(src.dc(), 1, 1, 3, 2, 3, 2, 1, 1, dst.dc());

    EXPECT_EQ(row(dst, 0, 0, 4), std::vector<gdi::COLORREF>(4, kUntouched));
    EXPECT_EQ(row(dst, 1, 0, 4), (std::vector<gdi::COLORREF> {kUntouched, 0x000000u, kMagenta, 0x0A141Eu}));
    EXPECT_EQ(row(dst, 2, 0, 4), (std::vector<gdi::COLORREF> {kUntouched, 0x989898u, 0x00FF00u, kMagenta}));
    EXPECT_EQ(SubBusy, -1);
}

TEST_F(SmoothStretchTest, StretchesOneRowTowardsItsRightNeighbour)
{
    // black, white | white beyond the rectangle, from 2 to 4 pixels: the second is R(127.5) = 128
    Canvas src(3, 1, [](int x, int) { return x == 0 ? 0x000000u : kWhite; });
    Canvas dst(4, 1, kUntouched);

    // Block ends are R(4 / 2 * 1) = 2 and R(4 / 2 * 2) = 4, so each source column fills two
    // pixels. Column 0 runs from black towards white: l = 0 gives 0, l = 1 gives R(255 / 2) = 128.
    // Column 1 blends white towards white.
    SmoothStretch(src.dc(), 0, 0, 2, 1, 4, 1, 0, 0, dst.dc());

    EXPECT_EQ(row(dst, 0, 0, 4), (std::vector<gdi::COLORREF> {0x000000u, 0x808080u, kWhite, kWhite}));
}

TEST_F(SmoothStretchTest, RoundsTheVerticalBlendBeforeTheHorizontalOne)
{
    // One pixel to 2 x 2, with neighbours c2 right, c3 below, c4 below-right:
    //   c1 = (0, 0, 0), c2 = (0, 100, 0), c3 = (0, 0, 1), c4 = (255, 255, 5).
    // Row 1: left = (R(0), R(0), R(0.5)) = (0, 0, 0), right = (R(127.5), R(177.5), R(2.5)) = (128, 178, 2);
    // its second pixel is (64, 89, 1). Blending without rounding in between would give blue 2.
    const gdi::COLORREF c[2][2]
        = {{gdi::RGB(0, 0, 0), gdi::RGB(0, 100, 0)}, {gdi::RGB(0, 0, 1), gdi::RGB(255, 255, 5)}};
    Canvas src(2, 2, [&](int x, int y) { return c[y][x]; });
    Canvas dst(2, 2, kUntouched);

    // Row 0 has k = 0, so it blends only c1 towards c2: the second pixel's green is R(100 / 2 * 1)
    // = 50.
    SmoothStretch(src.dc(), 0, 0, 1, 1, 2, 2, 0, 0, dst.dc());

    EXPECT_EQ(row(dst, 0, 0, 2), (std::vector<gdi::COLORREF> {gdi::RGB(0, 0, 0), gdi::RGB(0, 50, 0)}));
    EXPECT_EQ(row(dst, 1, 0, 2), (std::vector<gdi::COLORREF> {gdi::RGB(0, 0, 0), gdi::RGB(64, 89, 1)}));
}

TEST_F(SmoothStretchTest, ShrinkingFourColumnsToTwoDrawsColumnsOneAndTwo)
{
    // Column ends R(0.5) = 0, R(1) = 1, R(1.5) = 2, R(2) = 2: columns 0 and 3 have empty spans.
    const gdi::COLORREF columns[4] = {0x0000AAu, 0x00BB00u, 0xCC0000u, 0x0D0D0Du};
    Canvas src(4, 1, [&](int x, int) { return columns[x]; });
    Canvas dst(3, 1, kUntouched);

    // With the height unchanged the one row keeps a block of one pixel. Column 1 lands at x = 0
    // and column 2 at x = 1, so x = 2 stays untouched.
    SmoothStretch(src.dc(), 0, 0, 4, 1, 2, 1, 0, 0, dst.dc());

    EXPECT_EQ(row(dst, 0, 0, 3), (std::vector<gdi::COLORREF> {0x00BB00u, 0xCC0000u, kUntouched}));
}

TEST_F(SmoothStretchTest, ABlendTowardsAPixelOutsideTheBitmapClampsRedAtZero)
{
    // A green pixel at the bitmap's right edge, stretched 1 -> 4: the neighbour is unreadable (red
    // -1, green 0, blue 0). Red runs R(-0.25) = 0, R(-0.5) = 0, R(-0.75) = -1, written as 0; green
    // runs 200, 150, 100, 50.
    Canvas src(1, 1, gdi::RGB(0, 200, 0));
    Canvas dst(4, 1, kUntouched);

    SmoothStretch(src.dc(), 0, 0, 1, 1, 4, 1, 0, 0, dst.dc());

    EXPECT_EQ(row(dst, 0, 0, 4),
              (std::vector<gdi::COLORREF> {gdi::RGB(0, 200, 0), gdi::RGB(0, 150, 0), gdi::RGB(0, 100, 0),
                                           gdi::RGB(0, 50, 0)}));
}

// Source and destination sizes, as the 16-bit values SmoothStretch takes.
struct EmptySizes {
    std::int16_t srcW, srcH, dstW, dstH;
};

TEST_F(SmoothStretchTest, SizesOfZeroOrLessWriteNothing)
{
    // Each case makes one size zero or negative, down to -32768, the smallest 16-bit value.
    const EmptySizes cases[] = {{2, 2, 0, 2}, {2, 2, 2, 0}, {2, 2, -3, 2}, {2, 2, 2, -1},
                                {0, 2, 2, 2}, {2, 0, 2, 2}, {-1, 2, 2, 2}, {2, -32768, 2, 2}};
    Canvas src(2, 2, kWhite);
    for (const EmptySizes& c : cases) {
        // Cleared before each call, so the check below shows that this call set the flag itself.
        SubBusy = 0;
        Canvas dst(3, 3, kUntouched);
        SmoothStretch(src.dc(), 0, 0, c.srcW, c.srcH, c.dstW, c.dstH, 0, 0, dst.dc());
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(row(dst, y, 0, 3), std::vector<gdi::COLORREF>(3, kUntouched))
                << c.srcW << "x" << c.srcH << " -> " << c.dstW << "x" << c.dstH;
        EXPECT_EQ(SubBusy, -1);
    }
}

TEST_F(SmoothStretchTest, NoSourceContextReturnsWithSubBusySet)
{
    Canvas dst(2, 2, kUntouched);
    // A source context of 0: no pixel is written, yet SubBusy is still set.
    SmoothStretch(0, 0, 0, 1, 1, 2, 2, 0, 0, dst.dc());
    EXPECT_EQ(SubBusy, -1);
    EXPECT_EQ(row(dst, 0, 0, 2), std::vector<gdi::COLORREF>(2, kUntouched));
    EXPECT_EQ(row(dst, 1, 0, 2), std::vector<gdi::COLORREF>(2, kUntouched));
}

TEST_F(SmoothStretchTest, CoordinatesBeyondSixteenBitsSkipTheirReadsAndWrites)
{
    // Writes: a 3-pixel copy at x = 32766 lands at 32766 and 32767; 32768 is no 16-bit coordinate.
    Canvas wideDst(32769, 1, kUntouched);
    Canvas three(3, 1, [](int x, int) { return gdi::RGB(10 * (x + 1), 0, 0); });
    SmoothStretch(three.dc(), 0, 0, 3, 1, 3, 1, 32766, 0, wideDst.dc());
    EXPECT_EQ(row(wideDst, 0, 32765, 4),
              (std::vector<gdi::COLORREF> {kUntouched, gdi::RGB(10, 0, 0), gdi::RGB(20, 0, 0), kUntouched}));

    // Reads: the right neighbour of x = 32767 cannot be addressed, so that read is skipped and the
    // neighbour keeps its value from before the call's first read, 0 (black), instead of the
    // white pixel that lies there: (200, 100, 50) blends to (100, 50, 25).
    Canvas wideSrc(32769, 1, [](int x, int) { return x == 32767 ? gdi::RGB(200, 100, 50) : kWhite; });
    Canvas dst(2, 1, kUntouched);
    SmoothStretch(wideSrc.dc(), 32767, 0, 1, 1, 2, 1, 0, 0, dst.dc());
    EXPECT_EQ(row(dst, 0, 0, 2), (std::vector<gdi::COLORREF> {gdi::RGB(200, 100, 50), gdi::RGB(100, 50, 25)}));
}

// The plain stretch, one GetPixel per neighbour and one SetPixel per destination pixel, for
// geometry whose coordinate sums stay in 16 bits.
void stretchPixelByPixel(gdi::HDC srcDC, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH, int xDst, int yDst,
                         gdi::HDC dstDC)
{
    // Rounds half to even: R(0.5) = 0, R(1.5) = 2, R(2.5) = 2, R(127.5) = 128.
    const auto R = [](double v) { return static_cast<int>(num::roundHalfEven(v)); };
    struct Rgb {
        int c[3];
    };
    // Splits a colour into red, green and blue as base-256 digits of a signed value. An unreadable
    // pixel's all-ones value becomes -1, and truncating division then gives red -1, green 0, blue
    // 0.
    const auto split = [](gdi::COLORREF colour) {
        const auto v = static_cast<std::int32_t>(colour);
        return Rgb {{v % 256, (v / 256) % 256, (v / 65536) % 256}};
    };
    // G to P is the current source row's block of destination rows, and D to Q its column's block.
    // Each block starts where the previous one ended. P runs on through all rows, while Q is set
    // back to 0 after the last column.
    int P = 0, G = 0, Q = 0, D = 0;
    for (int i = 0; i <= srcH - 1; ++i) {
        G = P;
        // The block's end row scales the source row's end. For 1 row stretched to 2, P = R(2 / 1 *
        // 1) = 2, so sh = 2. When shrinking, sh can be 0, and then the k loop draws nothing for
        // that source row.
        P = R(static_cast<double>(dstH) / srcH * (i + 1));
        const int sh = P - G;
        for (int j = 0; j <= srcW - 1; ++j) {
            D = Q;
            Q = R(static_cast<double>(dstW) / srcW * (j + 1));
            const int sw = Q - D;
            // The pixel, its right neighbour, the one below and the one below-right. The last
            // column and row read one past the rectangle, which may lie outside the bitmap.
            const Rgb a1 = split(gdi::GetPixel(srcDC, xSrc + j, ySrc + i));
            const Rgb a2 = split(gdi::GetPixel(srcDC, xSrc + j + 1, ySrc + i));
            const Rgb a3 = split(gdi::GetPixel(srcDC, xSrc + j, ySrc + i + 1));
            const Rgb a4 = split(gdi::GetPixel(srcDC, xSrc + j + 1, ySrc + i + 1));
            // Each row of the block first blends vertically, a1 towards a3 and a2 towards a4, and
            // rounds those edges. Only then does it blend horizontally between them, the order the
            // rounding test depends on.
            for (int k = 0; k <= sh - 1; ++k) {
                Rgb left {}, right {};
                for (int ch = 0; ch < 3; ++ch) {
                    left.c[ch] = R(a1.c[ch] + static_cast<double>(a3.c[ch] - a1.c[ch]) / sh * k);
                    right.c[ch] = R(a2.c[ch] + static_cast<double>(a4.c[ch] - a2.c[ch]) / sh * k);
                }
                for (int l = 0; l <= sw - 1; ++l) {
                    Rgb v {};
                    for (int ch = 0; ch < 3; ++ch)
                        v.c[ch] = std::max(0, R(left.c[ch] + static_cast<double>(right.c[ch] - left.c[ch]) / sw * l));
                    // Places the block at its running offsets and packs the channels back as red +
                    // 256 * green + 65536 * blue.
                    gdi::SetPixel(dstDC, xDst + D + l, yDst + G + k,
                                  static_cast<gdi::COLORREF>(v.c[0] + 256 * v.c[1] + 65536 * v.c[2]));
                }
            }
            // Restarts the column offsets for the next source row.
            if (j == srcW - 1)
                Q = 0;
        }
    }
}

// A source bitmap's size, the source rectangle within it (which may start before it or reach past
// it), and the destination rectangle.
struct Geometry {
    int bitmapW, bitmapH; // the source bitmap
    int xSrc, ySrc, srcW, srcH;
    int dstW, dstH, xDst, yDst;
};

// Runs fixed and random geometry through SmoothStretch's default paths and through
// stretchPixelByPixel, and expects identical pixels on a 64 x 64 canvas.
TEST(SmoothStretchAgreement, DrawsTheSamePixelsAsTheStatementByStatementRoutine)
{
    std::vector<Geometry> cases = {
        {20, 12, 0, 0, 20, 12, 7, 5, 0, 0},  // shrinking both ways
        {6, 4, 0, 0, 3, 2, 50, 37, 0, 0},    // stretching both ways
        {6, 4, 3, 2, 3, 2, 41, 29, 2, 3},    // the last column and row read beyond the bitmap
        {5, 5, -2, -1, 4, 3, 13, 9, -3, -2}, // reads before the bitmap, writes off its edge
        {9, 3, 0, 0, 9, 3, 9, 30, 5, 0},     // same width, taller
        {9, 3, 1, 0, 7, 3, 60, 3, 0, 20},    // wider, same height, part outside the destination
    };
    // A fixed seed, so every run draws the same cases and colours.
    std::mt19937 random(20240611u);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int n = 0; n < 8; ++n) {
        Geometry g {};
        g.bitmapW = between(1, 16);
        g.bitmapH = between(1, 16);
        // Starts from -2 and sizes up to two past the bitmap, so reads fall before it and beyond
        // it.
        g.xSrc = between(-2, g.bitmapW - 1);
        g.ySrc = between(-2, g.bitmapH - 1);
        g.srcW = between(1, g.bitmapW + 2);
        g.srcH = between(1, g.bitmapH + 2);
        g.dstW = between(1, 64);
        g.dstH = between(1, 64);
        g.xDst = between(-8, 40);
        g.yDst = between(-8, 40);
        cases.push_back(g);
    }

    for (const Geometry& g : cases) {
        const auto seed = static_cast<std::uint32_t>(random());
        // Mixes the seed with multiples of x and y and keeps 24 bits, so neighbouring pixels
        // differ in every channel.
        const auto pixel = [seed](int x, int y) {
            return static_cast<gdi::COLORREF>((seed ^ (static_cast<std::uint32_t>(x) * 2654435761u)
                                               ^ (static_cast<std::uint32_t>(y) * 40503u * 65537u))
                                              & 0xFFFFFFu);
        };
        Canvas src(g.bitmapW, g.bitmapH, pixel);
        // Both canvases start with the same gradient, so a pixel written by only one routine shows
        // up as a difference.
        Canvas expected(64, 64, [](int x, int y) { return gdi::RGB(x * 3, y * 3, 77); });
        Canvas actual(64, 64, [](int x, int y) { return gdi::RGB(x * 3, y * 3, 77); });

        stretchPixelByPixel(src.dc(), g.xSrc, g.ySrc, g.srcW, g.srcH, g.dstW, g.dstH, g.xDst, g.yDst, expected.dc());
        SmoothStretch(src.dc(), static_cast<std::int16_t>(g.xSrc), static_cast<std::int16_t>(g.ySrc),
                      static_cast<std::int16_t>(g.srcW), static_cast<std::int16_t>(g.srcH),
                      static_cast<std::int16_t>(g.dstW), static_cast<std::int16_t>(g.dstH),
                      static_cast<std::int16_t>(g.xDst), static_cast<std::int16_t>(g.yDst), actual.dc());

        EXPECT_TRUE(test::pixelsMatch(
            64, 64, [&](int x, int y) { return expected.at(x, y); }, actual.dc()))
            << "bitmap " << g.bitmapW << "x" << g.bitmapH << ", source " << g.xSrc << "," << g.ySrc << " " << g.srcW
            << "x" << g.srcH << " -> " << g.xDst << "," << g.yDst << " " << g.dstW << "x" << g.dstH;
    }
    // These tests have no fixture TearDown, so SubBusy is cleared here.
    SubBusy = 0;
}

// With one bitmap as both source and destination, later blocks read pixels that earlier blocks
// have already written. The per-pixel routine reads a block's four neighbours before writing that
// block, and SmoothStretch is expected to end with the same pixels.
TEST(SmoothStretchAgreement, ASourceAndDestinationInOneBitmapGiveTheSamePixelsToo)
{
    const auto pixel = [](int x, int y) { return gdi::RGB(x * 20, y * 30, (x * y * 7) & 0xFF); };
    Canvas expected(12, 8, pixel);
    Canvas actual(12, 8, pixel);

    stretchPixelByPixel(expected.dc(), 1, 1, 4, 3, 9, 6, 2, 2, expected.dc());
    SmoothStretch(actual.dc(), 1, 1, 4, 3, 9, 6, 2, 2, actual.dc());

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(actual.at(x, y), expected.at(x, y)) << x << "," << y;
    SubBusy = 0;
}

TEST(SmoothStretchAgreement, LargeRandomStretchesAgreeWithEitherKernel)
{
    // Destinations from 1 to 2000 pixels a side (the area kept small enough for the reference),
    // sources that read beyond the bitmap, and destinations partly off a canvas of odd width.
    std::mt19937 random(4099u);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (const auto kernel : {detail::BlendKernel::Sse2, detail::BlendKernel::Avx2}) {
        for (int n = 0; n < 12; ++n) {
            Geometry g {};
            g.bitmapW = between(1, 80);
            g.bitmapH = between(1, 40);
            g.xSrc = between(-2, g.bitmapW - 1);
            g.ySrc = between(-2, g.bitmapH - 1);
            g.srcW = between(1, g.bitmapW + 2);
            g.srcH = between(1, g.bitmapH + 2);
            g.dstW = between(1, 2000);
            // Caps the height at 30000 / dstW, so the per-pixel routine handles at most 30000
            // pixels per case.
            g.dstH = std::max(1, std::min(between(1, 2000), 30000 / g.dstW));
            g.xDst = between(-8, 8);
            g.yDst = between(-8, 8);
            // Up to 20 pixels narrower or 5 wider than the stretch, at least 1, and made odd by
            // setting the low bit, so stretches can run off the right edge of an odd-width row.
            const int canvasW = (std::max(1, g.dstW + between(-20, 5))) | 1;
            const int canvasH = std::max(1, g.dstH + between(-5, 5));
            const auto seed = static_cast<std::uint32_t>(random());
            const auto pixel = [seed](int x, int y) {
                return static_cast<gdi::COLORREF>((seed ^ (static_cast<std::uint32_t>(x) * 2654435761u)
                                                   ^ (static_cast<std::uint32_t>(y) * 40503u * 65537u))
                                                  & 0xFFFFFFu);
            };
            Canvas src(g.bitmapW, g.bitmapH, pixel);
            Canvas expected(canvasW, canvasH, kUntouched);
            Canvas actual(canvasW, canvasH, kUntouched);

            stretchPixelByPixel(src.dc(), g.xSrc, g.ySrc, g.srcW, g.srcH, g.dstW, g.dstH, g.xDst, g.yDst,
                                expected.dc());
            SmoothStretch(src.dc(), static_cast<std::int16_t>(g.xSrc), static_cast<std::int16_t>(g.ySrc),
                          static_cast<std::int16_t>(g.srcW), static_cast<std::int16_t>(g.srcH),
                          static_cast<std::int16_t>(g.dstW), static_cast<std::int16_t>(g.dstH),
                          static_cast<std::int16_t>(g.xDst), static_cast<std::int16_t>(g.yDst), actual.dc(),
                          detail::withBlendKernel(kernel));

            EXPECT_TRUE(test::pixelsMatch(
                canvasW, canvasH, [&](int x, int y) { return expected.at(x, y); }, actual.dc()))
                << "bitmap " << g.bitmapW << "x" << g.bitmapH << ", source " << g.xSrc << "," << g.ySrc << " " << g.srcW
                << "x" << g.srcH << " -> " << g.xDst << "," << g.yDst << " " << g.dstW << "x" << g.dstH;
        }
    }
    // Clears the flag left by the last SmoothStretch call.
    SubBusy = 0;
}

} // namespace
} // namespace vt::basGeneral
