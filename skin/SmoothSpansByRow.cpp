#include "skin/SmoothSpansByRow.h"

#include "platform/Numbers.h"
#include "skin/SmoothSpans.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace vt::basGeneral::detail {

namespace {

// The end of span `index` (1-based) when `sourceSize` cells cover `destSize` destination cells.
inline int spanEndOf(int destSize, int sourceSize, int index)
{
    return num::toInt16(static_cast<double>(destSize) / sourceSize * index);
}

// A row of the picture at its own size: each pixel with its alpha set.
void copyOpaque(const std::uint32_t* from, std::uint32_t* to, int count)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kOpaque));
    int x = 0;
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), alpha));
    for (; x < count; ++x)
        to[x] = from[x] | kOpaque;
}

} // namespace

bool SmoothSpansByRow::prepare(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH,
                               int xDst, int yDst, int clipW, int clipH, BlendKernel kernel)
{
    m_blocks.clear();
    m_blockRow = -1;
    m_rowTop = 0;
    m_rowEnd = 0;
    m_havePrevious = false;
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return false;
    m_src = src;
    m_avx2 = blendsUseAvx2(kernel);
    m_xSrc = xSrc;
    m_ySrc = ySrc;
    m_srcH = srcH;
    m_dstH = dstH;
    m_yDst = yDst;

    // The block rows tile the rows [0, rowsEnd) below yDst, the blocks the columns [0, columnsEnd).
    const int rowsEnd = spanEndOf(dstH, srcH, srcH);
    m_y0 = std::max(0, yDst);
    m_y1 = static_cast<int>(std::min<long long>(clipH, static_cast<long long>(yDst) + rowsEnd));
    if (m_y0 >= m_y1)
        return false;

    // At its own size every block is one pixel, its block row's top left: the picture's pixel.
    m_copy = srcW == dstW && srcH == dstH && src.pixels && xSrc >= 0 && ySrc >= 0
        && static_cast<long long>(xSrc) + srcW <= src.width && static_cast<long long>(ySrc) + srcH <= src.height;
    if (m_copy) {
        m_x0 = std::max(0, xDst);
        m_x1 = static_cast<int>(std::min<long long>(clipW, static_cast<long long>(xDst) + dstW));
        m_copyColumn = m_x0 - xDst;
        return m_x0 < m_x1;
    }

    int left = 0;
    for (int j = 0; j < srcW; ++j) {
        const int right = spanEndOf(dstW, srcW, j + 1);
        const int width = right - left;
        const int x = xDst + left;
        left = right;
        if (width <= 0)
            continue;
        const int first = std::max(0, -x);
        const int last = std::min(width, clipW - x);
        if (first >= last)
            continue;
        m_blocks.push_back({j, x, width, first, last});
    }
    if (m_blocks.empty())
        return false;
    m_x0 = m_blocks.front().x + m_blocks.front().first;
    m_x1 = m_blocks.back().x + m_blocks.back().last;

    // The edges read: each visible block's left one and, for a block wider than one pixel, its
    // right one (the next column's left edge), in column order, so that a block's right edge
    // follows its left one.
    m_edgeColumns.clear();
    for (SmoothBlock& b : m_blocks) {
        if (m_edgeColumns.empty() || m_edgeColumns.back() != b.column)
            m_edgeColumns.push_back(b.column);
        const int column = b.column;
        b.column = static_cast<int>(m_edgeColumns.size()) - 1;
        if (b.width > 1)
            m_edgeColumns.push_back(column + 1);
    }
    const std::size_t edges = m_edgeColumns.size();
    m_edges.resize(edges);
    m_blended.resize(edges);
    m_previous.resize(edges);
    return true;
}

void SmoothSpansByRow::readBlockRow()
{
    const int ys = m_ySrc + m_blockRow;
    const int sh = m_rowEnd - m_rowTop;
    const int count = static_cast<int>(m_edges.size());
    if (m_avx2)
        readEdgesAvx2(m_src, m_edgeColumns.data(), m_xSrc, ys, sh, m_edges.data(), m_blended.data(), count);
    else
        readEdgesSse2(m_src, m_edgeColumns.data(), m_xSrc, ys, sh, m_edges.data(), m_blended.data(), count);
}

bool SmoothSpansByRow::drawRow(int y, std::uint32_t* row, bool keepSame)
{
    const int rel = y - m_yDst;
    if (m_copy) {
        copyOpaque(m_src.row(m_ySrc + rel) + m_xSrc + m_copyColumn, row + m_x0, m_x1 - m_x0);
        return true;
    }
    bool newBlockRow = false;
    while (rel >= m_rowEnd) {
        ++m_blockRow;
        m_rowTop = m_rowEnd;
        m_rowEnd = spanEndOf(m_dstH, m_srcH, m_blockRow + 1);
        newBlockRow = true;
    }
    if (newBlockRow)
        readBlockRow();

    // A block row one destination row high has its blend read already.
    if (m_rowEnd - m_rowTop > 1) {
        const auto k = static_cast<double>(rel - m_rowTop);
        const int count = static_cast<int>(m_edges.size());
        if (m_avx2)
            blendEdgesAvx2(m_edges.data(), m_blended.data(), count, k);
        else
            blendEdgesSse2(m_edges.data(), m_blended.data(), count, k);
    }
    // The row's pixels follow from the rounded edges alone.
    if (keepSame && m_havePrevious
        && std::memcmp(m_blended.data(), m_previous.data(), m_blended.size() * sizeof(SmoothQuad)) == 0)
        return false;
    if (m_avx2)
        drawBlocksAvx2(m_blocks, m_blended.data(), row);
    else
        drawBlocksSse2(m_blocks, m_blended.data(), row);
    m_blended.swap(m_previous);
    m_havePrevious = true;
    return true;
}

} // namespace vt::basGeneral::detail
