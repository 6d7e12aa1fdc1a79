#include "skin/SkinComposer.h"

#include "SkinTestSupport.h"
#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/controls/SystemColors.h"
#include "skin/BusyGate.h"
#include "skin/SkinLayout.h"
#include "support/GdiPrinters.h"
#include "support/PixelMatch.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vt::basGeneral {
namespace detail {
std::ostream& operator<<(std::ostream& out, const SliceRect& c)
{
    return out << "dest " << c.dest << " src " << c.src;
}
} // namespace detail

namespace {

using detail::SliceRect;
using test::Canvas;

constexpr gdi::COLORREF kUntouched = 0x00123456u;
constexpr gdi::COLORREF kMagenta = 0x00FF00FFu;
constexpr gdi::COLORREF kWhite = 0x00FFFFFFu;
constexpr gdi::COLORREF kBlack = 0x00000000u;

// Every pixel of the 153 x 33 skin is distinct and none is a key colour (blue is 17 throughout).
gdi::COLORREF skinPixel(int x, int y)
{
    return gdi::RGB(x, 7 * y, 17);
}

// 153 x 33 pixels is 4048 x 873 HiMetric, so 2295 x 494 twips.
constexpr std::int32_t kSkinW = 2295;
constexpr std::int32_t kSkinH = 494;

struct Args {
    std::int32_t marginX, marginY, width, height;
    bool operator==(const Args&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Args& a)
{
    return out << "{" << a.marginX << ", " << a.marginY << ", " << a.width << ", " << a.height << "}";
}

class DrawSkinTest : public ::testing::Test {
protected:
    void TearDown() override { SubBusy = 0; }

    // Draws and checks that every context and bitmap made for the call was given back.
    void draw(const PicturePtr& picture, gdi::HDC target, Args& args, std::int16_t smooth,
              gdi::COLORREF backColour = kWhite)
    {
        const std::size_t before = gdi::liveObjectCount();
        DrawSkin(picture, target, args.marginX, args.marginY, args.width, args.height, smooth, backColour,
                 test::kScreenScale);
        EXPECT_EQ(gdi::liveObjectCount(), before);
    }

    // Draws, then gives the slices the composer cut: those of the picture at the margins and size
    // it wrote back, at the test screen's 15 twips per pixel.
    std::array<SliceRect, 9> slicesOf(const PicturePtr& picture, gdi::HDC target, Args& args, std::int16_t smooth)
    {
        draw(picture, target, args, smooth);
        return detail::layoutSkin(args.width, args.height, args.marginX, args.marginY,
                                  num::hiMetricToTwips(picture->width()), num::hiMetricToTwips(picture->height()), 15,
                                  15)
            .slices;
    }

