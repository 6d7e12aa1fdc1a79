#pragma once

#include "skin/ComposerPaths.h"
#include "skin/PixelRect.h"
#include "skin/SmoothRowKernels.h"

#include <cstdint>
#include <vector>

namespace vt::basGeneral::detail {

// One smooth stretch, drawn one destination row at a time: the fast path of SmoothStretch, the same
// pixels as SmoothStretch draws, for geometry whose 16-bit coordinate sums all fit. The composer
// draws each smooth slice with one; smoothStretchPixels draws a whole stretch with one.
//
// A slice at its own size inside the picture is a copy of the picture's pixels. Otherwise the
// slice's source rows are read once per block row, each source column's edge is blended down once
// per destination row (a block's right edge is its right neighbour's left edge, the same blend),
// and a row whose edges all come out as they did for the row above is not drawn again.
class SmoothSpansByRow {
public:
    // Prepares the slice for a destination of clipW x clipH pixels, blended with `kernel`; false
    // when it draws nothing there.
    bool prepare(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH, int xDst, int yDst,
                 int clipW, int clipH, BlendKernel kernel);

    // The destination rows [top, bottom) and columns [left, right) the slice draws.
    int top() const { return m_y0; }
    int bottom() const { return m_y1; }
    int left() const { return m_x0; }
    int right() const { return m_x1; }

    // Draws the slice's columns of destination row y into `row` (indexed by destination column).
    // Rows must come one after another from top(). With `keepSame`, a row whose pixels would be
    // those drawn for the row above is left as it is, and false is returned.
    bool drawRow(int y, std::uint32_t* row, bool keepSame);

private:
    void readBlockRow();

    PixelRect m_src;
    bool m_avx2 = false;
    int m_xSrc = 0, m_ySrc = 0, m_srcH = 0, m_dstH = 0, m_yDst = 0;
    int m_x0 = 0, m_x1 = 0, m_y0 = 0, m_y1 = 0;
    bool m_copy = false;  // the slice is at its own size, inside the picture
    int m_copyColumn = 0; // then: the source column of its first visible column, from xSrc
    int m_blockRow = -1;  // the block row read, its first destination row and its end
    int m_rowTop = 0;
    int m_rowEnd = 0;
    std::vector<SmoothBlock> m_blocks;
    std::vector<int> m_edgeColumns; // the source column of each edge read, from xSrc
    std::vector<SmoothEdge> m_edges;
    std::vector<SmoothQuad> m_blended;  // each edge at the current row, rounded
    std::vector<SmoothQuad> m_previous; // the same for the row drawn before
    bool m_havePrevious = false;
};

} // namespace vt::basGeneral::detail
