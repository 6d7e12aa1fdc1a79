#include "skin/DirectCompose.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/gdi/HandleTable.h"
#include "skin/BusyGate.h"
#include "skin/KeyedRows.h"
#include "skin/PartBlitter.h"
#include "skin/PixelRect.h"
#include "skin/SkinLayout.h"
#include "skin/SmoothSpans.h"
#include "skin/SmoothSpansByRow.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace vt::basGeneral::detail {

namespace {

using gdi::detail::Bitmap;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
// The contexts and bitmaps the slice path makes during a call: the picture's context, the working
// context and bitmap, and the screen's context.
constexpr std::size_t kSliceObjects = 4;

PixelRect readView(Bitmap& b)
{
    const std::uint32_t* pixels = b.readablePixels();
    return {pixels, b.width, b.height, b.stride};
}

WritablePixelRect writeView(Bitmap& b)
{
    std::uint32_t* pixels = b.writablePixels();
    return {pixels, b.width, b.height, b.stride};
}

bool fits16(long long v)
{
    return v >= -32768 && v <= 32767;
}

// What BlitPart hands SmoothStretch, and everything SmoothStretch adds to it, stays within 16 bits,
// so that no step of the stretch could fail.
bool smoothSliceFits(const SliceRect& s)
{
    const std::int32_t values[]
        = {s.dest.x, s.dest.y, s.dest.width, s.dest.height, s.src.x, s.src.y, s.src.width, s.src.height};
    if (!std::all_of(std::begin(values), std::end(values), [](std::int32_t v) { return fits16(v); }))
        return false;
    return s.src.x + s.src.width <= 32767 && s.src.y + s.src.height <= 32767 && s.dest.x + s.dest.width - 1 <= 32767
        && s.dest.y + s.dest.height - 1 <= 32767;
}

// A slice as TransparentBlt draws it: the destination columns [x0, x1) and rows [y0, y1) it
// reaches within the composed area, and where each one's source column and row are listed.
struct PlainSlice {
    int x0, x1, y0, y1;
    std::size_t columns; // first entry of the slice in the column table
    std::size_t rows;    // first entry in the row table
    bool sameWidth;      // not stretched across: its columns are its source's, one after another
};

// What the plain tables are worked out from.
struct PlainGeometry {
    std::array<SliceRect, 9> slices;
    int pictureW, pictureH, width, height;

