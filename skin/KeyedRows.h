#pragma once

#include "platform/gdi/HandleTable.h"
#include "skin/ComposerPaths.h"
#include "skin/SmoothSpans.h"

#include <immintrin.h>

#include <cstdint>

// The direct composer's row copies, which replace or leave out the key colour: four pixels at a
// time with SSE2, eight with AVX2 where the blends use it too. They are inline because the composer
// calls them once per segment of a row, and a segment is often only a corner's few pixels wide.
namespace vt::basGeneral::detail {

inline constexpr std::uint32_t kAlpha = 0xFF000000u;
// In a composed row: leave the target's pixel as it is. Every composed pixel has alpha 0xFF.
inline constexpr std::uint32_t kKeep = 0;

// Source pixels one after another onto a composed row: the key colour (compared without alpha)
// becomes `background`, every other pixel is taken with its alpha set.
// The whole blocks of eight pixels; returns how many pixels were done.
__attribute__((target("avx2"))) inline int mapKeyedAvx2(const std::uint32_t* from, std::uint32_t* to, int count,
                                                        std::uint32_t key, std::uint32_t background)
{
    const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i keyed = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
    const __m256i back = _mm256_set1_epi32(static_cast<int>(background));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        const __m256i mask = _mm256_cmpeq_epi32(_mm256_and_si256(v, rgb), keyed);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x),
                            _mm256_blendv_epi8(_mm256_or_si256(v, alpha), back, mask));
    }
    return x;
}

inline void mapKeyed(const std::uint32_t* from, std::uint32_t* to, int count, std::uint32_t key,
                     std::uint32_t background, BlendKernel kernel)
{
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keyed = _mm_set1_epi32(static_cast<int>(key));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
    const __m128i back = _mm_set1_epi32(static_cast<int>(background));
    int x = count >= 8 && blendsUseAvx2(kernel) ? mapKeyedAvx2(from, to, count, key, background) : 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i mask = _mm_cmpeq_epi32(_mm_and_si128(v, rgb), keyed);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_and_si128(mask, back), _mm_andnot_si128(mask, _mm_or_si128(v, alpha))));
    }
    for (; x < count; ++x)
        to[x] = (from[x] & 0xFFFFFFu) == key ? background : (from[x] | kAlpha);
}

// Copies a composed row onto the target, leaving the pixels marked kKeep.
inline void copyKeeping(const std::uint32_t* from, std::uint32_t* to, int count)
{
    const __m128i keep = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i mask = _mm_cmpeq_epi32(v, keep);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_and_si128(mask, old), _mm_andnot_si128(mask, v)));
    }
    for (; x < count; ++x)
        if (from[x] != kKeep)
            to[x] = from[x];
}

// Copies a row onto the target, leaving out the pixels of the key colour (compared without alpha).
__attribute__((target("avx2"))) inline void copyWithoutKeyAvx2(const std::uint32_t* from, std::uint32_t* to, int count,
                                                               std::uint32_t key)
{
    const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i keyed = _mm256_set1_epi32(static_cast<int>(key));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + x));
        const __m256i mask = _mm256_cmpeq_epi32(_mm256_and_si256(v, rgb), keyed);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), _mm256_blendv_epi8(v, old, mask));
    }
    for (; x < count; ++x)
        if (!gdi::detail::matches(from[x], key))
            to[x] = from[x];
}

inline void copyWithoutKey(const std::uint32_t* from, std::uint32_t* to, int count, std::uint32_t key,
                           BlendKernel kernel)
{
    if (count >= 8 && blendsUseAvx2(kernel)) {
        copyWithoutKeyAvx2(from, to, count, key);
        return;
    }
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keyed = _mm_set1_epi32(static_cast<int>(key));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i mask = _mm_cmpeq_epi32(_mm_and_si128(v, rgb), keyed);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_and_si128(mask, old), _mm_andnot_si128(mask, v)));
    }
    for (; x < count; ++x)
        if (!gdi::detail::matches(from[x], key))
            to[x] = from[x];
}

} // namespace vt::basGeneral::detail
