// The composer's direct paths against its statement-by-statement form: the same target pixels, the
// same values written back, the same busy flag, and every object given back, over seeded
// random pictures, sizes, margins, key colours, back colours and targets. Both paths cut their
// slices with layoutSkin, whose own table is checked in SkinComposerTest.
#include "skin/SkinComposer.h"

#include "SkinTestSupport.h"
#include "platform/controls/SystemColors.h"
#include "skin/BusyGate.h"
#include "skin/ComposerPaths.h"
#include "skin/SmoothSpans.h"
#include "support/PixelMatch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vt::basGeneral {
namespace {

using test::Canvas;

constexpr std::array<gdi::COLORREF, 8> kKeyColours {0x00FF95FFu, 0x00989898u, 0x009E2294u, 0x00C2B8B1u,
                                                    0x000000FFu, 0x00000000u, 0x00FFFFFFu, 0x00FF00FFu};

struct Composition {
    int pictureW, pictureH;
    gdi::COLORREF topLeft;                        // a key colour or not
    int keyPercent;                               // share of the other pixels that have the key colour
    std::int32_t marginX, marginY, width, height; // twips, as passed
    std::int16_t smooth;
    gdi::COLORREF backColour;
    int targetW, targetH;
    std::uint32_t seed;
    bool gradient = false; // smooth vertical gradients instead of noise: rows that repeat
};

std::string describe(const Composition& c)
{
    std::ostringstream out;
    out << "picture " << c.pictureW << "x" << c.pictureH << " top-left " << std::hex << c.topLeft << std::dec
        << " keys " << c.keyPercent << "% margins " << c.marginX << "," << c.marginY << " size " << c.width << "x"
        << c.height << " smooth " << c.smooth << " back " << std::hex << c.backColour << std::dec << " target "
        << c.targetW << "x" << c.targetH << " seed " << c.seed;
    return out.str();
}

struct Outcome {
    std::vector<gdi::COLORREF> pixels;
    std::int32_t marginX, marginY, width, height;
    std::int16_t subBusy;
    std::size_t liveAfter;
};

Outcome compose(const Composition& c, const PicturePtr& picture, detail::ComposerPaths paths = {})
{
    Canvas target(c.targetW, c.targetH, [](int x, int y) { return gdi::RGB(x * 7, y * 5, (x ^ y) & 0xFF); });
    Outcome o {{}, c.marginX, c.marginY, c.width, c.height, 0, 0};
    const std::size_t before = gdi::liveObjectCount();
    SubBusy = 0;
    DrawSkin(picture, target.dc(), o.marginX, o.marginY, o.width, o.height, c.smooth, c.backColour, test::kScreenScale,
             paths);
    o.subBusy = SubBusy;
    SubBusy = 0;
    o.liveAfter = gdi::liveObjectCount() - before;
    for (int y = 0; y < c.targetH; ++y)
        for (int x = 0; x < c.targetW; ++x)
            o.pixels.push_back(target.at(x, y));
    return o;
}

PicturePtr pictureFor(const Composition& c)
{
    const std::uint32_t seed = c.seed;
    const gdi::COLORREF key = c.topLeft;
    return test::pictureOf(c.pictureW, c.pictureH, [&](int x, int y) {
        if (x == 0 && y == 0)
            return c.topLeft;
        const std::uint32_t h = (seed ^ (static_cast<std::uint32_t>(x) * 2654435761u)) * 40503u
            ^ (static_cast<std::uint32_t>(y) * 2246822519u);
        if (static_cast<int>((h >> 7) % 100) < c.keyPercent)
            return key;
        if (c.gradient) // steps of 1 to 3 per row, a few columns apart, a darker frame
            return x == 1 || y == 1 ? gdi::RGB(40, 60, 90)
                                    : gdi::RGB(200 - 3 * (y % 60), 215 - 2 * (y % 90), 250 - y % 200 + x % 3);
        return static_cast<gdi::COLORREF>(h & 0xFFFFFFu);
    });
}

void expectSameComposition(const Composition& c, detail::BlendKernel kernel = detail::BlendKernel::Automatic)
{
    const PicturePtr picture = pictureFor(c);
    const Outcome expected = compose(c, picture, detail::withReferencePaths());
    const Outcome actual = compose(c, picture, detail::withBlendKernel(kernel));
    const auto at = [&c](const std::vector<gdi::COLORREF>& pixels) {
        return [&c, &pixels](int x, int y) { return pixels[static_cast<std::size_t>(y) * c.targetW + x]; };
    };
    EXPECT_TRUE(test::pixelsMatch(c.targetW, c.targetH, at(expected.pixels), at(actual.pixels))) << describe(c);
    EXPECT_EQ(actual.marginX, expected.marginX) << describe(c);
    EXPECT_EQ(actual.marginY, expected.marginY) << describe(c);
    EXPECT_EQ(actual.width, expected.width) << describe(c);
    EXPECT_EQ(actual.height, expected.height) << describe(c);
    EXPECT_EQ(actual.subBusy, expected.subBusy) << describe(c);
    EXPECT_EQ(actual.liveAfter, 0u) << describe(c);
}

// Seeded random compositions: pictures from 1 pixel up, composed sizes from 1 to 2000 pixels a side
// (the area kept small enough for the reference), margins from below 1 to beyond the picture, odd
// twips, key colours present and absent, back colours black, the key itself and system colours,
// and targets smaller and larger than the composition, of odd widths.
std::vector<Composition> randomCompositions(std::uint32_t seed, int count, std::int16_t smooth, int maxArea)
{
    std::mt19937 random(seed);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Composition> cases;
    for (int n = 0; n < count; ++n) {
        Composition c {};
        c.seed = static_cast<std::uint32_t>(random());
        c.pictureW = between(0, 3) == 0 ? between(1, 4) : between(5, 160);
        c.pictureH = between(0, 3) == 0 ? between(1, 4) : between(5, 60);
        c.topLeft = between(0, 2) == 0 ? static_cast<gdi::COLORREF>(random() & 0xFFFFFFu)
                                       : kKeyColours[static_cast<std::size_t>(between(0, 7))];
        c.keyPercent = std::array {0, 0, 5, 30, 90}[static_cast<std::size_t>(between(0, 4))];
        int w = between(1, 2000);
        int h = between(1, 2000);
        while (w * h > maxArea) {
            int& side = between(0, 1) == 0 ? w : h;
            side = std::max(1, side / 2);
        }
        c.width = w * 15 + between(-7, 7);
        c.height = h * 15 + between(-7, 7);
        const auto margin = [&](int picturePixels) {
            switch (between(0, 5)) {
            case 0:
                return 0;
            case 1:
                return between(-40, 0);
            case 2:
                return picturePixels * 15 * between(1, 3); // beyond the picture
            default:
                return between(1, std::max(1, picturePixels * 15 / 2));
            }
        };
        c.marginX = margin(c.pictureW);
        c.marginY = margin(c.pictureH);
        c.smooth = smooth;
        const gdi::COLORREF backs[]
            = {0x00000000u, kButtonFace, 0x00FFFFFFu, c.topLeft, static_cast<gdi::COLORREF>(random() & 0xFFFFFFu)};
        c.backColour = backs[between(0, 4)];
        c.targetW = std::max(1, w + between(-w / 2, 9)) | 1; // odd widths: odd strides
        c.targetH = std::max(1, h + between(-h / 2, 9));
        cases.push_back(c);
    }
    return cases;
}

TEST(ComposerAgreement, PlainCompositionDrawsWhatTheSlicesDrawWithEitherKernel)
{
    for (const auto kernel : {detail::BlendKernel::Sse2, detail::BlendKernel::Avx2}) {
        for (const Composition& c : randomCompositions(20250611u, 60, 0, 60000))
            expectSameComposition(c, kernel);
        for (const Composition& c : randomCompositions(7u, 10, 1, 20000)) // 1 is no smoothing either
            expectSameComposition(c, kernel);
    }
}

TEST(ComposerAgreement, SmoothCompositionDrawsWhatTheSlicesDrawWithEitherKernel)
{
    for (const auto kernel : {detail::BlendKernel::Sse2, detail::BlendKernel::Avx2}) {
        for (const Composition& c : randomCompositions(31337u, 25, -1, 20000))
            expectSameComposition(c, kernel);
    }
}

TEST(ComposerAgreement, SmoothGradientsWhoseRowsRepeatDrawWhatTheSlicesDraw)
{
    // Stretched gradients give runs of rows whose blends come out the same as the row above.
    for (const auto kernel : {detail::BlendKernel::Sse2, detail::BlendKernel::Avx2}) {
        for (Composition c : randomCompositions(4242u, 20, -1, 20000)) {
            c.gradient = true;
            expectSameComposition(c, kernel);
        }
    }
}

TEST(ComposerAgreement, CasesAtTheEdgesOfTheDirectPath)
{
    const std::vector<Composition> cases = {
        // The main button's 153 x 33 skin at its own size and stretched to 200 x 40.
        {153, 33, 0x00FF00FFu, 10, 60, 60, 2295, 495, 0, kButtonFace, 153, 33, 1},
        {153, 33, 0x00FF00FFu, 10, 60, 60, 3000, 600, -1, kButtonFace, 200, 40, 2},
        {153, 33, 0x00FF00FFu, 0, 60, 60, 2295, 495, -1, kButtonFace, 153, 33, 2, true},
        {153, 33, 0x00FF00FFu, 5, 60, 60, 15000, 4500, -1, kButtonFace, 1001, 301, 2, true},
        {153, 33, 0x00FF00FFu, 5, 60, 60, 1335, 300, -1, kButtonFace, 89, 20, 2, true},
        // Edges stretched more than four times: blocks of many pixels next to the corners.
        {12, 12, 0x00FF00FFu, 0, 60, 60, 1500, 450, -1, kButtonFace, 101, 31, 13},
        {12, 12, 0x00FF00FFu, 0, 60, 60, 1500, 450, -1, kButtonFace, 101, 31, 14, true},
        // A width below 1 (the defaults) and a height below 1.
        {20, 20, 0x00FFFFFFu, 20, 60, 60, 0, 300, 0, 0x00FFFFFFu, 70, 25, 3},
        {20, 20, 0x00FFFFFFu, 20, 60, 60, 600, -5, 0, 0x00FFFFFFu, 70, 25, 4},
        // One pixel wide or high: the working bitmap stays black.
        {9, 9, 0x00000000u, 40, 30, 30, 15, 300, 0, kButtonFace, 3, 30, 5},
        {9, 9, 0x00123456u, 40, 30, 30, 300, 15, -1, kButtonFace, 30, 3, 6},
        // Back colour equal to the key, white and black keys.
        {30, 12, 0x00FFFFFFu, 50, 45, 45, 900, 300, 0, 0x00FFFFFFu, 61, 21, 7},
        {30, 12, 0x00000000u, 50, 45, 45, 900, 300, 0, 0x00000000u, 61, 21, 8},
        {30, 12, 0x00000000u, 50, 45, 45, 900, 300, -1, 0x00000000u, 61, 21, 9},
        // A one-pixel picture and a margin far beyond it.
        {1, 1, 0x00ABCDEFu, 0, 3000, 3000, 450, 450, 0, kButtonFace, 31, 31, 10},
        {1, 1, 0x00ABCDEFu, 0, 3000, 3000, 450, 450, -1, kButtonFace, 31, 31, 11},
    };
    for (const Composition& c : cases)
        expectSameComposition(c);
}

TEST(ComposerAgreement, APictureSelectedElsewhereTakesTheSlicePath)
{
    // The picture's bitmap cannot be selected into the composer's context while another holds it;
    // the result must still be the slices' (here: the stock bitmap's black key colour).
    const Composition c {12, 12, 0x00FF00FFu, 10, 60, 60, 600, 300, 0, kButtonFace, 41, 21, 12};
    const PicturePtr picture = pictureFor(c);
    gdi::ScopedMemoryDc holder;
    holder.select(picture->handle());
    const Outcome expected = compose(c, picture, detail::withReferencePaths());
    const Outcome actual = compose(c, picture);
    EXPECT_EQ(actual.pixels, expected.pixels);
}

} // namespace
} // namespace vt::basGeneral
