#pragma once

#include "platform/Picture.h"
#include "platform/gdi/Gdi.h"
#include "skin/SkinComposer.h"

#include <cstdint>

namespace vt::basGeneral::detail {

// DrawSkin without a working bitmap or any context of its own: the picture's and the target's
// pixels are resolved once, the slices' row and column spans are worked out once per call (and
// kept while the geometry stays the same), and every target pixel is decided and written once
// (plain), or the smoothed slices are blended into one row at a time, which is copied with the key
// colour left out (smooth). The pixels, the values written back and the slices reported are those
// of the reference composition (slices through BlitPart).
//
// Returns false, having changed nothing, where it cannot prove that: a picture that is not an
// unselected colour bitmap, a target without a colour bitmap of its own, a width below 1, a size
// or margin at the limits (an overflow, a working bitmap that could not be made, a smooth slice
// beyond 16 bits), or a handle table too full for the contexts the slices would need. The blends and
// keyed copies use `kernel`.
bool composeDirectly(const PicturePtr& picture, gdi::HDC targetDC, std::int32_t& marginX, std::int32_t& marginY,
                     std::int32_t& width, std::int32_t& height, std::int16_t smooth, gdi::COLORREF backColour,
                     ScreenScale scale, BlendKernel kernel);

} // namespace vt::basGeneral::detail
