#include "skin/SmoothStretch.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/gdi/HandleTable.h"
#include "skin/BusyGate.h"

#include <algorithm>
#include <vector>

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

// Every statement as the routine states it, through GetPixel and SetPixel, skipping a statement
// whose 16-bit coordinate sum overflows. Used where such a sum can leave the 16-bit range.
void stretchStatementByStatement(const Geometry& g)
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
            skipOnError([&] {
                c4 = gdi::GetPixel(g.srcDC, add16(add16(g.xSrc, j), 1), add16(add16(g.ySrc, i), 1));
            });
            const Channels a1 = split(c1), a2 = split(c2), a3 = split(c3), a4 = split(c4);
            for (int k = 0; k < sh; ++k) {
                const Channels l { interpolate(a1.red, a3.red, sh, k), interpolate(a1.green, a3.green, sh, k),
                                   interpolate(a1.blue, a3.blue, sh, k) };
                const Channels r { interpolate(a2.red, a4.red, sh, k), interpolate(a2.green, a4.green, sh, k),
                                   interpolate(a2.blue, a4.blue, sh, k) };
                for (int x = 0; x < sw; ++x) {
                    const gdi::COLORREF colour = compose(interpolate(l.red, r.red, sw, x),
                                                         interpolate(l.green, r.green, sw, x),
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

// One channel of a block row: its value at the left edge and its step per column.
struct Ramp {
    int start;
    double step;
};

inline Ramp ramp(int from, int to, int span)
{
    return {from, static_cast<double>(to - from) / span};
}

// The same pixels, for geometry whose coordinate sums all stay in 16 bits. The contexts are
// resolved once; the span ends are computed once per call; per block the vertical steps, and per
// block row the horizontal steps, are worked out before the columns are written. Reads and writes
// keep the order of the statement-by-statement form (a block's four reads, then its pixels), so
// even a source and destination in the same bitmap give the same result.
void stretchResolved(const Geometry& g)
{
    gdi::detail::PixelSurface src(g.srcDC);
    gdi::detail::PixelSurface dst(g.dstDC);
    if (!dst)
        return;   // nothing can be written

    std::vector<int> columnEnds(static_cast<std::size_t>(g.srcW));
    for (int j = 0; j < g.srcW; ++j)
        columnEnds[static_cast<std::size_t>(j)] = spanEnd(g.dstW, g.srcW, j + 1);

    int p = 0;
    for (int i = 0; i < g.srcH; ++i) {
        const int top = p;
        p = spanEnd(g.dstH, g.srcH, i + 1);
        const int sh = p - top;
        if (sh <= 0)
            continue;   // the row's reads write nothing
        const int ys = g.ySrc + i;
        const int yd = g.yDst + top;
        int left = 0;
        for (int j = 0; j < g.srcW; ++j) {
            const int right = columnEnds[static_cast<std::size_t>(j)];
            const int sw = right - left;
            if (sw <= 0) {
                left = right;
                continue;
            }
            const int xs = g.xSrc + j;
            const Channels a1 = split(src.get(xs, ys));
            const Channels a2 = split(src.get(xs + 1, ys));
            const Channels a3 = split(src.get(xs, ys + 1));
            const Channels a4 = split(src.get(xs + 1, ys + 1));
            const int xd = g.xDst + left;

            if (sw == 1 && sh == 1) {   // a copied pixel: the block is its own top-left corner
                dst.set(xd, yd, compose(a1.red, a1.green, a1.blue));
                left = right;
                continue;
            }
            // Vertical steps of the block's left and right edges, per channel.
            const double dlr = static_cast<double>(a3.red - a1.red) / sh;
            const double dlg = static_cast<double>(a3.green - a1.green) / sh;
            const double dlb = static_cast<double>(a3.blue - a1.blue) / sh;
            const double drr = static_cast<double>(a4.red - a2.red) / sh;
            const double drg = static_cast<double>(a4.green - a2.green) / sh;
            const double drb = static_cast<double>(a4.blue - a2.blue) / sh;
            for (int k = 0; k < sh; ++k) {
                const Ramp red = ramp(roundEven(a1.red + dlr * k), roundEven(a2.red + drr * k), sw);
                const Ramp green = ramp(roundEven(a1.green + dlg * k), roundEven(a2.green + drg * k), sw);
                const Ramp blue = ramp(roundEven(a1.blue + dlb * k), roundEven(a2.blue + drb * k), sw);
                const int y = yd + k;
                if (red.step == 0.0 && green.step == 0.0 && blue.step == 0.0) {
                    const gdi::COLORREF flat = compose(red.start, green.start, blue.start);
                    for (int x = 0; x < sw; ++x)
                        dst.set(xd + x, y, flat);
                    continue;
                }
                for (int x = 0; x < sw; ++x)
                    dst.set(xd + x, y,
                            compose(roundEven(red.start + red.step * x), roundEven(green.start + green.step * x),
                                    roundEven(blue.start + blue.step * x)));
            }
            left = right;
        }
    }
}

} // namespace

void SmoothStretch(gdi::HDC srcDC, std::int16_t xSrc, std::int16_t ySrc, std::int16_t srcW, std::int16_t srcH,
                   std::int16_t dstW, std::int16_t dstH, std::int16_t xDst, std::int16_t yDst, gdi::HDC dstDC)
{
    SubBusy = num::kTrue;
    if (srcDC == 0)
        return;
    if (srcW <= 0 || srcH <= 0)
        return;   // no source row or column: nothing is read or written
    if (dstW <= 0 || dstH <= 0)
        return;   // every span is empty: the reads would write nothing

    const Geometry g {srcDC, xSrc, ySrc, srcW, srcH, dstW, dstH, xDst, yDst, dstDC};
    // The furthest read is one pixel beyond the source rectangle, the furthest write the last
    // destination pixel; while both stay in 16 bits no statement can fail.
    const bool sumsFit = xSrc + srcW <= 32767 && ySrc + srcH <= 32767 && xDst + dstW - 1 <= 32767
                         && yDst + dstH - 1 <= 32767;
    if (sumsFit)
        stretchResolved(g);
    else
        stretchStatementByStatement(g);
}

} // namespace vt::basGeneral
