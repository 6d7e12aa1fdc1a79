#include "platform/gdi/Gdi.h"
#include "platform/controls/SystemColors.h"
#include "platform/gdi/ScopedBitmap.h"
#include "platform/gdi/ScopedMemoryDc.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <vector>

using namespace gdi;

// The tests live in this namespace too, so that its names for the software GDI's handles are the
// ones they see, not those Qt's headers declare on Windows.
namespace {

using gdi::HBITMAP;
using gdi::HBRUSH;
using gdi::HDC;
using gdi::HGDIOBJ;
using gdi::HWND;

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kKey = 0xFF00FF;
constexpr COLORREF kBack = 0x123456;
constexpr COLORREF kWhite = 0xFFFFFF;

// A screen-compatible bitmap selected into its own memory DC, given back on scope exit.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = 0)
    {
        const HDC screen = GetDC(0);
        m_bitmap.reset(CreateCompatibleBitmap(screen, width, height));
        ReleaseDC(0, screen);
        m_context.select(m_bitmap.get());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixel(dc(), x, y, fill);
    }
    // One row of the given colours.
    explicit Canvas(std::initializer_list<COLORREF> row)
        : Canvas(static_cast<int>(row.size()), 1)
    {
        int x = 0;
        for (COLORREF c : row)
            SetPixel(dc(), x++, 0, c);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_context.dc(); }
    HBITMAP bitmap() const { return m_bitmap.get(); }
    std::vector<COLORREF> row(int y = 0) const
    {
        std::vector<COLORREF> out;
        for (int x = 0; GetPixel(dc(), x, y) != CLR_INVALID; ++x)
            out.push_back(GetPixel(dc(), x, y));
        return out;
    }
    std::vector<COLORREF> column(int x = 0) const
    {
        std::vector<COLORREF> out;
        for (int y = 0; GetPixel(dc(), x, y) != CLR_INVALID; ++y)
            out.push_back(GetPixel(dc(), x, y));
        return out;
    }

private:
    ScopedBitmap m_bitmap; // declared first: the context lets go of it before it is deleted
    ScopedMemoryDc m_context;
};

BITMAP describe(HGDIOBJ object)
{
    BITMAP b {};
    EXPECT_EQ(GetObjectA(object, sizeof b, &b), static_cast<int>(sizeof b));
    return b;
}


TEST(GdiPixels, UnreadablePointsAnswerClrInvalid)
{
    Canvas canvas(3, 2, kGrey);
    struct Case {
        int x, y;
    };
    for (const Case c : {Case {-1, 0}, Case {0, -1}, Case {3, 0}, Case {0, 2}, Case {INT_MIN, INT_MIN}}) {
        EXPECT_EQ(GetPixel(canvas.dc(), c.x, c.y), CLR_INVALID) << c.x << "," << c.y;
        EXPECT_EQ(SetPixel(canvas.dc(), c.x, c.y, kRed), CLR_INVALID) << c.x << "," << c.y;
    }
    EXPECT_EQ(GetPixel(0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.bitmap(), 0, 0), CLR_INVALID); // a bitmap is no DC
    EXPECT_EQ(canvas.row(0), (std::vector<COLORREF> {kGrey, kGrey, kGrey}));
    EXPECT_EQ(canvas.row(1), (std::vector<COLORREF> {kGrey, kGrey, kGrey}));
}

TEST(GdiPixels, SetPixelStoresTheColourAndReturnsIt)
{
    Canvas canvas(2, 2);
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 1, 0x00C08040), 0x00C08040u);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), 0x00C08040u);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), 0u);
}

