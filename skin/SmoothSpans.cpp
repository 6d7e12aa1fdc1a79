#include "skin/SmoothSpans.h"

#include "platform/Numbers.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// The blends below must round exactly as the scalar form does: every product and every sum is
// rounded on its own. This file is compiled with -ffp-contract=off (skin/CMakeLists.txt), so that
// no multiply-add is ever fused, and the AVX2 copy of the loop is chosen at run time rather than
// compiled for the whole file, so that no code of this file needs a processor with AVX2 unless
// that processor was found to have it.
namespace vt::basGeneral::detail {

namespace {

// One source pixel's block within its block row: the channels of the pixel and of its right
// neighbour, and the vertical steps of the block's left and right edges ((below - pixel) / sh).
// Channels are held in the order blue, green, red, 0, the byte order of an RGB32 pixel, so that a
// blended pixel packs straight into its 32-bit value.
struct SpanBlock {
    alignas(32) double left[4];
    alignas(32) double right[4];
    alignas(32) double leftStep[4];
    alignas(32) double rightStep[4];
    double width = 0; // sw
    int x = 0;        // first destination column of the block
    int first = 0;    // the block's columns [first, last) lie on the destination
    int last = 0;
};

// The channels of a source pixel, or of the invalid colour (red -1, green 0, blue 0) outside the
// source bitmap.
inline void channelsAt(const PixelRect& src, int x, int y, double* out)
{
    if (!src.contains(x, y)) {
        out[0] = 0;
        out[1] = 0;
        out[2] = -1;
        out[3] = 0;
        return;
    }
    const std::uint32_t raw = src.row(y)[x];
    out[0] = static_cast<double>(raw & 0xFFu);
    out[1] = static_cast<double>((raw >> 8) & 0xFFu);
    out[2] = static_cast<double>((raw >> 16) & 0xFFu);
    out[3] = 0;
}

// The end of span `index` (1-based) when `sourceSize` cells cover `destSize` destination cells.
inline int spanEndOf(int destSize, int sourceSize, int index)
{
    return num::toInt16(static_cast<double>(destSize) / sourceSize * index);
}

// Writes every destination pixel of the stretch, block row by block row and, within one, row by
// row. Kernel::blendRow(block, k, row) writes row k of a block, its columns [first, last).
template <class Kernel>
inline void stretchRows(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstH, int xDst, int yDst,
                        const WritablePixelRect& dst, const int* columnEnds, SpanBlock* blocks)
{
    int rowEnd = 0;
    for (int i = 0; i < srcH; ++i) {
        const int top = rowEnd;
        rowEnd = spanEndOf(dstH, srcH, i + 1);
        const int sh = rowEnd - top;
        if (sh <= 0)
            continue;
        const int yTop = yDst + top;
        const int k0 = std::max(0, -yTop);
        const int k1 = std::min(sh, dst.height - yTop);
        if (k0 >= k1)
            continue; // the block row lies off the destination

        int count = 0;
        const int ys = ySrc + i;
        const auto height = static_cast<double>(sh);
        int left = 0;
        for (int j = 0; j < srcW; ++j) {
            const int right = columnEnds[j];
            const int sw = right - left;
            const int x = xDst + left;
            left = right;
            if (sw <= 0)
                continue;
            const int first = std::max(0, -x);
            const int last = std::min(sw, dst.width - x);
            if (first >= last)
                continue;
            SpanBlock& b = blocks[count++];
            const int xs = xSrc + j;
            double below[4];
            double belowRight[4];
            channelsAt(src, xs, ys, b.left);
            channelsAt(src, xs + 1, ys, b.right);
            channelsAt(src, xs, ys + 1, below);
            channelsAt(src, xs + 1, ys + 1, belowRight);
            // One destination row per source row (sh = 1) needs no vertical step: row 0 of a block
            // is its top edge, whatever the step.
            if (sh == 1) {
                std::fill(std::begin(b.leftStep), std::end(b.leftStep), 0.0);
                std::fill(std::begin(b.rightStep), std::end(b.rightStep), 0.0);
            } else {
                Kernel::verticalSteps(b, below, belowRight, height);
            }
            b.width = sw;
            b.x = x;
            b.first = first;
            b.last = last;
        }
        for (int k = k0; k < k1; ++k) {
            std::uint32_t* row = dst.row(yTop + k);
            const auto fk = static_cast<double>(k);
            for (int n = 0; n < count; ++n)
                Kernel::blendRow(blocks[n], fk, row + blocks[n].x);
        }
    }
}

// Nearest whole number, halves to even: adding and taking away 1.5 * 2^52 leaves a value below
// 2^51 rounded by the floating-point unit's round-to-nearest-even, as the scalar form does.
inline __m128d roundEven(__m128d v)
{
    const __m128d shift = _mm_set1_pd(6755399441055744.0);
    return _mm_sub_pd(_mm_add_pd(v, shift), shift);
}

// Two doubles per register: blue and green in one, red and 0 in the other.
struct Sse2Kernel {
    static void verticalSteps(SpanBlock& b, const double* below, const double* belowRight, double height)
    {
        const __m128d h = _mm_set1_pd(height);
        for (int c = 0; c < 4; c += 2) {
            _mm_store_pd(b.leftStep + c, _mm_div_pd(_mm_sub_pd(_mm_loadu_pd(below + c), _mm_load_pd(b.left + c)), h));
            _mm_store_pd(b.rightStep + c,
                         _mm_div_pd(_mm_sub_pd(_mm_loadu_pd(belowRight + c), _mm_load_pd(b.right + c)), h));
        }
    }

