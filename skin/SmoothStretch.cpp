#include "skin/SmoothStretch.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/gdi/HandleTable.h"
#include "skin/BusyGate.h"
#include "skin/SmoothSpans.h"

#include <algorithm>

namespace vt::basGeneral {

namespace {

// Nearest whole number, halves to even, for the small values of this routine (|v| < 2^51): adding
// and taking away 1.5 * 2^52 leaves the value rounded by the floating-point unit's own
// round-to-nearest-even, which is what num::roundHalfEven does, without a library call per channel.
inline int roundEven(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return static_cast<int>((v + kShift) - kShift);
}

// Start value moved toward `to` by `position` steps of a `span`: the difference is taken between
// whole numbers, divided by the span, multiplied by the position and added, then rounded.
inline int interpolate(int from, int to, int span, int position)
{
    return roundEven(from + static_cast<double>(to - from) / span * position);
}

// The end of span `index` (1-based) when `sourceSize` cells cover `destSize` destination cells.
inline int spanEnd(int destSize, int sourceSize, int index)
{
    return num::toInt16(static_cast<double>(destSize) / sourceSize * index);
}

struct Channels {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Splits with signed truncating division, so the invalid colour 0xFFFFFFFF (-1) gives red -1,
// green 0, blue 0.
inline Channels split(gdi::COLORREF c)
{
    const auto v = static_cast<std::int32_t>(c);
    return {v % 256, (v / 256) % 256, (v / 65536) % 256};
}

// A channel below 0 (a blend toward an unreadable neighbour) is written as 0.
inline gdi::COLORREF compose(int red, int green, int blue)
{
    return static_cast<gdi::COLORREF>(std::max(red, 0) + 256 * std::max(green, 0) + 65536 * std::max(blue, 0));
}

// A 16-bit sum; outside -32768..32767 it raises the overflow error.
inline int add16(int a, int b)
{
    return num::toInt16(a + b);
}

struct Geometry {
    gdi::HDC srcDC;
    int xSrc, ySrc, srcW, srcH, dstW, dstH, xDst, yDst;
    gdi::HDC dstDC;
};

// The reference stretch, one pixel at a time through GetPixel and SetPixel, skipping a read or write
// whose 16-bit coordinate sum overflows. Used where such a sum can leave the 16-bit range.
void stretchPixelByPixel(const Geometry& g)
{
    int p = 0;
    int q = 0;
    gdi::COLORREF c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    for (int i = 0; i < g.srcH; ++i) {
        const int top = p;
        p = spanEnd(g.dstH, g.srcH, i + 1);
        const int sh = p - top;
        for (int j = 0; j < g.srcW; ++j) {
            const int left = q;
            q = spanEnd(g.dstW, g.srcW, j + 1);
            const int sw = q - left;
            skipOnError([&] { c1 = gdi::GetPixel(g.srcDC, add16(g.xSrc, j), add16(g.ySrc, i)); });
            skipOnError([&] { c2 = gdi::GetPixel(g.srcDC, add16(add16(g.xSrc, j), 1), add16(g.ySrc, i)); });
            skipOnError([&] { c3 = gdi::GetPixel(g.srcDC, add16(g.xSrc, j), add16(add16(g.ySrc, i), 1)); });
            skipOnError([&] { c4 = gdi::GetPixel(g.srcDC, add16(add16(g.xSrc, j), 1), add16(add16(g.ySrc, i), 1)); });
            const Channels a1 = split(c1), a2 = split(c2), a3 = split(c3), a4 = split(c4);
            for (int k = 0; k < sh; ++k) {
                const Channels l {interpolate(a1.red, a3.red, sh, k), interpolate(a1.green, a3.green, sh, k),
                                  interpolate(a1.blue, a3.blue, sh, k)};
                const Channels r {interpolate(a2.red, a4.red, sh, k), interpolate(a2.green, a4.green, sh, k),
                                  interpolate(a2.blue, a4.blue, sh, k)};
                for (int x = 0; x < sw; ++x) {
                    const gdi::COLORREF colour
                        = compose(interpolate(l.red, r.red, sw, x), interpolate(l.green, r.green, sw, x),
                                  interpolate(l.blue, r.blue, sw, x));
                    skipOnError([&] {
                        gdi::SetPixel(g.dstDC, add16(add16(g.xDst, left), x), add16(add16(g.yDst, top), k), colour);
                    });
                }
            }
        }
        q = 0;
    }
}

// The destination's bitmap when the blends may be written straight into its pixels: a colour
// bitmap of its own (a monochrome one keeps the nearer of black and white, the stock one takes
// nothing) that is not the source's, whose pixels the stretch reads while it writes.
gdi::detail::Bitmap* directDestination(gdi::HDC srcDC, gdi::HDC dstDC)
{
    auto& table = gdi::detail::HandleTable::instance();
    const gdi::detail::Dc* dst = table.dc(dstDC);
    gdi::detail::Bitmap* bitmap = dst ? dst->bits : nullptr;
    if (!bitmap || bitmap->stock || bitmap->monochrome)
        return nullptr;
    const gdi::detail::Dc* src = table.dc(srcDC);
    return src && src->bits == bitmap ? nullptr : bitmap;
}

} // namespace

void SmoothStretch(gdi::HDC srcDC, std::int16_t xSrc, std::int16_t ySrc, std::int16_t srcW, std::int16_t srcH,
                   std::int16_t dstW, std::int16_t dstH, std::int16_t xDst, std::int16_t yDst, gdi::HDC dstDC,
                   detail::ComposerPaths paths)
{
    SubBusy = num::kTrue;
    if (srcDC == 0)
        return;
    if (srcW <= 0 || srcH <= 0)
        return; // no source row or column: nothing is read or written
    if (dstW <= 0 || dstH <= 0)
        return; // every span is empty: the reads would write nothing

    const Geometry g {srcDC, xSrc, ySrc, srcW, srcH, dstW, dstH, xDst, yDst, dstDC};
    // The furthest read is one pixel beyond the source rectangle, the furthest write the last
    // destination pixel; while both stay in 16 bits no read or write can fail.
    const bool sumsFit
        = xSrc + srcW <= 32767 && ySrc + srcH <= 32767 && xDst + dstW - 1 <= 32767 && yDst + dstH - 1 <= 32767;
    gdi::detail::Bitmap* direct = sumsFit && !paths.reference ? directDestination(srcDC, dstDC) : nullptr;
    if (!direct) {
        stretchPixelByPixel(g);
        return;
    }
    // Reads outside the source bitmap (or from a context without one) give the invalid colour, as
    // GetPixel does.
    detail::PixelRect source;
    if (const gdi::detail::Dc* src = gdi::detail::HandleTable::instance().dc(srcDC); src && src->bits)
        source = {src->bits->readablePixels(), src->bits->width, src->bits->height, src->bits->stride};
    const detail::WritablePixelRect destination {direct->writablePixels(), direct->width, direct->height,
                                                 direct->stride};
    detail::smoothStretchPixels(source, xSrc, ySrc, srcW, srcH, dstW, dstH, xDst, yDst, destination, paths.kernel);
}

} // namespace vt::basGeneral