TEST(GdiObjects, NewMemoryDcHoldsTheOneByOneMonochromeStockBitmap)
{
    const HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0u);
    const BITMAP stock = describe(selectedBitmap(dc));
    EXPECT_EQ(stock.bmWidth, 1);
    EXPECT_EQ(stock.bmHeight, 1);
    EXPECT_EQ(stock.bmBitsPixel, 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
    // The stock bitmap cannot be drawn on.
    EXPECT_EQ(SetPixel(dc, 0, 0, kWhite), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, GetObjectDescribesBitmapsAndRefusesOtherHandles)
{
    const HDC screen = GetDC(0);
    const HDC memory = CreateCompatibleDC(0);
    const HBITMAP colour = CreateCompatibleBitmap(screen, 7, 5);
    // Compatible with a memory DC that still holds its stock bitmap means monochrome, as GDI does.
    const HBITMAP mono = CreateCompatibleBitmap(memory, 9, 2);

    const BITMAP c = describe(colour);
    EXPECT_EQ(c.bmType, 0);
    EXPECT_EQ(c.bmWidth, 7);
    EXPECT_EQ(c.bmHeight, 5);
    EXPECT_EQ(c.bmPlanes, 1);
    EXPECT_EQ(c.bmBitsPixel, 32);
    EXPECT_EQ(c.bmWidthBytes, 28);
    const BITMAP m = describe(mono);
    EXPECT_EQ(m.bmWidth, 9);
    EXPECT_EQ(m.bmHeight, 2);
    EXPECT_EQ(m.bmBitsPixel, 1);
    EXPECT_EQ(m.bmWidthBytes, 2); // 9 bits padded to a 16-bit word

    BITMAP b {};
    EXPECT_EQ(GetObjectA(colour, 0, nullptr), 24); // the size it needs
    EXPECT_EQ(GetObjectA(colour, 23, &b), 0);      // a buffer too small
    EXPECT_EQ(GetObjectA(0, sizeof b, &b), 0);
    EXPECT_EQ(GetObjectA(memory, sizeof b, &b), 0); // a DC is no bitmap
    EXPECT_EQ(GetObjectA(0x12345678u, sizeof b, &b), 0);
    EXPECT_EQ(b.bmWidth, 0); // untouched by the failures

    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_TRUE(DeleteObject(colour));
    EXPECT_EQ(GetObjectA(colour, sizeof b, &b), 0); // deleted
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(ReleaseDC(0, screen), 1);
}

TEST(GdiObjects, NewCompatibleBitmapIsBlack)
{
    Canvas canvas(4, 3, 0);
    const HDC screen = GetDC(0);
    const HBITMAP fresh = CreateCompatibleBitmap(screen, 4, 3);
    ReleaseDC(0, screen);
    const HGDIOBJ previous = SelectObject(canvas.dc(), fresh);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(canvas.row(y), (std::vector<COLORREF> {0, 0, 0, 0}));
    SelectObject(canvas.dc(), previous);
    EXPECT_TRUE(DeleteObject(fresh));
}

TEST(GdiObjects, SelectObjectReturnsWhatItReplaced)
{
    const std::size_t before = liveObjectCount();
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP a = CreateCompatibleBitmap(screen, 2, 2);
    const HBITMAP b = CreateCompatibleBitmap(screen, 3, 3);
    const HBRUSH brush = CreateSolidBrush(kRed);
    EXPECT_EQ(liveObjectCount(), before + 5);

    const HGDIOBJ stock = selectedBitmap(dc);
    EXPECT_EQ(SelectObject(dc, a), stock);
    EXPECT_EQ(SelectObject(dc, b), a);
    EXPECT_EQ(SelectObject(dc, stock), b);
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, 0), 0u);
    EXPECT_EQ(SelectObject(0, a), 0u);
    EXPECT_EQ(SelectObject(screen, a), 0u); // no bitmap goes into the screen's DC

    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(ReleaseDC(0, screen), 1);
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(GdiObjects, SelectedObjectsCannotBeDeleted)
{
    const std::size_t before = liveObjectCount();
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(0);
    const HDC other = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    const HBRUSH brush = CreateSolidBrush(kBlue);
    ReleaseDC(0, screen);

    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(other, bitmap), 0u); // one DC at a time
    EXPECT_EQ(selectedBitmap(other), oldBitmap);
    SetPixel(dc, 1, 1, kGreen);
    EXPECT_EQ(GetPixel(dc, 1, 1), kGreen); // still alive and selected

    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldBrush);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(GdiObjects, DeletingADcReleasesItsSelectedBitmap)
{
    const std::size_t before = liveObjectCount();
    const HDC screen = GetDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    ReleaseDC(0, screen);
    const HDC first = CreateCompatibleDC(0);
    SelectObject(first, bitmap);
    EXPECT_TRUE(DeleteDC(first));
    const HDC second = CreateCompatibleDC(0);
    EXPECT_NE(SelectObject(second, bitmap), 0u);
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(GdiObjects, StaleHandlesAreRefused)
{
    const std::size_t before = liveObjectCount();
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));

    // New objects may take the freed places; the old handles must not reach them.
    const HDC dc2 = CreateCompatibleDC(0);
    const HBITMAP bitmap2 = CreateCompatibleBitmap(screen, 2, 2);
    EXPECT_NE(dc2, dc);
    EXPECT_NE(bitmap2, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, bitmap2), 0u);
    EXPECT_EQ(SelectObject(dc2, bitmap), 0u);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(FloodFill(dc, 0, 0, kRed));
    EXPECT_EQ(CreateCompatibleDC(dc), 0u);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), 0u);
    EXPECT_EQ(liveObjectCount(), before + 3);

    EXPECT_TRUE(DeleteObject(bitmap2));
    EXPECT_TRUE(DeleteDC(dc2));
    EXPECT_EQ(ReleaseDC(0, screen), 1);
    EXPECT_EQ(ReleaseDC(0, screen), 0); // released once only
    EXPECT_EQ(liveObjectCount(), before);
}