    bool operator==(const PlainGeometry& o) const
    {
        return slices == o.slices && pictureW == o.pictureW && pictureH == o.pictureH && width == o.width
            && height == o.height;
    }
};

// Every table a call needs, kept from call to call so that a small composition allocates nothing.
// The skin engine runs on the GUI thread only.
struct Scratch {
    std::vector<int> columnTable;
    std::vector<int> rowTable;
    std::vector<PlainSlice> slices;
    std::vector<int> bandEdges;
    std::vector<int> columnEdges;
    std::vector<int> covering;      // slices over the current band, in drawing order
    std::vector<int> segmentEdges;  // per segment of the band: [start, end) and its slices
    std::vector<int> segmentSlices; // covering slices of each segment, the last drawn first
    std::vector<std::size_t> segmentFirst;
    std::vector<int> sourceRows;                // the source row of each covering slice for the row built
    std::optional<PlainGeometry> plainGeometry; // what the slices and their tables were made for
    std::vector<std::uint32_t> row;
    std::array<SmoothSpansByRow, 9> smooth;
    std::vector<int> drawing;       // the smooth slices that draw anything
    std::vector<int> coveringAbove; // the smooth slices over the row above
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

// Adds the slice that TransparentBlt(work, s, picture, key) would draw into the composed area of
// width x height, with its nearest-neighbour tables; false when it draws nothing there.
bool addPlainSlice(const SliceRect& s, const PixelRect& picture, int width, int height, Scratch& t)
{
    if (s.dest.width <= 0 || s.dest.height <= 0 || s.src.width <= 0 || s.src.height <= 0)
        return false;
    if (s.src.x < 0 || s.src.y < 0 || static_cast<long long>(s.src.x) + s.src.width > picture.width
        || static_cast<long long>(s.src.y) + s.src.height > picture.height)
        return false;
    const auto clip = [](std::int32_t origin, std::int32_t extent, int limit, long long& from, long long& to) {
        from = std::clamp<long long>(-static_cast<long long>(origin), 0, extent);
        to = std::clamp<long long>(static_cast<long long>(limit) - origin, 0, extent);
        return from < to;
    };
    long long dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;
    if (!clip(s.dest.x, s.dest.width, width, dx0, dx1) || !clip(s.dest.y, s.dest.height, height, dy0, dy1))
        return false;
    PlainSlice p {static_cast<int>(s.dest.x + dx0),
                  static_cast<int>(s.dest.x + dx1),
                  static_cast<int>(s.dest.y + dy0),
                  static_cast<int>(s.dest.y + dy1),
                  t.columnTable.size(),
                  t.rowTable.size(),
                  s.src.width == s.dest.width};
    // Destination d of a span takes source floor((2d + 1) * wSrc / (2 * wDest)), stepped along
    // without a division per entry.
    const auto fill = [](std::vector<int>& table, long long from, long long to, std::int32_t origin,
                         std::int32_t sourceSize, std::int32_t destSize) {
        const long long den = 2LL * destSize;
        const long long numerator = (2 * from + 1) * sourceSize;
        long long quotient = numerator / den;
        long long remainder = numerator % den;
        const long long wholeStep = 2LL * sourceSize / den;
        const long long partStep = 2LL * sourceSize % den;
        const std::size_t at = table.size();
        table.resize(at + static_cast<std::size_t>(to - from));
        int* out = table.data() + at;
        for (long long d = from; d < to; ++d) {
            *out++ = origin + static_cast<int>(quotient);
            quotient += wholeStep;
            remainder += partStep;
            if (remainder >= den) {
                remainder -= den;
                ++quotient;
            }
        }
    };
    fill(t.columnTable, dx0, dx1, s.src.x, s.src.width, s.dest.width);
    fill(t.rowTable, dy0, dy1, s.src.y, s.src.height, s.dest.height);
    t.slices.push_back(p);
    return true;
}

// Plain composition in one pass over the target. The slices' edges cut the area into bands of rows
// and each band into segments of columns; a segment's pixel is the last-drawn covering slice's
// source pixel that is not the key colour, else the prepared colour, and it reaches the target
// unless it is the key colour. A row is worked out once and copied to every following row of its
// band that reads the same source rows.
void composePlain(const std::array<SliceRect, 9>& slices, const PixelRect& picture, const WritablePixelRect& target,
                  int width, int height, std::uint32_t key, std::uint32_t prepared, BlendKernel kernel)
{
    Scratch& t = scratch();
    // The tables depend on the geometry alone: a preview or a button drawn again at the same size
    // from a picture of the same size reuses them.
    const PlainGeometry geometry {slices, picture.width, picture.height, width, height};
    if (!t.plainGeometry || !(*t.plainGeometry == geometry)) {
        t.plainGeometry.reset();
        t.columnTable.clear();
        t.rowTable.clear();
        t.slices.clear();
        for (const SliceRect& s : slices)
            addPlainSlice(s, picture, width, height, t);
        t.plainGeometry = geometry;
    }

    const std::uint32_t background = gdi::detail::matches(prepared, key) ? kKeep : prepared;
    t.row.resize(static_cast<std::size_t>(width));
    std::uint32_t* const row = t.row.data();

    t.bandEdges.assign({0, height});
    for (const PlainSlice& p : t.slices) {
        t.bandEdges.push_back(p.y0);
        t.bandEdges.push_back(p.y1);
    }
    std::sort(t.bandEdges.begin(), t.bandEdges.end());
    t.bandEdges.erase(std::unique(t.bandEdges.begin(), t.bandEdges.end()), t.bandEdges.end());

    for (std::size_t b = 0; b + 1 < t.bandEdges.size(); ++b) {
        const int ya = t.bandEdges[b];
        const int yb = t.bandEdges[b + 1];
        t.covering.clear();
        for (std::size_t n = 0; n < t.slices.size(); ++n)
            if (t.slices[n].y0 <= ya && yb <= t.slices[n].y1)
                t.covering.push_back(static_cast<int>(n));

        t.columnEdges.assign({0, width});
        for (const int n : t.covering) {
            t.columnEdges.push_back(t.slices[static_cast<std::size_t>(n)].x0);
            t.columnEdges.push_back(t.slices[static_cast<std::size_t>(n)].x1);
        }
        std::sort(t.columnEdges.begin(), t.columnEdges.end());
        t.columnEdges.erase(std::unique(t.columnEdges.begin(), t.columnEdges.end()), t.columnEdges.end());
        t.segmentSlices.clear();
        t.segmentFirst.clear();
        for (std::size_t g = 0; g + 1 < t.columnEdges.size(); ++g) {
            t.segmentFirst.push_back(t.segmentSlices.size());
            for (auto it = t.covering.rbegin(); it != t.covering.rend(); ++it) {
                const PlainSlice& p = t.slices[static_cast<std::size_t>(*it)];
                if (p.x0 <= t.columnEdges[g] && t.columnEdges[g + 1] <= p.x1)
                    t.segmentSlices.push_back(*it);
            }
        }
        t.segmentFirst.push_back(t.segmentSlices.size());

        bool built = false;
        for (int y = ya; y < yb; ++y) {
            // The source row each covering slice reads for this row; the row is built again only
            // when one of them changes.
            bool same = built;
            for (std::size_t c = 0; c < t.covering.size(); ++c) {
                const PlainSlice& p = t.slices[static_cast<std::size_t>(t.covering[c])];
                const int sourceRow = t.rowTable[p.rows + static_cast<std::size_t>(y - p.y0)];
                if (c >= t.sourceRows.size())
                    t.sourceRows.push_back(sourceRow), same = false;
                else if (t.sourceRows[c] != sourceRow)
                    t.sourceRows[c] = sourceRow, same = false;
            }
            // Without pixels to leave as they are, the row is built on the target itself.
            std::uint32_t* out = target.row(y);
            std::uint32_t* const build = background == kKeep ? row : out;
            if (!same) {
                for (std::size_t g = 0; g + 1 < t.columnEdges.size(); ++g) {
                    const int xa = t.columnEdges[g];
                    const int xb = t.columnEdges[g + 1];
                    const std::size_t first = t.segmentFirst[g];
                    const std::size_t count = t.segmentFirst[g + 1] - first;
                    if (count == 0) {
                        std::fill(build + xa, build + xb, background);
                        continue;
                    }
                    // The slices of the segment, last drawn first; their source rows and columns.
                    const auto sliceAt = [&](std::size_t n) -> const PlainSlice& {
                        return t.slices[static_cast<std::size_t>(t.segmentSlices[first + n])];
                    };
                    const auto sourceRowOf = [&](const PlainSlice& p) {
                        return picture.row(t.rowTable[p.rows + static_cast<std::size_t>(y - p.y0)]);
                    };
                    if (count == 1) {
                        const PlainSlice& p = sliceAt(0);
                        const std::uint32_t* source = sourceRowOf(p);
                        const int* columns = t.columnTable.data() + p.columns + (xa - p.x0);
                        if (p.sameWidth) {
                            // Following segments that go on along the same source row, each drawn
                            // by one unstretched slice, are copied in the same call.
                            const std::uint32_t* from = source + *columns;
                            int end = xb;
                            while (g + 2 < t.columnEdges.size() && t.segmentFirst[g + 2] - t.segmentFirst[g + 1] == 1) {
                                const PlainSlice& next
                                    = t.slices[static_cast<std::size_t>(t.segmentSlices[t.segmentFirst[g + 1]])];
                                const auto column = static_cast<std::size_t>(end - next.x0);
                                if (!next.sameWidth
                                    || sourceRowOf(next) + t.columnTable[next.columns + column] != from + (end - xa))
                                    break;
                                ++g;
                                end = t.columnEdges[g + 1];
                            }
                            mapKeyed(from, build + xa, end - xa, key, background, kernel);
                            continue;
                        }
                        for (int x = xa; x < xb; ++x) {
                            const std::uint32_t raw = source[*columns++];
                            build[x] = (raw & 0xFFFFFFu) == key ? background : (raw | kAlpha);
                        }
                        continue;
                    }
                    for (int x = xa; x < xb; ++x) {
                        std::uint32_t v = background;
                        for (std::size_t n = 0; n < count; ++n) {
                            const PlainSlice& p = sliceAt(n);
                            const std::uint32_t raw
                                = sourceRowOf(p)[t.columnTable[p.columns + static_cast<std::size_t>(x - p.x0)]];
                            if ((raw & 0xFFFFFFu) != key) {
                                v = raw | kAlpha;
                                break;
                            }
                        }
                        build[x] = v;
                    }
                }
                built = true;
            }
            if (background == kKeep)
                copyKeeping(row, out, width);
            else if (same)
                std::memcpy(out, target.row(y - 1), static_cast<std::size_t>(width) * sizeof *out);
        }
        t.sourceRows.clear();
    }
}

// Whether the slices' columns overlap nowhere, so that each slice's pixels in a row stay as it
// drew them until it draws again.
bool columnsApart(const std::vector<int>& slices, const std::array<SmoothSpansByRow, 9>& smooth)
{
    for (std::size_t a = 0; a < slices.size(); ++a)
        for (std::size_t b = a + 1; b < slices.size(); ++b) {
            const SmoothSpansByRow& p = smooth[static_cast<std::size_t>(slices[a])];
            const SmoothSpansByRow& q = smooth[static_cast<std::size_t>(slices[b])];
            if (p.left() < q.right() && q.left() < p.right())
                return false;
        }
    return true;
}

// Whether the slices' columns together are the whole row [0, width).
bool coverWholeRow(const std::vector<int>& slices, const std::array<SmoothSpansByRow, 9>& smooth, int width)
{
    int reached = 0;
    bool grew = true;
    while (grew && reached < width) {
        grew = false;
        for (const int n : slices) {
            const SmoothSpansByRow& s = smooth[static_cast<std::size_t>(n)];
            if (s.left() <= reached && reached < s.right()) {
                reached = s.right();
                grew = true;
            }
        }
    }
    return reached >= width;
}

// Smooth composition, one target row at a time: the row starts as the working bitmap would be
// prepared, the slices covering it draw their pixels in drawing order, and the row is copied onto
// the target without the key colour. While the same slices cover the rows and none overlaps
// another, a slice whose row would come out as the one above is not drawn again.
void composeSmooth(const std::array<SliceRect, 9>& slices, const PixelRect& picture, const WritablePixelRect& target,
                   int width, int height, std::uint32_t key, std::uint32_t prepared, BlendKernel kernel)
{
    Scratch& t = scratch();
    std::vector<int>& active = t.drawing;
    active.clear();
    for (std::size_t n = 0; n < slices.size(); ++n) {
        const SliceRect& s = slices[n];
        if (t.smooth[n].prepare(picture, s.src.x, s.src.y, s.src.width, s.src.height, s.dest.width, s.dest.height,
                                s.dest.x, s.dest.y, width, height, kernel))
            active.push_back(static_cast<int>(n));
    }
    t.row.resize(static_cast<std::size_t>(width));
    std::uint32_t* const row = t.row.data();
    std::vector<int>& covering = t.covering;
    std::vector<int>& above = t.coveringAbove;
    above.clear();
    bool apart = false;
    bool whole = false;
    for (int y = 0; y < height; ++y) {
        covering.clear();
        for (const int n : active)
            if (t.smooth[static_cast<std::size_t>(n)].top() <= y && y < t.smooth[static_cast<std::size_t>(n)].bottom())
                covering.push_back(n);
        const bool sameSlices = y > 0 && covering == above;
        if (!sameSlices) {
            apart = columnsApart(covering, t.smooth);
            whole = coverWholeRow(covering, t.smooth, width);
        }
        const bool keepSame = sameSlices && apart;
        if (!keepSame && !whole)
            std::fill(row, row + width, prepared);
        for (const int n : covering)
            t.smooth[static_cast<std::size_t>(n)].drawRow(y, row, keepSame);
        copyWithoutKey(row, target.row(y), width, key, kernel);
        above.swap(covering);
    }
}

} // namespace

bool composeDirectly(const PicturePtr& picture, gdi::HDC targetDC, std::int32_t& marginX, std::int32_t& marginY,
                     std::int32_t& width, std::int32_t& height, std::int16_t smooth, gdi::COLORREF backColour,
                     ScreenScale scale, BlendKernel kernel)
{
    auto& table = gdi::detail::HandleTable::instance();
    if (picture->type() != Picture::TypeBitmap)
        return false;
    Bitmap* source = table.bitmap(picture->handle());
    if (!source || source->stock || source->monochrome || source->selectedInto != 0)
        return false;
    const gdi::detail::Dc* targetContext = table.dc(targetDC);
    Bitmap* target = targetContext ? targetContext->bits : nullptr;
    if (!target || target->stock || target->monochrome || target == source)
        return false;
    if (!table.hasRoomFor(kSliceObjects))
        return false;
    const int tx = scale.twipsX;
    const int ty = scale.twipsY;
    if (width < 1 || tx <= 0 || ty <= 0)
        return false;

    // Everything the call decides, worked out on copies first: any failure leaves the rest to the
    // reference path, which meets it at the same step. The width is 1 or more here, so the size
    // settles as the caller gave it.
    std::int32_t skinW = width;
    std::int32_t skinH = height;
    std::int32_t mx = marginX;
    std::int32_t my = marginY;
    SkinLayout layout;
    try {
        const std::int32_t pw = num::hiMetricToTwips(picture->width());
        const std::int32_t ph = num::hiMetricToTwips(picture->height());
        resolveSkin(skinW, skinH, mx, my, pw, ph, tx, ty);
        layout = layoutSkin(skinW, skinH, mx, my, pw, ph, tx, ty);
    } catch (const RuntimeError&) {
        return false;
    }
    // The working bitmap would be px(width) x py(height), the size of the final copy.
    if (layout.outW < 1 || layout.outH < 1
        || static_cast<long long>(layout.outW) * layout.outH > gdi::detail::kMaxBitmapPixels)
        return false;
    const bool smoothed = smooth == num::kTrue;
    if (smoothed && !std::all_of(layout.slices.begin(), layout.slices.end(), smoothSliceFits))
        return false;

    marginX = mx;
    marginY = my;
    const PixelRect pictureView = readView(*source);
    const gdi::COLORREF keyColour = keyColourFor(gdi::detail::fromRgb32(pictureView.row(0)[0]));

    // The working bitmap starts black; the fill from (1, 1) makes it white unless the back colour
    // is black or the bitmap is one pixel wide or high.
    const std::uint32_t prepared = backColour == 0 || layout.outW < 2 || layout.outH < 2 ? kBlack : kWhite;
    const std::uint32_t key = gdi::detail::matchKey(keyColour);
    const WritablePixelRect targetView = writeView(*target);
    // Only the part of the composed area that lies on the target can show.
    const int w = std::min(layout.outW, targetView.width);
    const int h = std::min(layout.outH, targetView.height);
    if (smoothed) {
        SubBusy = num::kTrue;
        composeSmooth(layout.slices, pictureView, targetView, w, h, key, prepared, kernel);
    } else {
        composePlain(layout.slices, pictureView, targetView, w, h, key, prepared, kernel);
    }
    return true;
}

} // namespace vt::basGeneral::detail
