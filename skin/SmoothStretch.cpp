#include "skin/SmoothStretch.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/gdi/HandleTable.h"
#include "skin/BusyGate.h"

#include <algorithm>
#include <array>
#include <cstring>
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

// The same rounding, read from the bits of the shifted value: its low 32 bits hold the rounded
// whole number, which saves the subtraction and the conversion in the innermost loop.
inline int roundEvenBits(double v)
{
    constexpr double kShift = 6755399441055744.0;
    const double shifted = v + kShift;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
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

// The quotients d / span of one span length for the channel differences d = -256..256 that
// blending between -1 and 255 can meet, each worked out on first use and then looked up: the
// same double the division gives, without a division per block row.
class StepTable {
public:
    int span() const { return m_span; }
    void prepare(int span)
    {
        m_span = span;
        m_steps.fill(kUnknown);
    }
    double operator()(int difference)
    {
        const auto index = static_cast<unsigned>(difference + 256);
        if (index >= m_steps.size())
            return static_cast<double>(difference) / m_span;
        double& step = m_steps[index];
        if (step == kUnknown)
            step = static_cast<double>(difference) / m_span;
        return step;
    }

private:
    static constexpr double kUnknown = 1e300;   // no quotient of this table comes near it
    int m_span = 0;
    std::array<double, 513> m_steps {};
};

// A table per span length in use. The span ends of one call differ by the floor or the ceiling of
// the scale, so a call meets only a few column widths and row heights.
class StepTables {
public:
    StepTable& forSpan(int span)
    {
        for (StepTable& t : m_tables)
            if (t.span() == span)
                return t;
        StepTable& t = m_tables[m_next];
        m_next = (m_next + 1) % m_tables.size();
        t.prepare(span);
        return t;
    }

private:
    std::array<StepTable, 6> m_tables {};
    std::size_t m_next = 0;
};

// The same pixels, for geometry whose coordinate sums all stay in 16 bits. The contexts are
// resolved once, the span ends are computed once per call and the quotients of the blends are
// looked up; per block the vertical steps, and per block row the horizontal ones, are settled
// before the columns are written. Reads and writes keep the order of the statement-by-statement
// form (a block's four reads, then its pixels), so even a source and destination in one bitmap
// give the same result.
void stretchResolved(const Geometry& g)
{
    gdi::detail::PixelSurface src(g.srcDC);
    gdi::detail::PixelSurface dst(g.dstDC);
    if (!dst)
        return;   // nothing can be written

    std::vector<int> columnEnds(static_cast<std::size_t>(g.srcW));
    for (int j = 0; j < g.srcW; ++j)
        columnEnds[static_cast<std::size_t>(j)] = spanEnd(g.dstW, g.srcW, j + 1);
    StepTables tables;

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
            left = right;

            if (sw == 1 && sh == 1) {   // a copied pixel: the block is its own top-left corner
                dst.set(xd, yd, compose(a1.red, a1.green, a1.blue));
                continue;
            }
            // Vertical steps of the block's left and right edges, per channel.
            StepTable& down = tables.forSpan(sh);
            const double dlr = down(a3.red - a1.red);
            const double dlg = down(a3.green - a1.green);
            const double dlb = down(a3.blue - a1.blue);
            const double drr = down(a4.red - a2.red);
            const double drg = down(a4.green - a2.green);
            const double drb = down(a4.blue - a2.blue);
            StepTable& across = tables.forSpan(sw);
            for (int k = 0; k < sh; ++k) {
                const double fk = k;
                const int lr = roundEvenBits(a1.red + dlr * fk), rr = roundEvenBits(a2.red + drr * fk);
                const int lg = roundEvenBits(a1.green + dlg * fk), rg = roundEvenBits(a2.green + drg * fk);
                const int lb = roundEvenBits(a1.blue + dlb * fk), rb = roundEvenBits(a2.blue + drb * fk);
                const int y = yd + k;
                if (lr == rr && lg == rg && lb == rb) {
                    const gdi::COLORREF flat = compose(lr, lg, lb);
                    for (int x = 0; x < sw; ++x)
                        dst.set(xd + x, y, flat);
                    continue;
                }
                const double sr = across(rr - lr), sg = across(rg - lg), sb = across(rb - lb);
                const double r0 = lr, g0 = lg, b0 = lb;
                for (int x = 0; x < sw; ++x) {
                    const double fx = x;
                    dst.set(xd + x, y,
                            compose(roundEvenBits(r0 + sr * fx), roundEvenBits(g0 + sg * fx),
                                    roundEvenBits(b0 + sb * fx)));
                }
            }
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
