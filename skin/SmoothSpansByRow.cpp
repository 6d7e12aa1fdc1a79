#include "skin/SmoothSpansByRow.h"

#include "platform/Numbers.h"
#include "skin/SmoothSpans.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

// The blends round exactly as smoothStretchPixels does, operation for operation, only several
// destination pixels at a time: this file is compiled with -ffp-contract=off (skin/CMakeLists.txt)
// so that no multiply-add is fused, and its AVX2 code runs only where the processor has AVX2.
namespace vt::basGeneral::detail {

namespace {

using Block = SmoothSpansByRow::Block;
using Edge = SmoothSpansByRow::Edge;
using Quad = SmoothSpansByRow::Quad;

constexpr std::uint32_t kAlpha = 0xFF000000u;

// The end of span `index` (1-based) when `sourceSize` cells cover `destSize` destination cells.
inline int spanEndOf(int destSize, int sourceSize, int index)
{
    return num::toInt16(static_cast<double>(destSize) / sourceSize * index);
}

// A row of the picture at its own size: each pixel with its alpha set.
void copyOpaque(const std::uint32_t* from, std::uint32_t* to, int count)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
    int x = 0;
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), alpha));
    for (; x < count; ++x)
        to[x] = from[x] | kAlpha;
}

// Nearest whole number, halves to even, as smoothStretchPixels rounds.
inline __m128d roundEven(__m128d v)
{
    const __m128d shift = _mm_set1_pd(6755399441055744.0);
    return _mm_sub_pd(_mm_add_pd(v, shift), shift);
}