TEST(GdiObjects, LiveCountReturnsToItsStartAfterARound)
{
    const std::size_t before = liveObjectCount();
    for (int round = 0; round < 3; ++round) {
        const HDC screen = GetDC(0);
        const HDC dc = CreateCompatibleDC(0);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
        const HBITMAP empty = CreateCompatibleBitmap(screen, 0, 5); // 1 x 1 monochrome, still an object
        const HBRUSH brush = CreateSolidBrush(kGrey);
        EXPECT_EQ(liveObjectCount(), before + 5);
        EXPECT_EQ(describe(empty).bmBitsPixel, 1);
        const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        const HGDIOBJ oldBrush = SelectObject(dc, brush);
        EXPECT_EQ(liveObjectCount(), before + 5);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldBitmap);
        DeleteObject(brush);
        DeleteObject(empty);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(0, screen);
        EXPECT_EQ(liveObjectCount(), before);
    }
    // Refused creations make nothing.
    const HDC screen = GetDC(0);
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), 0u);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 100000, 100000), 0u);
    EXPECT_EQ(CreateCompatibleBitmap(0, 4, 4), 0u);
    ReleaseDC(0, screen);
    EXPECT_EQ(liveObjectCount(), before);
}

// One row of source pixels blitted onto a destination row prefilled with kBack.
struct BlitCase {
    const char* name;
    std::vector<COLORREF> source;
    int destWidth;
    int xDest;
    int wDest;
    std::vector<COLORREF> expected;
};

class GdiTransparentBlt : public ::testing::TestWithParam<BlitCase> { };

TEST_P(GdiTransparentBlt, ScalesRowsAndColumnsByTheSamplingRule)
{
    const BlitCase& c = GetParam();
    const int wSrc = static_cast<int>(c.source.size());
    // Horizontally: one row.
    {
        Canvas source(wSrc, 1);
        for (int x = 0; x < wSrc; ++x)
            SetPixel(source.dc(), x, 0, c.source[x]);
        Canvas dest(c.destWidth, 1, kBack);
        EXPECT_TRUE(TransparentBlt(dest.dc(), c.xDest, 0, c.wDest, 1, source.dc(), 0, 0, wSrc, 1, kKey));
        EXPECT_EQ(dest.row(), c.expected);
    }
    // Vertically: the same case turned into one column.
    {
        Canvas source(1, wSrc);
        for (int y = 0; y < wSrc; ++y)
            SetPixel(source.dc(), 0, y, c.source[y]);
        Canvas dest(1, c.destWidth, kBack);
        EXPECT_TRUE(TransparentBlt(dest.dc(), 0, c.xDest, 1, c.wDest, source.dc(), 0, 0, 1, wSrc, kKey));
        EXPECT_EQ(dest.column(), c.expected);
    }
}

