#pragma once

#include "platform/Picture.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace vt::basGeneral {

// Draws `picture` onto targetDC at width x height twips as a nine-slice skin: corners unstretched,
// edges stretched along, the centre both ways, the picture's key colour left out. marginX, marginY,
// width and height are the caller's variables: defaults and shrunk margins are written back.
// smooth = -1 stretches through SmoothStretch.
void DrawSkin(const PicturePtr& picture, gdi::HDC targetDC, std::int32_t& marginX, std::int32_t& marginY,
              std::int32_t& width, std::int32_t& height, std::int16_t smooth, gdi::COLORREF backColour);

} // namespace vt::basGeneral