// Two doubles per register.
struct Sse2Rows {
    // A pixel's channels (blue, green) and (red, 0), or the invalid colour's outside the picture.
    static void load(const PixelRect& src, int x, int y, __m128d& bg, __m128d& r0)
    {
        if (!src.contains(x, y)) {
            bg = _mm_setzero_pd();
            r0 = _mm_set_pd(0, -1);
            return;
        }
        const __m128i zero = _mm_setzero_si128();
        __m128i v = _mm_cvtsi32_si128(static_cast<int>(src.row(y)[x] & 0xFFFFFFu));
        v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero);
        bg = _mm_cvtepi32_pd(v);
        r0 = _mm_cvtepi32_pd(_mm_srli_si128(v, 8));
    }

    // The edges of source row ys at columns xs + columns[n]: for one destination row per source
    // row (sh = 1), their channels into `tops`, which is then that row's blend (row 0 of a block is
    // its top edge); otherwise their channels and their steps toward the row below into `edges`.
    static void readEdges(const PixelRect& src, const int* columns, int xs, int ys, int sh, Edge* edges, Quad* tops,
                          int count)
    {
        __m128d bg, r0;
        if (sh == 1) {
            for (int n = 0; n < count; ++n) {
                load(src, xs + columns[n], ys, bg, r0);
                _mm_store_pd(tops[n].v, bg);
                _mm_store_pd(tops[n].v + 2, r0);
            }
            return;
        }
        const Divisor height(sh);
        for (int n = 0; n < count; ++n) {
            Edge& e = edges[n];
            load(src, xs + columns[n], ys, bg, r0);
            _mm_store_pd(e.top, bg);
            _mm_store_pd(e.top + 2, r0);
            __m128d belowBg, belowR0;
            load(src, xs + columns[n], ys + 1, belowBg, belowR0);
            _mm_store_pd(e.step, height.divide(_mm_sub_pd(belowBg, bg)));
            _mm_store_pd(e.step + 2, height.divide(_mm_sub_pd(belowR0, r0)));
        }
    }

    // Division by a whole number; by a power of two it is the multiplication by its inverse, which
    // gives the same double (both are exact for the values blended here).
    struct Divisor {
        explicit Divisor(int d)
            : value(_mm_set1_pd(static_cast<double>(d)))
            , inverse(_mm_set1_pd(1.0 / d))
            , powerOfTwo((d & (d - 1)) == 0)
        {
        }
        __m128d divide(__m128d v) const { return powerOfTwo ? _mm_mul_pd(v, inverse) : _mm_div_pd(v, value); }
        __m128d value, inverse;
        bool powerOfTwo;
    };

    // A narrow block, one pixel at a time (its channels side by side), the same blends.
    static void blendNarrow(const Quad& l, const Quad& r, const Block& b, std::uint32_t* out)
    {
        const Divisor width(b.width);
        const __m128d lBg = _mm_load_pd(l.v);
        const __m128d lR = _mm_load_pd(l.v + 2);
        const __m128d stepBg = width.divide(_mm_sub_pd(_mm_load_pd(r.v), lBg));
        const __m128d stepR = width.divide(_mm_sub_pd(_mm_load_pd(r.v + 2), lR));
        for (int x = b.first; x < b.last; ++x) {
            const __m128d position = _mm_set1_pd(static_cast<double>(x));
            __m128i v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(roundEven(_mm_add_pd(lBg, _mm_mul_pd(stepBg, position)))),
                                           _mm_cvttpd_epi32(roundEven(_mm_add_pd(lR, _mm_mul_pd(stepR, position)))));
            v = _mm_andnot_si128(_mm_srai_epi32(v, 31), v);
            v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
            out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) | kAlpha;
        }
    }

    static void blendEdges(const Edge* edges, Quad* out, int count, double k)
    {
        const __m128d fk = _mm_set1_pd(k);
        for (int n = 0; n < count; ++n)
            for (int c = 0; c < 4; c += 2)
                _mm_store_pd(out[n].v + c,
                             roundEven(_mm_add_pd(_mm_load_pd(edges[n].top + c),
                                                  _mm_mul_pd(_mm_load_pd(edges[n].step + c), fk))));
    }

    // Four channels' whole values (blue, green, red) as int32 lanes of four pixels, to pixels.
    static __m128i pack(__m128i b, __m128i g, __m128i r)
    {
        b = _mm_andnot_si128(_mm_srai_epi32(b, 31), b); // a channel below 0 is written as 0
        g = _mm_andnot_si128(_mm_srai_epi32(g, 31), g);
        r = _mm_andnot_si128(_mm_srai_epi32(r, 31), r);
        return _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                            _mm_or_si128(_mm_slli_epi32(r, 16), _mm_set1_epi32(static_cast<int>(kAlpha))));
    }

    static std::uint32_t packOne(const Quad& q)
    {
        __m128i v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_load_pd(q.v)), _mm_cvttpd_epi32(_mm_load_pd(q.v + 2)));
        v = _mm_andnot_si128(_mm_srai_epi32(v, 31), v);
        v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) | kAlpha;
    }

    static __m128i channel(__m128d start, __m128d step, __m128d p0, __m128d p1)
    {
        return _mm_unpacklo_epi64(_mm_cvttpd_epi32(roundEven(_mm_add_pd(start, _mm_mul_pd(step, p0)))),
                                  _mm_cvttpd_epi32(roundEven(_mm_add_pd(start, _mm_mul_pd(step, p1)))));
    }

    // Columns [first, last) of a block blended from its left edge l to its right edge r. Whole
    // vectors of four pixels may be written up to column `room`: the blocks that follow draw
    // those pixels again.
    static void blendBlock(const Quad& l, const Quad& r, const Block& b, int room, std::uint32_t* out)
    {
        const Divisor width(b.width);
        const __m128d stepBg = width.divide(_mm_sub_pd(_mm_load_pd(r.v), _mm_load_pd(l.v)));
        const __m128d stepR = width.divide(_mm_sub_pd(_mm_load_pd(r.v + 2), _mm_load_pd(l.v + 2)));
        const __m128d sb = _mm_unpacklo_pd(stepBg, stepBg);
        const __m128d sg = _mm_unpackhi_pd(stepBg, stepBg);
        const __m128d sr = _mm_unpacklo_pd(stepR, stepR);
        const __m128d lb = _mm_set1_pd(l.v[0]);
        const __m128d lg = _mm_set1_pd(l.v[1]);
        const __m128d lr = _mm_set1_pd(l.v[2]);
        int x = b.first;
        alignas(16) std::uint32_t tail[4];
        while (x < b.last) {
            const auto at = static_cast<double>(x);
            const __m128d p0 = _mm_set_pd(at + 1, at);
            const __m128d p1 = _mm_set_pd(at + 3, at + 2);
            const __m128i pixels = pack(channel(lb, sb, p0, p1), channel(lg, sg, p0, p1), channel(lr, sr, p0, p1));
            if (x + 4 <= room) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
            } else {
                _mm_store_si128(reinterpret_cast<__m128i*>(tail), pixels);
                std::copy(tail, tail + (b.last - x), out + x);
            }
            x += 4;
        }
    }
};

__attribute__((target("avx2"))) inline __m256d roundEven4(__m256d v)
{
    const __m256d shift = _mm256_set1_pd(6755399441055744.0);
    return _mm256_sub_pd(_mm256_add_pd(v, shift), shift);
}

