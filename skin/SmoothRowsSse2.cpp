#include "skin/SmoothRowKernels.h"

#include <immintrin.h>

#include <algorithm>

// The row blends with SSE2, which every x86-64 processor has.
namespace vt::basGeneral::detail {

namespace {

// Nearest whole number, halves to even, as SmoothStretch rounds.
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
    static void readEdges(const PixelRect& src, const int* columns, int xs, int ys, int sh, SmoothEdge* edges,
                          SmoothQuad* tops, int count)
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
            SmoothEdge& e = edges[n];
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
    static void blendNarrow(const SmoothQuad& l, const SmoothQuad& r, const SmoothBlock& b, std::uint32_t* out)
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
            out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) | kOpaque;
        }
    }

    static void blendEdges(const SmoothEdge* edges, SmoothQuad* out, int count, double k)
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
                            _mm_or_si128(_mm_slli_epi32(r, 16), _mm_set1_epi32(static_cast<int>(kOpaque))));
    }

    static std::uint32_t packOne(const SmoothQuad& q)
    {
        __m128i v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_load_pd(q.v)), _mm_cvttpd_epi32(_mm_load_pd(q.v + 2)));
        v = _mm_andnot_si128(_mm_srai_epi32(v, 31), v);
        v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)) | kOpaque;
    }

    static __m128i channel(__m128d start, __m128d step, __m128d p0, __m128d p1)
    {
        return _mm_unpacklo_epi64(_mm_cvttpd_epi32(roundEven(_mm_add_pd(start, _mm_mul_pd(step, p0)))),
                                  _mm_cvttpd_epi32(roundEven(_mm_add_pd(start, _mm_mul_pd(step, p1)))));
    }

    // Columns [first, last) of a block blended from its left edge l to its right edge r. Whole
    // vectors of four pixels may be written up to column `room`: the blocks that follow draw
    // those pixels again.
    static void blendBlock(const SmoothQuad& l, const SmoothQuad& r, const SmoothBlock& b, int room, std::uint32_t* out)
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

} // namespace

void readEdgesSse2(const PixelRect& src, const int* columns, int xs, int ys, int sh, SmoothEdge* edges,
                   SmoothQuad* tops, int count)
{
    Sse2Rows::readEdges(src, columns, xs, ys, sh, edges, tops, count);
}

void blendEdgesSse2(const SmoothEdge* edges, SmoothQuad* blended, int count, double k)
{
    Sse2Rows::blendEdges(edges, blended, count, k);
}

void drawBlocksSse2(const std::vector<SmoothBlock>& blocks, const SmoothQuad* blended, std::uint32_t* row)
{
    drawBlocks<Sse2Rows>(blocks, blended, row);
}

} // namespace vt::basGeneral::detail