    test::ScopedServices services;
    PicturePtr skin = test::pictureOf(153, 33, skinPixel);
};

TEST_F(DrawSkinTest, CutsNineSlicesOfA153By33SkinFor200By40Pixels)
{
    Canvas target(210, 50, kUntouched);
    Args args {60, 60, 3000, 600};

    const std::array<SliceRect, 9> calls = slicesOf(skin, target.dc(), args, 0);

    const std::array<SliceRect, 9> expected {{
        {{0, 0, 4, 4}, {0, 0, 4, 4}},
        {{196, 0, 4, 4}, {149, 0, 4, 4}},
        {{0, 36, 4, 4}, {0, 29, 4, 4}},
        {{196, 36, 4, 4}, {149, 29, 4, 4}},
        {{4, 0, 192, 4}, {4, 0, 145, 4}},
        {{4, 36, 192, 4}, {4, 29, 145, 4}},
        {{0, 4, 4, 32}, {0, 4, 4, 25}},
        {{196, 4, 4, 32}, {149, 4, 4, 25}},
        {{4, 4, 192, 32}, {4, 4, 145, 25}},
    }};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(args, (Args {60, 60, 3000, 600}));

    // The 200 x 40 working bitmap covers exactly that much of the target.
    int inside = 0, outside = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 210; ++x)
            (x < 200 && y < 40 ? inside : outside) += target.at(x, y) != kUntouched;
    EXPECT_EQ(inside, 200 * 40);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(target.at(0, 0), skinPixel(0, 0));
    EXPECT_EQ(target.at(199, 39), skinPixel(152, 32));
}

TEST_F(DrawSkinTest, ReproducesThePictureAtItsOwnSizeWithoutTheKeyColour)
{
    const std::vector<std::pair<int, int>> keyed {{0, 0}, {10, 5}, {76, 16}, {152, 32}, {3, 30}};
    const auto isKeyed = [&](int x, int y) {
        for (const auto& [kx, ky] : keyed)
            if (kx == x && ky == y)
                return true;
        return false;
    };
    const PicturePtr picture
        = test::pictureOf(153, 33, [&](int x, int y) { return isKeyed(x, y) ? kMagenta : skinPixel(x, y); });

    for (const std::int16_t smooth : {std::int16_t {0}, std::int16_t {-1}}) {
        Canvas target(160, 40, kUntouched);
        Args args {60, 60, kSkinW, kSkinH};
        draw(picture, target.dc(), args, smooth);
        // Without smoothing the key colour is left out of each slice already, so the prepared (white)
        // working bitmap shows there; with smoothing the key colour reaches the working bitmap and
        // only the final copy leaves it out.
        const gdi::COLORREF atKey = smooth == -1 ? kUntouched : kWhite;
        const auto expected = [&](int x, int y) {
            const bool onSkin = x < 153 && y < 33;
            return !onSkin ? kUntouched : isKeyed(x, y) ? atKey : skinPixel(x, y);
        };
        EXPECT_TRUE(test::pixelsMatch(160, 40, expected, target.dc())) << "smooth " << smooth;
    }
}

TEST_F(DrawSkinTest, FiveExtraTwipsCloseTheGapBeforeTheRightCorner)
{
    // W = 2295, MX = 65: corners px(65) = 4; the top edge px(2170) = 145 wide from column 4, its
    // source px(2165) = 144; the top-right corner at px(2230) = 149.
    Canvas target(160, 40, kUntouched);
    Args args {65, 65, kSkinW, kSkinH};
    const std::array<SliceRect, 9> calls = slicesOf(skin, target.dc(), args, 0);
    EXPECT_EQ(calls[1].dest.x, 149);
    EXPECT_EQ(calls[4], (SliceRect {{4, 0, 145, 4}, {4, 0, 144, 4}}));

    // Drawn again on black, a gap would show black in the top row.
    Canvas onBlack(160, 40, kUntouched);
    Args again {65, 65, kSkinW, kSkinH};
    draw(skin, onBlack.dc(), again, 0, kBlack);
    for (int x = 0; x < 153; ++x)
        EXPECT_NE(onBlack.at(x, 0), kBlack) << "column " << x;
    // The stretched edge's last column takes source column 4 + floor(289 * 144 / 290) = 147.
    EXPECT_EQ(onBlack.at(148, 0), skinPixel(147, 0));
    EXPECT_EQ(onBlack.at(149, 0), skinPixel(149, 0));
}

TEST_F(DrawSkinTest, TheTopEdgeOverwritesTheFirstColumnOfAnOverlappingCorner)
{
    // W = 1010, MX = 60: the edge covers columns 4 to 63 (px(895) = 60), the corner starts at
    // px(950) = 63, the working bitmap is px(1010) = 67 wide. The edge shrinks 145 source columns to
    // 60: its column 59 takes source 4 + floor(119 * 145 / 120) = 147.
    Canvas target(70, 40, kUntouched);
    Args args {60, 60, 1010, kSkinH};
    draw(skin, target.dc(), args, 0);
    EXPECT_EQ(target.at(63, 0), skinPixel(147, 0));
    EXPECT_EQ(target.at(64, 0), skinPixel(150, 0));
    EXPECT_EQ(target.at(66, 0), skinPixel(152, 0));
    EXPECT_EQ(target.at(67, 0), kUntouched);
}

TEST_F(DrawSkinTest, ShrinksMarginsUntilTheMiddleIsMoreThanAFifth)
{
    struct Case {
        int pictureSide;
        Args in;
        Args out;
    };
    const Case cases[] = {
        // 20 pixels are 299 twips: the loop runs while 2 * M >= 239.2, so 150 stops at 119.
        {20, {150, 150, 3000, 600}, {119, 119, 3000, 600}},
        {20, {119, 120, 3000, 600}, {119, 119, 3000, 600}},
        // A margin far too large for 2295 x 494 twips ends where one-twip steps would: 917 and 197.
        {0, {400000000, 400000000, 3000, 600}, {917, 197, 3000, 600}},
    };
    for (const Case& c : cases) {
        const PicturePtr picture = c.pictureSide ? test::pictureOf(c.pictureSide, c.pictureSide, skinPixel) : skin;
        Canvas target(210, 50, kUntouched);
        Args args = c.in;
        const std::array<SliceRect, 9> calls = slicesOf(picture, target.dc(), args, 0);
        EXPECT_EQ(args, c.out);
        if (c.pictureSide == 20) {
            EXPECT_EQ(calls[0].dest.width, 8) << "corners of px(119)";
        }
    }
}

TEST_F(DrawSkinTest, WritesTheDefaultsBackIntoTheCallersVariables)
{
    struct Case {
        Args in;
        Args out;
    };
    const Case cases[] = {
        {{0, 999, 3000, 600}, {60, 60, 3000, 600}}, // both margins from marginX alone
        {{-5, 3, 3000, 600}, {60, 60, 3000, 600}},  {{30, 0, 3000, 600}, {30, 0, 3000, 600}}, // marginY 0 stays
        {{60, 60, 0, 77}, {60, 60, 1000, 300}}, // both extents from width alone
        {{60, 60, 3000, 0}, {60, 60, 3000, 0}}, // height 0 stays
    };
    for (const Case& c : cases) {
        Canvas target(210, 50, kUntouched);
        Args args = c.in;
        draw(skin, target.dc(), args, 0);
        EXPECT_EQ(args, c.out) << "from " << c.in;
    }
}

TEST_F(DrawSkinTest, AnEmptyTopRowLetsTheSideEdgesSpanTheFullHeight)
{
    Canvas target(210, 50, kUntouched);
    Args args {30, 0, 3000, 600};
    const std::array<SliceRect, 9> calls = slicesOf(skin, target.dc(), args, 0);
    EXPECT_EQ(calls[0].dest.height, 0);
    EXPECT_EQ(calls[6], (SliceRect {{0, 0, 2, 40}, {0, 0, 2, 33}})); // py(605) = 40, py(494) = 33
}

TEST_F(DrawSkinTest, AWidthBelowOneLeavesTheTargetAsItWas)
{
    // The working bitmap is made from width 0 (one pixel) while the final copy asks for 67 x 20.
    Canvas target(80, 30, kUntouched);
    Args args {60, 60, 0, 600};
    draw(skin, target.dc(), args, 0);
    EXPECT_EQ(args, (Args {60, 60, 1000, 300}));
    EXPECT_TRUE(test::pixelsMatch(
        80, 30, [](int, int) { return kUntouched; }, target.dc()));
}

TEST_F(DrawSkinTest, KeyColouredPlacesShowThePreparedBackgroundOrTheTarget)
{
    struct Case {
        gdi::COLORREF key; // at the four corner pixels of the skin, so it is also K
        gdi::COLORREF backColour;
        std::int32_t height;
        gdi::COLORREF expectedAtOrigin;
    };
    const Case cases[] = {
        {kMagenta, kBlack, 600, kBlack},      // a black back colour leaves the bitmap black
        {kMagenta, kButtonFace, 600, kWhite}, // a system colour is used as it is and matches nothing
        {kMagenta, gdi::RGB(10, 20, 30), 600, kWhite},
        {kMagenta, kButtonFace, 15, kBlack},                // one pixel high: (1, 1) lies outside
        {kWhite, gdi::RGB(200, 200, 200), 600, kUntouched}, // white is K: the white background is left out too
        {kBlack, kBlack, 600, kUntouched},
    };
    for (const Case& c : cases) {
        const PicturePtr picture = test::pictureOf(153, 33, [&](int x, int y) {
            return (x == 0 || x == 152) && (y == 0 || y == 32) ? c.key : skinPixel(x, y);
        });
        Canvas target(210, 50, kUntouched);
        Args args {60, 60, 3000, c.height};
        draw(picture, target.dc(), args, 0, c.backColour);
        EXPECT_EQ(target.at(0, 0), c.expectedAtOrigin) << std::hex << "key " << c.key << " back " << c.backColour;
        // One pixel high, the bottom-left corner (from y = -3) lays its last source row over row 0.
        EXPECT_EQ(target.at(1, 0), c.height == 15 ? skinPixel(1, 32) : skinPixel(1, 0));
    }
}

TEST_F(DrawSkinTest, AnEmptyPictureDrawsThePreparedBackground)
{
    Canvas target(210, 50, kUntouched);
    Args args {60, 60, 3000, 600};
    draw(Picture::empty(), target.dc(), args, -1);
    EXPECT_TRUE(test::pixelsMatch(
        210, 50, [](int x, int y) { return x < 200 && y < 40 ? kWhite : kUntouched; }, target.dc()));
    // With a picture of no width the fitting loops run until the margins pass below 0.
    EXPECT_EQ(args, (Args {-1, -1, 3000, 600}));
}

TEST_F(DrawSkinTest, AnUnreadableBitmapDrawsNothingAndChangesNoArgument)
{
    // The picture's bitmap is gone: its description cannot be read.
    const PicturePtr picture = test::pictureOf(4, 4, skinPixel);
    ASSERT_EQ(gdi::DeleteObject(picture->handle()), gdi::TRUE);
    Canvas target(10, 10, kUntouched);
    Args args {0, 0, 0, 0};
    draw(picture, target.dc(), args, 0);
    EXPECT_EQ(args, (Args {0, 0, 0, 0}));
    EXPECT_EQ(target.at(0, 0), kUntouched);
}

TEST_F(DrawSkinTest, FailuresAtTheLimitsReachTheCallerWithEverythingReleased)
{
    struct Case {
        const char* what;
        PicturePtr picture;
        Args args;
        std::int16_t smooth;
        int code;
    };
    const Case cases[] = {
        {"no picture", nullptr, {60, 60, 3000, 600}, 0, 91},
        {"a smooth slice beyond 16 bits", skin, {60, 60, 600000, 600}, -1, RuntimeError::Overflow},
        {"twice the margin beyond 32 bits", skin, {1500000000, 60, 3000, 600}, 0, RuntimeError::Overflow},
    };
    for (const Case& c : cases) {
        Canvas target(20, 20, kUntouched);
        Args args = c.args;
        const std::size_t before = gdi::liveObjectCount();
        try {
            DrawSkin(c.picture, target.dc(), args.marginX, args.marginY, args.width, args.height, c.smooth, kWhite,
                     test::kScreenScale);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), c.code) << c.what;
        }
        EXPECT_EQ(gdi::liveObjectCount(), before) << c.what;
        EXPECT_EQ(target.at(0, 0), kUntouched) << c.what;
    }
}

TEST_F(DrawSkinTest, SmoothingStretchesEverySliceThroughTheSmoothPath)
{
    Canvas target(210, 50, kUntouched);
    Args args {60, 60, 3000, 600};
    draw(skin, target.dc(), args, -1);
    EXPECT_EQ(SubBusy, -1) << "the smooth stretch sets the flag and leaves it to the caller";
    // The top-left corner is copied at its own size.
    EXPECT_EQ(target.at(3, 3), skinPixel(3, 3));
}

} // namespace
} // namespace vt::basGeneral