// Destination d of a span of length wDest takes source floor((2d + 1) * wSrc / (2 * wDest)).
INSTANTIATE_TEST_SUITE_P(
    Cases, GdiTransparentBlt,
    ::testing::Values(
        // Same size: key-coloured source pixels leave the destination as it was.
        BlitCase {"SameSizeLeavesKeyPixels", {kRed, kKey, kBlue, kKey}, 4, 0, 4, {kRed, kBack, kBlue, kBack}},
        // 2 -> 4: d = 0..3 take 2/8, 6/8, 10/8, 14/8 -> 0, 0, 1, 1.
        BlitCase {"StretchTwoToFour", {kRed, kBlue}, 4, 0, 4, {kRed, kRed, kBlue, kBlue}},
        // 4 -> 2: d = 0, 1 take 4/4, 12/4 -> 1, 3.
        BlitCase {"ShrinkFourToTwo", {kRed, kGreen, kBlue, kGrey}, 3, 0, 2, {kGreen, kGrey, kBack}},
        // 3 -> 5: d = 0..4 take 3/10, 9/10, 15/10, 21/10, 27/10 -> 0, 0, 1, 2, 2.
        BlitCase {"StretchThreeToFive", {kRed, kGreen, kBlue}, 5, 0, 5, {kRed, kRed, kGreen, kBlue, kBlue}},
        // The key colour stays out when it is stretched too.
        BlitCase {"StretchLeavesKeyPixels", {kKey, kBlue}, 4, 0, 4, {kBack, kBack, kBlue, kBlue}},
        // Partly off the bitmap on either side: only the visible part of the span is drawn.
        BlitCase {"ClippedOnTheLeft", {kRed, kBlue}, 4, -1, 4, {kRed, kBlue, kBlue, kBack}},
        BlitCase {"ClippedOnTheRight", {kRed, kBlue}, 4, 2, 4, {kBack, kBack, kRed, kRed}},
        BlitCase {"EntirelyOutside", {kRed, kBlue}, 3, 3, 2, {kBack, kBack, kBack}},
        // A span far longer than the bitmap: d = 0..3 of 2^31 - 1 all take source pixel 0.
        BlitCase {"HugeSpanDrawsOnlyTheBitmap", {kRed, kBlue}, 4, 0, INT_MAX, {kRed, kRed, kRed, kRed}},
        BlitCase {"HugeSpanEndingOnTheBitmap", {kRed, kBlue}, 2, -(INT_MAX - 2), INT_MAX, {kBlue, kBlue}}),
    [](const ::testing::TestParamInfo<BlitCase>& param) { return std::string(param.param.name); });

TEST(GdiTransparentBltRefusals, NonPositiveSizesAndBadSourcesDrawNothing)
{
    Canvas source({kRed, kGreen, kBlue});
    Canvas dest(3, 1, kBack);
    struct Case {
        int wDest, hDest, xSrc, wSrc, hSrc;
        HDC src;
    };
    const HDC s = source.dc();
    const Case cases[] = {
        {0, 1, 0, 3, 1, s},  {3, 0, 0, 3, 1, s},  {3, 1, 0, 0, 1, s},  {3, 1, 0, 3, 0, s}, {-3, 1, 0, 3, 1, s},
        {3, -1, 0, 3, 1, s}, {3, 1, 0, -3, 1, s}, {3, 1, 0, 3, -1, s}, {3, 1, 0, 3, 1, 0}, // no source DC
        {3, 1, 1, 3, 1, s}, // source rectangle beyond the source bitmap
        {3, 1, -1, 3, 1, s},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(TransparentBlt(dest.dc(), 0, 0, c.wDest, c.hDest, c.src, c.xSrc, 0, c.wSrc, c.hSrc, kKey))
            << c.wDest << " " << c.hDest << " " << c.xSrc << " " << c.wSrc << " " << c.hSrc;
        EXPECT_EQ(dest.row(), (std::vector<COLORREF> {kBack, kBack, kBack}));
    }
    EXPECT_FALSE(TransparentBlt(0, 0, 0, 3, 1, s, 0, 0, 3, 1, kKey));
}

TEST(GdiTransparentBltOverlap, CopyWithinOneBitmapReadsTheOriginalPixels)
{
    Canvas canvas({kRed, kGreen, kBlue, kGrey});
    EXPECT_TRUE(TransparentBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, 3, 1, kKey));
    EXPECT_EQ(canvas.row(), (std::vector<COLORREF> {kRed, kRed, kGreen, kBlue}));
}

