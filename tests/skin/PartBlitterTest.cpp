#include "skin/PartBlitter.h"

#include "SkinTestSupport.h"
#include "platform/RuntimeError.h"
#include "skin/BusyGate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vt::basGeneral {
namespace {

using test::Canvas;

constexpr gdi::COLORREF kMagenta = 0x00FF00FFu;
constexpr gdi::COLORREF kUntouched = 0x00123456u;

struct MaskCase {
    gdi::COLORREF topLeft;
    gdi::COLORREF expected;
};

TEST(GetMaskColor, KeepsAKeyColourAndFallsBackToMagenta)
{
    const MaskCase cases[] = {
        {0x00FF95FFu, 0x00FF95FFu}, // light pink
        {0x00989898u, 0x00989898u}, // mid grey
        {0x009E2294u, 0x009E2294u}, // purple
        {0x00C2B8B1u, 0x00C2B8B1u}, // blue-grey
        {0x000000FFu, 0x000000FFu}, // red
        {0x00000000u, 0x00000000u}, // black
        {0x00FFFFFFu, 0x00FFFFFFu}, // white
        {0x00FF00FFu, 0x00FF00FFu}, // magenta
        {gdi::RGB(255, 0, 254), kMagenta}, {gdi::RGB(152, 152, 153), kMagenta}, {gdi::RGB(1, 2, 3), kMagenta},
    };
    for (const MaskCase& c : cases) {
        // Only the top-left pixel decides; the others hold a key colour that must not count.
        Canvas skin(3, 2, [&](int x, int y) { return x == 0 && y == 0 ? c.topLeft : 0x00FFFFFFu; });
        EXPECT_EQ(GetMaskColor(skin.dc()), c.expected) << std::hex << c.topLeft;
    }
}

TEST(GetMaskColor, NoContextOrNoBitmapGivesMagenta)
{
    EXPECT_EQ(GetMaskColor(0), kMagenta);
    const gdi::HDC screen = gdi::GetDC(0); // a context without a bitmap: every read is invalid
    EXPECT_EQ(GetMaskColor(screen), kMagenta);
    gdi::ReleaseDC(0, screen);
}

class BlitPartTest : public ::testing::Test {
protected:
    void TearDown() override { SubBusy = 0; }

    // A slice of two pixels, the key colour then red, copied at its own size.
    std::vector<gdi::COLORREF> blit(std::int16_t smooth)
    {
        Canvas src(2, 1, [](int x, int) { return x == 0 ? kMagenta : 0x0000FFu; });
        Canvas dst(3, 1, kUntouched);
        BlitPart(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, kMagenta, smooth);
        return {dst.at(0, 0), dst.at(1, 0), dst.at(2, 0)};
    }
};

TEST_F(BlitPartTest, OnlyExactlyTrueTakesTheSmoothPath)
{
    struct Case {
        std::int16_t smooth;
        std::vector<gdi::COLORREF> expected;
        std::int16_t subBusyAfter;
    };
    const Case cases[] = {
        {-1, {kMagenta, 0x0000FFu, kUntouched}, -1}, // every pixel written, key colour included
        {0, {kUntouched, 0x0000FFu, kUntouched}, 0}, // the key colour left out
        {1, {kUntouched, 0x0000FFu, kUntouched}, 0},
        {-2, {kUntouched, 0x0000FFu, kUntouched}, 0},
    };
    for (const Case& c : cases) {
        SubBusy = 0;
        EXPECT_EQ(blit(c.smooth), c.expected) << "smooth " << c.smooth;
        EXPECT_EQ(SubBusy, c.subBusyAfter) << "smooth " << c.smooth;
    }
}

TEST_F(BlitPartTest, TheSmoothPathPassesTheRectanglesInTheirPlaces)
{
    // Source (1, 0) 2 x 1 of [x, black, white, white] stretched to 4 x 1 at (1, 1): black, grey, white, white.
    Canvas src(4, 1, [](int x, int) { return x == 1 ? 0x000000u : 0xFFFFFFu; });
    Canvas dst(6, 3, kUntouched);
    BlitPart(dst.dc(), 1, 1, 4, 1, src.dc(), 1, 0, 2, 1, kMagenta, -1);
    const std::vector<gdi::COLORREF> expected {kUntouched, 0x000000u, 0x808080u, 0xFFFFFFu, 0xFFFFFFu, kUntouched};
    std::vector<gdi::COLORREF> actual;
    for (int x = 0; x < 6; ++x)
        actual.push_back(dst.at(x, 1));
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(dst.at(1, 0), kUntouched);
    EXPECT_EQ(dst.at(1, 2), kUntouched);
}

TEST_F(BlitPartTest, ASmoothSliceBeyondSixteenBitsRaisesOverflowAndDrawsNothing)
{
    Canvas src(2, 1, 0x0000FFu);
    Canvas dst(2, 1, kUntouched);
    const std::int32_t tooFar[] = {32768, -32769};
    for (const std::int32_t v : tooFar) {
        try {
            BlitPart(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, v, 1, kMagenta, -1);
            ADD_FAILURE() << v << " was accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), RuntimeError::Overflow);
        }
    }
    EXPECT_EQ(dst.at(0, 0), kUntouched);
    EXPECT_EQ(SubBusy, 0) << "the stretch never started";

    // The plain path takes 32-bit values unchanged.
    BlitPart(dst.dc(), 0, 0, 40000, 1, src.dc(), 0, 0, 2, 1, kMagenta, 0);
    EXPECT_EQ(dst.at(0, 0), 0x0000FFu);
}

} // namespace
} // namespace vt::basGeneral
