/*
 * Supplies the AVX2 row blends: readEdges gives each edge column's channels at the top of a block
 * row and their step per row, blendEdges carries them down to row k rounded halves to even, and
 * the shared drawBlocks fills each block between its two blended edges. One register of four
 * doubles holds a pixel's blue, green, red and 0. Every helper has the avx2 target and the entries
 * flatten them in, so a caller must first find AVX2 on the processor.
 */
#include "skin/SmoothRowKernels.h"

#include <immintrin.h>

#include <algorithm>

// The row blends with AVX2, compiled for that instruction set function by function, so that no code
// of this file needs a processor with AVX2 unless the caller found that it has it.
namespace vt::basGeneral::detail {

namespace {

// Nearest whole number, halves to even, as the SSE2 roundEven: adding and then subtracting the
// large constant leaves no fraction bits under the default rounding mode.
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
        // _mm256_set_pd lists its lanes from high to low, so this is blue 0, green 0, red -1 and 0
        // in the fourth lane.
        if (!src.contains(x, y))
            return _mm256_set_pd(0, -1, 0, 0);
        // The mask drops the top byte, so the fourth lane is 0; the three low bytes widen in
        // memory order to blue, green and red as doubles.
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(src.row(y)[x] & 0xFFFFFFu))));
    }

    __attribute__((target("avx2"))) static void readEdges(const PixelRect& src, const int* columns, int xs, int ys,
                                                          int sh, SmoothEdge* edges, SmoothQuad* tops, int count)
    {
        // With one destination row per source row, the loaded channels already are that row's
        // blend, so no step is worked out.
        if (sh == 1) {
            for (int n = 0; n < count; ++n)
                _mm256_store_pd(tops[n].v, load(src, xs + columns[n], ys));
            return;
        }
        // For sh = 4 the step is difference * 0.25, the same double as difference / 4, without a
        // division.
        const bool powerOfTwo = (sh & (sh - 1)) == 0;
        const __m256d height = _mm256_set1_pd(static_cast<double>(sh));
        const __m256d inverse = _mm256_set1_pd(1.0 / sh);
        for (int n = 0; n < count; ++n) {
            SmoothEdge& e = edges[n];
            const __m256d top = load(src, xs + columns[n], ys);
            // The row below may lie outside the picture and then reads as the invalid colour.
            const __m256d difference = _mm256_sub_pd(load(src, xs + columns[n], ys + 1), top);
            _mm256_store_pd(e.top, top);
            _mm256_store_pd(e.step,
                            powerOfTwo ? _mm256_mul_pd(difference, inverse) : _mm256_div_pd(difference, height));
        }
    }

    // The step across a block: (right - left) / width, by the inverse for a power of two (the same
    // double, see Sse2Rows::Divisor).
    __attribute__((target("avx2"))) static __m256d stepAcross(__m256d left, const SmoothQuad& r, int width)
    {
        const __m256d difference = _mm256_sub_pd(_mm256_load_pd(r.v), left);
        if ((width & (width - 1)) == 0)
            return _mm256_mul_pd(difference, _mm256_set1_pd(1.0 / width));
        return _mm256_div_pd(difference, _mm256_set1_pd(static_cast<double>(width)));
    }

    __attribute__((target("avx2"))) static void blendNarrow(const SmoothQuad& l, const SmoothQuad& r,
                                                            const SmoothBlock& b, std::uint32_t* out)
    {
        const __m256d left = _mm256_load_pd(l.v);
        const __m256d step = stepAcross(left, r, b.width);
        for (int x = b.first; x < b.last; ++x) {
            const __m256d position = _mm256_set1_pd(static_cast<double>(x));
            // Position x counts from the block's left edge: with left 0, right 100 and width 4 the
            // step is 25, so x = 2 gives 50.
            __m128i c = _mm256_cvttpd_epi32(roundEven4(_mm256_add_pd(left, _mm256_mul_pd(step, position))));
            c = _mm_max_epi32(c, _mm_setzero_si128());
            // Negatives were clamped to 0; the two packs saturate each lane to 16 bits and then to
            // an unsigned byte, leaving blue, green, red and 0 in the low 32 bits.
            c = _mm_packus_epi16(_mm_packs_epi32(c, c), c);
            out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(c)) | kOpaque;
        }
    }

    __attribute__((target("avx2"))) static void blendEdges(const SmoothEdge* edges, SmoothQuad* out, int count,
                                                           double k)
    {
        const __m256d fk = _mm256_set1_pd(k);
        for (int n = 0; n < count; ++n)
            _mm256_store_pd(out[n].v,
                            roundEven4(_mm256_add_pd(_mm256_load_pd(edges[n].top),
                                                     _mm256_mul_pd(_mm256_load_pd(edges[n].step), fk))));
    }

    __attribute__((target("avx2"))) static std::uint32_t packOne(const SmoothQuad& q)
    {
        // No rounding here: the quad's channels are already whole, rounded by blendEdges or read
        // as bytes by readEdges.
        __m128i c = _mm256_cvttpd_epi32(_mm256_load_pd(q.v));
        c = _mm_max_epi32(c, _mm_setzero_si128());
        c = _mm_packus_epi16(_mm_packs_epi32(c, c), c);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(c)) | kOpaque;
    }

    __attribute__((target("avx2"))) static __m128i channel(__m256d start, __m256d step, __m256d position)
    {
        const __m128i v = _mm256_cvttpd_epi32(roundEven4(_mm256_add_pd(start, _mm256_mul_pd(step, position))));
        return _mm_max_epi32(v, _mm_setzero_si128()); // a channel below 0 is written as 0
    }

    __attribute__((target("avx2"))) static void blendBlock(const SmoothQuad& l, const SmoothQuad& r,
                                                           const SmoothBlock& b, int room, std::uint32_t* out)
    {
        const __m256d step = stepAcross(_mm256_load_pd(l.v), r, b.width);
        // Each permute copies one channel's step into all four lanes, so one register holds that
        // channel for four neighbouring pixels.
        const __m256d sb = _mm256_permute4x64_pd(step, 0x00);
        const __m256d sg = _mm256_permute4x64_pd(step, 0x55);
        const __m256d sr = _mm256_permute4x64_pd(step, 0xAA);
        const __m256d lb = _mm256_set1_pd(l.v[0]);
        const __m256d lg = _mm256_set1_pd(l.v[1]);
        const __m256d lr = _mm256_set1_pd(l.v[2]);
        const __m256d lanes = _mm256_set_pd(3, 2, 1, 0);
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(kOpaque));
        alignas(16) std::uint32_t tail[4];
        for (int x = b.first; x < b.last; x += 4) {
            const __m256d position = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x)), lanes);
            const __m128i pixels
                = _mm_or_si128(_mm_or_si128(channel(lb, sb, position), _mm_slli_epi32(channel(lg, sg, position), 8)),
                               _mm_or_si128(_mm_slli_epi32(channel(lr, sr, position), 16), alpha));
            // room is the distance to the last block's end, so a full four-pixel store may pass
            // b.last while within it, and the following blocks draw those pixels again; beyond
            // room only b.last - x pixels are copied out of tail.
            if (x + 4 <= room) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
            } else {
                _mm_store_si128(reinterpret_cast<__m128i*>(tail), pixels);
                std::copy(tail, tail + (b.last - x), out + x);
            }
        }
    }
};

} // namespace

// Each entry compiles its whole loop for AVX2 (flatten inlines the kernel into it).
__attribute__((target("avx2"), flatten)) void readEdgesAvx2(const PixelRect& src, const int* columns, int xs, int ys,
                                                            int sh, SmoothEdge* edges, SmoothQuad* tops, int count)
{
    Avx2Rows::readEdges(src, columns, xs, ys, sh, edges, tops, count);
}

__attribute__((target("avx2"), flatten)) void blendEdgesAvx2(const SmoothEdge* edges, SmoothQuad* blended, int count,
                                                             double k)
{
    Avx2Rows::blendEdges(edges, blended, count, k);
}

__attribute__((target("avx2"), flatten)) void drawBlocksAvx2(const std::vector<SmoothBlock>& blocks,
                                                             const SmoothQuad* blended, std::uint32_t* row)
{
    drawBlocks<Avx2Rows>(blocks, blended, row);
}

} // namespace vt::basGeneral::detail
