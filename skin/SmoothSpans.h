#pragma once

#include "skin/ComposerPaths.h"
#include "skin/PixelRect.h"

namespace vt::basGeneral::detail {

// The smooth stretch's blends over raw pixels, the same pixels as the reference stretch
// for geometry whose 16-bit coordinate sums all fit: destination pixels outside `dst` are not
// written, source pixels outside `src` read as the invalid colour (red -1, green 0, blue 0), and a
// channel below 0 is written as 0. `src` and `dst` must not share pixels. The rows are drawn one
// after another by SmoothSpansByRow, with SSE2, or with AVX2 where the processor has it (the same
// arithmetic, so the same pixels), as `kernel` asks.
void smoothStretchPixels(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH, int xDst,
                         int yDst, const WritablePixelRect& dst, BlendKernel kernel);

} // namespace vt::basGeneral::detail