// Four doubles per register.
struct Avx2Rows {
    // A pixel's channels (blue, green, red, 0), or the invalid colour's outside the picture.
    __attribute__((target("avx2"))) static __m256d load(const PixelRect& src, int x, int y)
    {
        if (!src.contains(x, y))
            return _mm256_set_pd(0, -1, 0, 0);
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(src.row(y)[x] & 0xFFFFFFu))));
    }

    __attribute__((target("avx2"))) static void readEdges(const PixelRect& src, const int* columns, int xs, int ys,
                                                          int sh, Edge* edges, Quad* tops, int count)
    {
        if (sh == 1) {
            for (int n = 0; n < count; ++n)
                _mm256_store_pd(tops[n].v, load(src, xs + columns[n], ys));
            return;
        }
        const bool powerOfTwo = (sh & (sh - 1)) == 0;
        const __m256d height = _mm256_set1_pd(static_cast<double>(sh));
        const __m256d inverse = _mm256_set1_pd(1.0 / sh);
        for (int n = 0; n < count; ++n) {
            Edge& e = edges[n];
            const __m256d top = load(src, xs + columns[n], ys);
            const __m256d difference = _mm256_sub_pd(load(src, xs + columns[n], ys + 1), top);
            _mm256_store_pd(e.top, top);
            _mm256_store_pd(e.step,
                            powerOfTwo ? _mm256_mul_pd(difference, inverse) : _mm256_div_pd(difference, height));
        }
    }

    // The step across a block: (right - left) / width, by the inverse for a power of two (the same
    // double, see Sse2Rows::Divisor).
    __attribute__((target("avx2"))) static __m256d stepAcross(__m256d left, const Quad& r, int width)
    {
        const __m256d difference = _mm256_sub_pd(_mm256_load_pd(r.v), left);
        if ((width & (width - 1)) == 0)
            return _mm256_mul_pd(difference, _mm256_set1_pd(1.0 / width));
        return _mm256_div_pd(difference, _mm256_set1_pd(static_cast<double>(width)));
    }

    __attribute__((target("avx2"))) static void blendNarrow(const Quad& l, const Quad& r, const Block& b,
                                                            std::uint32_t* out)
    {
        const __m256d left = _mm256_load_pd(l.v);
        const __m256d step = stepAcross(left, r, b.width);
        for (int x = b.first; x < b.last; ++x) {
            const __m256d position = _mm256_set1_pd(static_cast<double>(x));
            __m128i c = _mm256_cvttpd_epi32(roundEven4(_mm256_add_pd(left, _mm256_mul_pd(step, position))));
            c = _mm_max_epi32(c, _mm_setzero_si128());
            c = _mm_packus_epi16(_mm_packs_epi32(c, c), c);
            out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(c)) | kAlpha;
        }
    }

    __attribute__((target("avx2"))) static void blendEdges(const Edge* edges, Quad* out, int count, double k)
    {
        const __m256d fk = _mm256_set1_pd(k);
        for (int n = 0; n < count; ++n)
            _mm256_store_pd(out[n].v,
                            roundEven4(_mm256_add_pd(_mm256_load_pd(edges[n].top),
                                                     _mm256_mul_pd(_mm256_load_pd(edges[n].step), fk))));
    }

    __attribute__((target("avx2"))) static std::uint32_t packOne(const Quad& q)
    {
        __m128i c = _mm256_cvttpd_epi32(_mm256_load_pd(q.v));
        c = _mm_max_epi32(c, _mm_setzero_si128());
        c = _mm_packus_epi16(_mm_packs_epi32(c, c), c);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(c)) | kAlpha;
    }

    __attribute__((target("avx2"))) static __m128i channel(__m256d start, __m256d step, __m256d position)
    {
        const __m128i v = _mm256_cvttpd_epi32(roundEven4(_mm256_add_pd(start, _mm256_mul_pd(step, position))));
        return _mm_max_epi32(v, _mm_setzero_si128()); // a channel below 0 is written as 0
    }

    __attribute__((target("avx2"))) static void blendBlock(const Quad& l, const Quad& r, const Block& b, int room,
                                                           std::uint32_t* out)
    {
        const __m256d step = stepAcross(_mm256_load_pd(l.v), r, b.width);
        const __m256d sb = _mm256_permute4x64_pd(step, 0x00);
        const __m256d sg = _mm256_permute4x64_pd(step, 0x55);
        const __m256d sr = _mm256_permute4x64_pd(step, 0xAA);
        const __m256d lb = _mm256_set1_pd(l.v[0]);
        const __m256d lg = _mm256_set1_pd(l.v[1]);
        const __m256d lr = _mm256_set1_pd(l.v[2]);
        const __m256d lanes = _mm256_set_pd(3, 2, 1, 0);
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
        alignas(16) std::uint32_t tail[4];
        for (int x = b.first; x < b.last; x += 4) {
            const __m256d position = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x)), lanes);
            const __m128i pixels
                = _mm_or_si128(_mm_or_si128(channel(lb, sb, position), _mm_slli_epi32(channel(lg, sg, position), 8)),
                               _mm_or_si128(_mm_slli_epi32(channel(lr, sr, position), 16), alpha));
            if (x + 4 <= room) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
            } else {
                _mm_store_si128(reinterpret_cast<__m128i*>(tail), pixels);
                std::copy(tail, tail + (b.last - x), out + x);
            }
        }
    }
};

