#pragma once

#include "platform/gdi/Gdi.h"
#include "skin/ComposerPaths.h"

#include <cstdint>

namespace vt::basGeneral {

// Copies a rectangle of srcDC onto a rectangle of another size on dstDC, interpolating each source
// pixel towards its right, lower and lower-right neighbours. Sets SubBusy and leaves it set.
//
// Source pixel (j, i) covers the destination columns and rows between the span ends
// R(dstW / srcW * j) and R(dstW / srcW * (j + 1)) (likewise for rows), rounded halves to even, so
// every destination pixel is written exactly once. Its neighbours are read one pixel beyond the
// rectangle too; an unreadable pixel (0xFFFFFFFF) enters the blend as red -1, green 0, blue 0.
// Each block is blended down its left and right edges first, rounded, then across.
//
// A blended channel below 0 (only red, and only next to an unreadable neighbour) is written as 0.
// Coordinates are 16-bit: a read or write whose coordinate sum leaves -32768..32767 is skipped,
// and a skipped read leaves that neighbour at the value it had before (0 before the first read).
// Nothing is written for a source context of 0 or for a size of 0 or less. `paths` chooses how the
// pixels are worked out, never which; the program leaves them at the defaults.
void SmoothStretch(gdi::HDC srcDC, std::int16_t xSrc, std::int16_t ySrc, std::int16_t srcW, std::int16_t srcH,
                   std::int16_t dstW, std::int16_t dstH, std::int16_t xDst, std::int16_t yDst, gdi::HDC dstDC,
                   detail::ComposerPaths paths = {});

} // namespace vt::basGeneral
