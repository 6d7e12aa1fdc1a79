#pragma once

#include "platform/Picture.h"
#include "platform/gdi/Gdi.h"
#include "skin/ComposerPaths.h"

#include <cstdint>

namespace vt::basGeneral {

// The screen's twips per pixel across and down, by which every twip measure becomes pixels.
struct ScreenScale {
    int twipsX = 0;
    int twipsY = 0;
};

// Draws `picture` onto targetDC at width x height twips as a nine-slice skin: corners unstretched,
// edges stretched along, the centre both ways, the picture's key colour left out. marginX, marginY,
// width and height are the caller's variables: defaults and shrunk margins are written back.
// smooth = -1 stretches through SmoothStretch. scale is the screen's, as the caller has it. `paths`
// chooses how the pixels are worked out, never which; the program leaves them at the defaults.
//
// The slices are put together in a working bitmap of px(width) x py(height) made from the values
// as passed, filled from (1, 1) with white up to backColour, and copied onto targetDC with the key
// colour left out. Every context and bitmap made for the call is released on every way out.
//
// - A width below 1 is replaced by 1000 x 300 twips only after the working bitmap was made from it,
//   so the final copy asks for more than the bitmap holds and the target is left as it was.
// - Where no working bitmap can be made (a negative or huge size) nothing is drawn; the defaults and
//   the fitted margins are still written back.
// - Failures at the limits reach the caller as RuntimeError, with the target untouched: a null
//   picture (91), a picture or margin whose twips overflow 32 bits, or a smooth slice whose
//   coordinates do not fit 16 bits (Overflow, from BlitPart). Defaults and margins fitted before
//   the failure stay written back.
void DrawSkin(const PicturePtr& picture, gdi::HDC targetDC, std::int32_t& marginX, std::int32_t& marginY,
              std::int32_t& width, std::int32_t& height, std::int16_t smooth, gdi::COLORREF backColour,
              ScreenScale scale, detail::ComposerPaths paths = {});

} // namespace vt::basGeneral