    static std::uint32_t pack(__m128d bg, __m128d r)
    {
        __m128i v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(bg), _mm_cvttpd_epi32(r)); // b, g, r, 0
        v = _mm_andnot_si128(_mm_srai_epi32(v, 31), v);                            // a channel below 0 is written as 0
        v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) | 0xFF000000u;
    }

    static void blendRow(const SpanBlock& b, double k, std::uint32_t* out)
    {
        const __m128d fk = _mm_set1_pd(k);
        const __m128d leftBg = roundEven(_mm_add_pd(_mm_load_pd(b.left), _mm_mul_pd(_mm_load_pd(b.leftStep), fk)));
        const __m128d leftR
            = roundEven(_mm_add_pd(_mm_load_pd(b.left + 2), _mm_mul_pd(_mm_load_pd(b.leftStep + 2), fk)));
        const __m128d rightBg = roundEven(_mm_add_pd(_mm_load_pd(b.right), _mm_mul_pd(_mm_load_pd(b.rightStep), fk)));
        const __m128d rightR
            = roundEven(_mm_add_pd(_mm_load_pd(b.right + 2), _mm_mul_pd(_mm_load_pd(b.rightStep + 2), fk)));
        if (b.width == 1) { // one column: the block's left edge
            out[0] = pack(leftBg, leftR);
            return;
        }
        const __m128d width = _mm_set1_pd(b.width);
        const __m128d stepBg = _mm_div_pd(_mm_sub_pd(rightBg, leftBg), width);
        const __m128d stepR = _mm_div_pd(_mm_sub_pd(rightR, leftR), width);
        for (int l = b.first; l < b.last; ++l) {
            const __m128d position = _mm_set1_pd(static_cast<double>(l));
            out[l] = pack(roundEven(_mm_add_pd(leftBg, _mm_mul_pd(stepBg, position))),
                          roundEven(_mm_add_pd(leftR, _mm_mul_pd(stepR, position))));
        }
    }
};

__attribute__((target("avx2"))) inline __m256d roundEven4(__m256d v)
{
    const __m256d shift = _mm256_set1_pd(6755399441055744.0);
    return _mm256_sub_pd(_mm256_add_pd(v, shift), shift);
}

