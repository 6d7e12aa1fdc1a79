// A smooth stretch drawn row by row, the fast path, against SmoothStretch's reference path (one
// GetPixel per neighbour and one SetPixel per pixel): the same pixels in the stretch's columns, and
// nothing written outside them, for stretches that give blocks of one pixel up to many, stretches
// cut off on either side, and both kernels; and smoothStretchPixels, which draws a whole stretch
// with it.
#include "skin/SmoothSpansByRow.h"

#include "SkinTestSupport.h"
#include "skin/BusyGate.h"
#include "skin/ComposerPaths.h"
#include "skin/SmoothSpans.h"
#include "skin/SmoothStretch.h"
#include "support/PixelMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vt::basGeneral::detail {
namespace {

constexpr std::uint32_t kUntouched = 0x12345678u;

struct Stretch {
    int srcW, srcH, dstW, dstH, xDst, yDst, clipW, clipH;
};

std::string describe(const Stretch& s)
{
    std::ostringstream out;
    out << s.srcW << "x" << s.srcH << " -> " << s.dstW << "x" << s.dstH << " at " << s.xDst << "," << s.yDst << " on "
        << s.clipW << "x" << s.clipH;
    return out.str();
}

gdi::COLORREF colourOf(std::uint32_t pixel)
{
    return gdi::RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

std::uint32_t opaquePixelOf(gdi::COLORREF colour)
{
    return 0xFF000000u | (gdi::GetRValue(colour) << 16) | (gdi::GetGValue(colour) << 8) | gdi::GetBValue(colour);
}

void expectSameRows(const Stretch& s, const std::vector<std::uint32_t>& pictureData, int pictureW, int pictureH,
                    BlendKernel kernel)
{
    const PixelRect picture {pictureData.data(), pictureW, pictureH, pictureW};
    const test::Canvas source(pictureW, pictureH, [&](int x, int y) {
        return colourOf(pictureData[static_cast<std::size_t>(y) * pictureW + x]);
    });
    const test::Canvas reference(s.clipW, s.clipH, colourOf(kUntouched));
    SmoothStretch(source.dc(), 1, 1, static_cast<std::int16_t>(s.srcW), static_cast<std::int16_t>(s.srcH),
                  static_cast<std::int16_t>(s.dstW), static_cast<std::int16_t>(s.dstH),
                  static_cast<std::int16_t>(s.xDst), static_cast<std::int16_t>(s.yDst), reference.dc(),
                  withReferencePaths());
    SubBusy = 0;
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(s.clipW) * s.clipH, kUntouched);
    smoothStretchPixels(picture, 1, 1, s.srcW, s.srcH, s.dstW, s.dstH, s.xDst, s.yDst,
                        {whole.data(), s.clipW, s.clipH, s.clipW}, kernel);

    SmoothSpansByRow slice;
    if (!slice.prepare(picture, 1, 1, s.srcW, s.srcH, s.dstW, s.dstH, s.xDst, s.yDst, s.clipW, s.clipH, kernel)) {
        // Nothing drawn: neither the reference nor the whole stretch may have written anything.
        EXPECT_EQ(std::count(whole.begin(), whole.end(), kUntouched), static_cast<long>(whole.size())) << describe(s);
        EXPECT_TRUE(test::pixelsMatch(
            s.clipW, s.clipH, [](int, int) { return colourOf(kUntouched); },
            [&](int x, int y) { return reference.at(x, y); }))
            << describe(s);
        return;
    }
    std::vector<std::uint32_t> rows(whole.size(), kUntouched);
    for (int y = 0; y < s.clipH; ++y)
        if (slice.top() <= y && y < slice.bottom())
            slice.drawRow(y, rows.data() + static_cast<std::size_t>(y) * s.clipW, false);
    const auto at = [&s](const std::vector<std::uint32_t>& pixels) {
        return [&s, &pixels](int x, int y) { return pixels[static_cast<std::size_t>(y) * s.clipW + x]; };
    };
    const auto inside = [&](int x, int y) {
        return slice.top() <= y && y < slice.bottom() && slice.left() <= x && x < slice.right();
    };
    // The reference's pixels, opaque, within the slice's rows and columns; elsewhere none wrote anything.
    const auto expected = [&](int x, int y) { return inside(x, y) ? opaquePixelOf(reference.at(x, y)) : kUntouched; };
    EXPECT_TRUE(test::pixelsMatch(
        s.clipW, s.clipH, [&](int x, int y) { return inside(x, y) ? reference.at(x, y) : colourOf(kUntouched); },
        [&](int x, int y) { return reference.at(x, y); }))
        << "reference, " << describe(s);
    EXPECT_TRUE(test::pixelsMatch(s.clipW, s.clipH, expected, at(rows))) << describe(s);
    EXPECT_TRUE(test::pixelsMatch(s.clipW, s.clipH, expected, at(whole))) << "whole stretch, " << describe(s);
}

TEST(SmoothSpansByRow, DrawsTheReferencePixelsAndNothingOutsideItsColumns)
{
    std::mt19937 random(9157u);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int pictureW = 24;
    const int pictureH = 16;
    std::vector<std::uint32_t> picture(pictureW * pictureH);
    for (std::uint32_t& p : picture)
        p = static_cast<std::uint32_t>(random()) | 0xFF000000u;
    std::vector<Stretch> cases = {
        {4, 4, 92, 4, 4, 0, 100, 6},     // blocks of 23 pixels, the slice ending inside the row
        {4, 3, 87, 9, 3, 1, 95, 12},     // 21 or 22 pixels wide: three pixels past a block's last vector
        {6, 5, 6, 5, 2, 2, 10, 9},       // at its own size
        {20, 10, 7, 4, 0, 0, 9, 5},      // shrunk: empty blocks skipped
        {5, 5, 40, 40, -13, -7, 20, 20}, // cut off on the left and the top
        {5, 5, 40, 40, 5, 5, 20, 20},    // cut off on the right and the bottom
        {22, 14, 30, 20, 0, 0, 30, 20},  // reads one column and row beyond the picture
    };
    for (int n = 0; n < 40; ++n)
        cases.push_back({between(1, 22), between(1, 14), between(1, 200), between(1, 60), between(-30, 30),
                         between(-10, 10), between(1, 160), between(1, 50)});
    for (const auto kernel : {BlendKernel::Sse2, BlendKernel::Avx2}) {
        for (const Stretch& s : cases)
            expectSameRows(s, picture, pictureW, pictureH, kernel);
    }
}

} // namespace
} // namespace vt::basGeneral::detail