// Blends every edge down to row k of its block row.
template <class Kernel>
inline void blendEdgesDown(const Edge* edges, Quad* blended, int count, double k)
{
    Kernel::blendEdges(edges, blended, count, k);
}

// Draws the blocks between the blended edges: one column as its left edge, a narrow block pixel by
// pixel, a wider one four pixels at a time.
template <class Kernel>
inline void drawBlocks(const std::vector<Block>& blocks, const Quad* blended, std::uint32_t* row)
{
    // The blocks tile the slice's columns up to the last block's end, and are drawn left to right.
    const int end = blocks.empty() ? 0 : blocks.back().x + blocks.back().last;
    for (const Block& b : blocks) {
        const Quad& l = blended[b.column];
        if (b.width == 1) // one column: the block's left edge
            row[b.x] = Kernel::packOne(l);
        else if (b.last - b.first < 4)
            Kernel::blendNarrow(l, blended[b.column + 1], b, row + b.x);
        else
            Kernel::blendBlock(l, blended[b.column + 1], b, end - b.x, row + b.x);
    }
}

void readEdgesSse2(const PixelRect& src, const int* columns, int xs, int ys, int sh, Edge* edges, Quad* tops, int count)
{
    Sse2Rows::readEdges(src, columns, xs, ys, sh, edges, tops, count);
}

__attribute__((target("avx2"), flatten)) void readEdgesAvx2(const PixelRect& src, const int* columns, int xs, int ys,
                                                            int sh, Edge* edges, Quad* tops, int count)
{
    Avx2Rows::readEdges(src, columns, xs, ys, sh, edges, tops, count);
}

void blendEdgesSse2(const Edge* edges, Quad* blended, int count, double k)
{
    blendEdgesDown<Sse2Rows>(edges, blended, count, k);
}

void drawBlocksSse2(const std::vector<Block>& blocks, const Quad* blended, std::uint32_t* row)
{
    drawBlocks<Sse2Rows>(blocks, blended, row);
}

__attribute__((target("avx2"), flatten)) void blendEdgesAvx2(const Edge* edges, Quad* blended, int count, double k)
{
    blendEdgesDown<Avx2Rows>(edges, blended, count, k);
}

__attribute__((target("avx2"), flatten)) void drawBlocksAvx2(const std::vector<Block>& blocks, const Quad* blended,
                                                             std::uint32_t* row)
{
    drawBlocks<Avx2Rows>(blocks, blended, row);
}

} // namespace

bool SmoothSpansByRow::prepare(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH,
                               int xDst, int yDst, int clipW, int clipH)
{
    m_blocks.clear();
    m_blockRow = -1;
    m_rowTop = 0;
    m_rowEnd = 0;
    m_havePrevious = false;
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return false;
    m_src = src;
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
    for (Block& b : m_blocks) {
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
    if (blendsUseAvx2())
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

    const bool avx2 = blendsUseAvx2();
    // A block row one destination row high has its blend read already.
    if (m_rowEnd - m_rowTop > 1) {
        const auto k = static_cast<double>(rel - m_rowTop);
        const int count = static_cast<int>(m_edges.size());
        if (avx2)
            blendEdgesAvx2(m_edges.data(), m_blended.data(), count, k);
        else
            blendEdgesSse2(m_edges.data(), m_blended.data(), count, k);
    }
    // The row's pixels follow from the rounded edges alone.
    if (keepSame && m_havePrevious
        && std::memcmp(m_blended.data(), m_previous.data(), m_blended.size() * sizeof(Quad)) == 0)
        return false;
    if (avx2)
        drawBlocksAvx2(m_blocks, m_blended.data(), row);
    else
        drawBlocksSse2(m_blocks, m_blended.data(), row);
    m_blended.swap(m_previous);
    m_havePrevious = true;
    return true;
}

} // namespace vt::basGeneral::detail