// Four doubles per register: blue, green, red and 0 of one pixel.
struct Avx2Kernel {
    __attribute__((target("avx2"))) static void verticalSteps(SpanBlock& b, const double* below,
                                                              const double* belowRight, double height)
    {
        const __m256d h = _mm256_set1_pd(height);
        _mm256_store_pd(b.leftStep, _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(below), _mm256_load_pd(b.left)), h));
        _mm256_store_pd(b.rightStep,
                        _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(belowRight), _mm256_load_pd(b.right)), h));
    }

    __attribute__((target("avx2"))) static std::uint32_t pack(__m256d v)
    {
        __m128i c = _mm256_cvttpd_epi32(v);        // b, g, r, 0
        c = _mm_max_epi32(c, _mm_setzero_si128()); // a channel below 0 is written as 0
        c = _mm_packus_epi16(_mm_packs_epi32(c, c), c);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(c)) | 0xFF000000u;
    }

    __attribute__((target("avx2"))) static void blendRow(const SpanBlock& b, double k, std::uint32_t* out)
    {
        const __m256d fk = _mm256_set1_pd(k);
        const __m256d left
            = roundEven4(_mm256_add_pd(_mm256_load_pd(b.left), _mm256_mul_pd(_mm256_load_pd(b.leftStep), fk)));
        const __m256d right
            = roundEven4(_mm256_add_pd(_mm256_load_pd(b.right), _mm256_mul_pd(_mm256_load_pd(b.rightStep), fk)));
        if (b.width == 1) { // one column: the block's left edge
            out[0] = pack(left);
            return;
        }
        const __m256d step = _mm256_div_pd(_mm256_sub_pd(right, left), _mm256_set1_pd(b.width));
        for (int l = b.first; l < b.last; ++l) {
            const __m256d position = _mm256_set1_pd(static_cast<double>(l));
            out[l] = pack(roundEven4(_mm256_add_pd(left, _mm256_mul_pd(step, position))));
        }
    }
};

void stretchRowsSse2(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstH, int xDst, int yDst,
                     const WritablePixelRect& dst, const int* columnEnds, SpanBlock* blocks)
{
    stretchRows<Sse2Kernel>(src, xSrc, ySrc, srcW, srcH, dstH, xDst, yDst, dst, columnEnds, blocks);
}

// The whole loop is compiled for AVX2 here (flatten inlines it and the kernel into this function).
__attribute__((target("avx2"), flatten)) void stretchRowsAvx2(const PixelRect& src, int xSrc, int ySrc, int srcW,
                                                              int srcH, int dstH, int xDst, int yDst,
                                                              const WritablePixelRect& dst, const int* columnEnds,
                                                              SpanBlock* blocks)
{
    stretchRows<Avx2Kernel>(src, xSrc, ySrc, srcW, srcH, dstH, xDst, yDst, dst, columnEnds, blocks);
}

BlendKernel& forcedKernel()
{
    static BlendKernel kernel = BlendKernel::Automatic;
    return kernel;
}

} // namespace

bool avx2Available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool blendsUseAvx2()
{
    const BlendKernel kernel = forcedKernel();
    return kernel == BlendKernel::Avx2 || (kernel == BlendKernel::Automatic && avx2Available());
}

ScopedBlendKernel::ScopedBlendKernel(BlendKernel kernel)
    : m_previous(forcedKernel())
{
    forcedKernel() = kernel == BlendKernel::Avx2 && !avx2Available() ? BlendKernel::Sse2 : kernel;
}

ScopedBlendKernel::~ScopedBlendKernel()
{
    forcedKernel() = m_previous;
}

void smoothStretchPixels(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH, int xDst,
                         int yDst, const WritablePixelRect& dst)
{
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return;
    // Working storage kept from call to call, so that a small stretch allocates nothing. The skin
    // engine runs on the GUI thread only.
    static std::vector<int> columnEnds;
    static std::vector<SpanBlock> blocks;
    columnEnds.resize(static_cast<std::size_t>(srcW));
    for (int j = 0; j < srcW; ++j)
        columnEnds[static_cast<std::size_t>(j)] = spanEndOf(dstW, srcW, j + 1);
    if (blocks.size() < static_cast<std::size_t>(srcW))
        blocks.resize(static_cast<std::size_t>(srcW));

    if (blendsUseAvx2())
        stretchRowsAvx2(src, xSrc, ySrc, srcW, srcH, dstH, xDst, yDst, dst, columnEnds.data(), blocks.data());
    else
        stretchRowsSse2(src, xSrc, ySrc, srcW, srcH, dstH, xDst, yDst, dst, columnEnds.data(), blocks.data());
}

} // namespace vt::basGeneral::detail