TEST(GdiFloodFill, NewBlackBitmapWithTheDefaultWhiteBrush)
{
    struct Case {
        COLORREF border;
        BOOL result;
        COLORREF everywhere;
    };
    // Border 0 is the colour of the start pixel: nothing is filled. Any other border colour, a
    // system colour with its top bit included, matches no pixel: all turns white.
    for (const Case c :
         {Case {0x000000, FALSE, 0x000000}, Case {vt::kButtonFace, TRUE, kWhite}, Case {kRed, TRUE, kWhite}}) {
        const std::size_t before = liveObjectCount();
        const HDC screen = GetDC(0);
        const HDC dc = CreateCompatibleDC(0);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 5, 4);
        ReleaseDC(0, screen);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(FloodFill(dc, 1, 1, c.border), c.result) << std::hex << c.border;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(GetPixel(dc, x, y), c.everywhere) << x << "," << y << " border " << std::hex << c.border;
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        EXPECT_EQ(liveObjectCount(), before);
    }
}

TEST(GdiFloodFill, StopsAtTheBorderAndDoesNotLeakThroughCorners)
{
    // Start at the bottom right; the border closes the top-left corner pixel off in four
    // directions but touches it diagonally.
    //   .  R  .          .  R  W
    //   R  .  .    ->    R  W  W
    //   .  .  .          W  W  W
    Canvas canvas(3, 3, 0);
    SetPixel(canvas.dc(), 1, 0, kRed);
    SetPixel(canvas.dc(), 0, 1, kRed);
    EXPECT_TRUE(FloodFill(canvas.dc(), 2, 2, kRed));
    EXPECT_EQ(canvas.row(0), (std::vector<COLORREF> {0, kRed, kWhite}));
    EXPECT_EQ(canvas.row(1), (std::vector<COLORREF> {kRed, kWhite, kWhite}));
    EXPECT_EQ(canvas.row(2), (std::vector<COLORREF> {kWhite, kWhite, kWhite}));
}

TEST(GdiFloodFill, FillsWithTheSelectedBrushAcrossOtherColours)
{
    // Every colour but the border's belongs to the region.
    Canvas canvas({kGreen, kBlue, kGrey, kRed, kGreen});
    const HBRUSH brush = CreateSolidBrush(kKey);
    const HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(FloodFill(canvas.dc(), 1, 0, kRed));
    EXPECT_EQ(canvas.row(), (std::vector<COLORREF> {kKey, kKey, kKey, kRed, kGreen}));
    // A fill colour equal to the region's own colour still ends.
    EXPECT_TRUE(FloodFill(canvas.dc(), 0, 0, kRed));
    EXPECT_EQ(canvas.row(), (std::vector<COLORREF> {kKey, kKey, kKey, kRed, kGreen}));
    EXPECT_FALSE(FloodFill(canvas.dc(), 5, 0, kRed)); // outside
    EXPECT_FALSE(FloodFill(canvas.dc(), 3, 0, kRed)); // on the border
    SelectObject(canvas.dc(), old);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiFloodFill, LargeRegionNeedsNoRecursion)
{
    // A winding region of a million pixels would overflow the stack of a recursive fill.
    constexpr int size = 1000;
    Canvas canvas(size, size, 0);
    for (int x = 1; x < size; x += 2)
        for (int y = 0; y < size - 1; ++y)
            SetPixel(canvas.dc(), x, (x / 2) % 2 ? y + 1 : y, kRed); // walls with alternating gaps
    EXPECT_TRUE(FloodFill(canvas.dc(), 0, 0, kRed));
    EXPECT_EQ(GetPixel(canvas.dc(), size - 2, 0), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc(), size - 2, size - 1), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), kRed);
}

TEST(GdiPixels, ReadsNeverCopyAnImageHandedOutAndTheFirstWriteDoes)
{
    Canvas canvas(4, 3, kGrey);
    Canvas other(4, 3, kBack);
    const QImage copy = *bitmapImage(canvas.bitmap()); // shares the canvas's pixels
    const uchar* shared = copy.constBits();

    // GetPixel, and a pixel surface reading the canvas as a source, see the shared pixels.
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kGrey);
    EXPECT_TRUE(TransparentBlt(other.dc(), 0, 0, 4, 3, canvas.dc(), 0, 0, 4, 3, kKey));
    EXPECT_EQ(bitmapImage(canvas.bitmap())->constBits(), shared);
    EXPECT_EQ(other.row(2), (std::vector<COLORREF> {kGrey, kGrey, kGrey, kGrey}));

    // A write gives the canvas pixels of its own; the copy keeps what it held.
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 1, kRed), kRed);
    EXPECT_NE(bitmapImage(canvas.bitmap())->constBits(), shared);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kRed);
    EXPECT_EQ(copy.pixel(1, 1), 0xFF808080u);
}

} // namespace
