#include "skin/SmoothSpans.h"

#include "skin/SmoothSpansByRow.h"

namespace vt::basGeneral::detail {

namespace {

BlendKernel& forcedKernel()
{
    static BlendKernel kernel = BlendKernel::Automatic;
    return kernel;
}

} // namespace

bool avx2Available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool blendsUseAvx2()
{
    const BlendKernel kernel = forcedKernel();
    return kernel == BlendKernel::Avx2 || (kernel == BlendKernel::Automatic && avx2Available());
}

ScopedBlendKernel::ScopedBlendKernel(BlendKernel kernel)
    : m_previous(forcedKernel())
{
    forcedKernel() = kernel == BlendKernel::Avx2 && !avx2Available() ? BlendKernel::Sse2 : kernel;
}

ScopedBlendKernel::~ScopedBlendKernel()
{
    forcedKernel() = m_previous;
}

void smoothStretchPixels(const PixelRect& src, int xSrc, int ySrc, int srcW, int srcH, int dstW, int dstH, int xDst,
                         int yDst, const WritablePixelRect& dst)
{
    // Kept from call to call, so that a small stretch allocates nothing. The skin engine runs on the
    // GUI thread only.
    static SmoothSpansByRow stretch;
    if (!stretch.prepare(src, xSrc, ySrc, srcW, srcH, dstW, dstH, xDst, yDst, dst.width, dst.height))
        return;
    for (int y = stretch.top(); y < stretch.bottom(); ++y)
        stretch.drawRow(y, dst.row(y), false);
}

} // namespace vt::basGeneral::detail
