#pragma once

#include "skin/PixelRect.h"

#include <cstdint>
#include <vector>

namespace vt::basGeneral::detail {

// One slice of a smooth composition, drawn one destination row at a time: the same pixels as
// smoothStretchPixels draws for that row, for geometry whose 16-bit coordinate sums all fit.
//
// A slice at its own size inside the picture is a copy of the picture's pixels. Otherwise the
// slice's source rows are read once per block row, each source column's edge is blended down once
// per destination row (a block's right edge is its right neighbour's left edge, the same blend),
// and a row whose edges all come out as they did for the row above is not drawn again.
class SmoothSpansByRow {
public:
    // Prepares the slice for a destination of clipW x clipH pixels; false when it draws nothing there.
    bool prepare(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH, int xDst, int yDst,
                 int clipW, int clipH);

    // The destination rows [top, bottom) and columns [left, right) the slice draws.
    int top() const { return m_y0; }
    int bottom() const { return m_y1; }
    int left() const { return m_x0; }
    int right() const { return m_x1; }

    // Draws the slice's columns of destination row y into `row` (indexed by destination column).
    // Rows must come one after another from top(). With `keepSame`, a row whose pixels would be
    // those drawn for the row above is left as it is, and false is returned.
    bool drawRow(int y, std::uint32_t* row, bool keepSame);

    // One source column's edge: its channels (blue, green, red, 0) at the top of the block row and
    // their step per destination row (kept for block rows more than one destination row high).
    struct alignas(32) Edge {
        double top[4];
        double step[4];
    };
    struct alignas(32) Quad {
        double v[4];
    };
    // One visible block of a block row: the destination column of its first pixel, its width, and
    // which of its columns lie on the destination.
    struct Block {
        int column; // its source column from xSrc while prepared, then the index of its left edge
        int x;
        int width;
        int first;
        int last;
    };

private:
    void readBlockRow();

    PixelRect m_src;
    int m_xSrc = 0, m_ySrc = 0, m_srcH = 0, m_dstH = 0, m_yDst = 0;
    int m_x0 = 0, m_x1 = 0, m_y0 = 0, m_y1 = 0;
    bool m_copy = false;  // the slice is at its own size, inside the picture
    int m_copyColumn = 0; // then: the source column of its first visible column, from xSrc
    int m_blockRow = -1;  // the block row read, its first destination row and its end
    int m_rowTop = 0;
    int m_rowEnd = 0;
    std::vector<Block> m_blocks;
    std::vector<int> m_edgeColumns; // the source column of each edge read, from xSrc
    std::vector<Edge> m_edges;
    std::vector<Quad> m_blended;  // each edge at the current row, rounded
    std::vector<Quad> m_previous; // the same for the row drawn before
    bool m_havePrevious = false;
};

} // namespace vt::basGeneral::detail
