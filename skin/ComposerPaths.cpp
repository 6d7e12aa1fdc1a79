#include "skin/ComposerPaths.h"

namespace vt::basGeneral::detail {

bool avx2Available()
{
    // The processor is asked once; later calls reuse the answer.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool blendsUseAvx2(BlendKernel kernel)
{
    return kernel != BlendKernel::Sse2 && avx2Available();
}

} // namespace vt::basGeneral::detail
