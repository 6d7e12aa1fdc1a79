#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace vt::basGeneral {

// Copies a rectangle of srcDC onto a rectangle of another size on dstDC, interpolating each source
// pixel towards its right, lower and lower-right neighbours. Sets SubBusy and leaves it set.
void SmoothStretch(gdi::HDC srcDC, std::int16_t xSrc, std::int16_t ySrc, std::int16_t srcW, std::int16_t srcH,
                   std::int16_t dstW, std::int16_t dstH, std::int16_t xDst, std::int16_t yDst, gdi::HDC dstDC);

} // namespace vt::basGeneral
