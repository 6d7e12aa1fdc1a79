#pragma once

#include "platform/gdi/Rect.h"

#include <array>
#include <cstdint>

namespace vt::basGeneral {

// The size of a skin given none (a width below 1), and the margins given none (a horizontal margin
// below 1), in twips.
inline constexpr std::int32_t kDefaultSkinWidth = 1000;
inline constexpr std::int32_t kDefaultSkinHeight = 300;
inline constexpr std::int32_t kDefaultMargin = 60;

} // namespace vt::basGeneral

// The geometry of one nine-slice composition, shared by the composer's two paths.
namespace vt::basGeneral::detail {

// One slice: the part `src` of the picture drawn stretched over the part `dest` of the skin, in
// pixels. A rectangle may be empty or reach outside its bitmap; the blit decides what that draws.
struct SliceRect {
    gdi::Rect dest;
    gdi::Rect src;

    bool operator==(const SliceRect&) const = default;
};

// The nine slices in drawing order (corners, edges, centre) and the size of the composed skin, in
// pixels.
struct SkinLayout {
    std::array<SliceRect, 9> slices;
    std::int32_t outW = 0;
    std::int32_t outH = 0;
};

// Shrinks a margin one twip at a time while the picture's middle column (row) would be no more
// than a fifth of the picture: while size / 5 / perPixel >= (size - 2 * margin) / perPixel.
// Overflow of 2 * margin raises RuntimeError(Overflow).
std::int32_t fitMargin(std::int32_t margin, std::int32_t pictureSize, int twipsPerPixel);

// Settles the caller's size and margins as a composition uses them: the default size for a width
// below 1, the default margins for a horizontal margin below 1, then each margin fitted to the
// picture of pw x ph twips (fitMargin). Each value is written as soon as it is decided, so those
// decided before a failure (an Overflow RuntimeError from fitMargin) stay written.
void resolveSkin(std::int32_t& width, std::int32_t& height, std::int32_t& mx, std::int32_t& my, std::int32_t pw,
                 std::int32_t ph, int tx, int ty);

// The slices of a skin of width x height twips with margins mx, my, from a picture of pw x ph
// twips, each term converted to pixels by itself. A difference or product that overflows 32 bits
// raises RuntimeError(Overflow).
SkinLayout layoutSkin(std::int32_t width, std::int32_t height, std::int32_t mx, std::int32_t my, std::int32_t pw,
                      std::int32_t ph, int tx, int ty);

} // namespace vt::basGeneral::detail
