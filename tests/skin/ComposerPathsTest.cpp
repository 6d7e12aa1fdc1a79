/*
 * Checks that a default ComposerPaths takes the fast paths with the automatic kernel, that
 * withReferencePaths and withBlendKernel each change only their own field, and that blendsUseAvx2
 * gives AVX2 only where the processor has it.
 */
#include "skin/ComposerPaths.h"

#include <gtest/gtest.h>

namespace vt::basGeneral::detail {
namespace {

TEST(ComposerPaths, TheDefaultsAreTheFastPathsWithTheWidestKernelTheProcessorHas)
{
    constexpr ComposerPaths defaults;
    EXPECT_FALSE(defaults.reference);
    EXPECT_EQ(defaults.kernel, BlendKernel::Automatic);
    EXPECT_EQ(blendsUseAvx2(defaults.kernel), avx2Available());
    EXPECT_TRUE(withReferencePaths().reference);
    EXPECT_FALSE(withBlendKernel(BlendKernel::Sse2).reference);
}

TEST(ComposerPaths, AKernelAskedForIsTakenWhereTheProcessorHasIt)
{
    EXPECT_FALSE(blendsUseAvx2(BlendKernel::Sse2));
    // AVX2 asked for on a processor without it blends with SSE2.
    EXPECT_EQ(blendsUseAvx2(BlendKernel::Avx2), avx2Available());
    // The kernel asked for is stored as asked, even on a processor without AVX2; only
    // blendsUseAvx2 falls back.
    EXPECT_EQ(withBlendKernel(BlendKernel::Avx2).kernel, BlendKernel::Avx2);
}

} // namespace
} // namespace vt::basGeneral::detail
