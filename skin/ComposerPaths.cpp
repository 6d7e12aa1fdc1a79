#include "skin/ComposerPaths.h"

#include <utility>

namespace vt::basGeneral::detail {

namespace {
ComposerPaths& inForce()
{
    static ComposerPaths paths;
    return paths;
}
} // namespace

ComposerPaths composerPaths()
{
    return inForce();
}

ComposerPaths withReferencePaths()
{
    ComposerPaths paths = inForce();
    paths.reference = true;
    return paths;
}

ComposerPaths withBlendKernel(BlendKernel kernel)
{
    ComposerPaths paths = inForce();
    paths.kernel = kernel;
    return paths;
}

ScopedComposerPaths::ScopedComposerPaths(ComposerPaths paths)
    : m_previous(inForce())
{
    if (paths.kernel == BlendKernel::Avx2 && !avx2Available())
        paths.kernel = BlendKernel::Sse2;
    inForce() = paths;
}

ScopedComposerPaths::~ScopedComposerPaths()
{
    inForce() = m_previous;
}

bool avx2Available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool blendsUseAvx2()
{
    const BlendKernel kernel = inForce().kernel;
    return kernel == BlendKernel::Avx2 || (kernel == BlendKernel::Automatic && avx2Available());
}

} // namespace vt::basGeneral::detail
