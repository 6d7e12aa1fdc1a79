#include "skin/SmoothSpans.h"

#include "skin/SmoothSpansByRow.h"

namespace vt::basGeneral::detail {

void smoothStretchPixels(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH, int xDst,
                         int yDst, const WritablePixelRect& dst, BlendKernel kernel)
{
    // Kept from call to call, so that a small stretch allocates nothing. The skin engine runs on the
    // GUI thread only.
    static SmoothSpansByRow stretch;
    if (!stretch.prepare(src, xSrc, ySrc, srcW, srcH, dstW, dstH, xDst, yDst, dst.width, dst.height, kernel))
        return;
    for (int y = stretch.top(); y < stretch.bottom(); ++y)
        stretch.drawRow(y, dst.row(y), false);
}

} // namespace vt::basGeneral::detail
