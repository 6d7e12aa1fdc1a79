#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Rect.h"
#include "skin/ComposerPaths.h"

#include <cstdint>

namespace vt::basGeneral {

// The key colour of a skin: the colour of pixel (0, 0) of `dc` when it is one of the eight key
// colours, otherwise magenta.
gdi::COLORREF GetMaskColor(gdi::HDC dc);

namespace detail {
// The key colour for a picture whose pixel (0, 0) has colour `topLeft`: the rule of GetMaskColor
// for a caller that has the pixel already.
gdi::COLORREF keyColourFor(gdi::COLORREF topLeft);
} // namespace detail

// Copies one slice: smoothly through SmoothStretch when `smooth` is exactly -1, otherwise with
// TransparentBlt leaving out `maskColour`. The smooth path takes its coordinates and sizes as 16-bit
// values: one outside -32768..32767 raises RuntimeError(Overflow) before anything is drawn. `paths`
// are handed to SmoothStretch.
void BlitPart(gdi::HDC destDC, std::int32_t xDest, std::int32_t yDest, std::int32_t wDest, std::int32_t hDest,
              gdi::HDC srcDC, std::int32_t xSrc, std::int32_t ySrc, std::int32_t wSrc, std::int32_t hSrc,
              gdi::COLORREF maskColour, std::int16_t smooth, detail::ComposerPaths paths = {});

// The same with the two rectangles as values: the form the skin engine itself calls.
void BlitPart(gdi::HDC destDC, const gdi::Rect& dest, gdi::HDC srcDC, const gdi::Rect& src, gdi::COLORREF maskColour,
              std::int16_t smooth, detail::ComposerPaths paths = {});

} // namespace vt::basGeneral
