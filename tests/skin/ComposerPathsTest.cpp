#include "skin/ComposerPaths.h"

#include <gtest/gtest.h>

namespace vt::basGeneral::detail {
namespace {

TEST(ComposerPaths, GuardsNestChangingOneChoiceEachAndPutThePreviousBack)
{
    EXPECT_FALSE(composerPaths().reference);
    EXPECT_EQ(composerPaths().kernel, BlendKernel::Automatic);
    EXPECT_EQ(blendsUseAvx2(), avx2Available());
    {
        const ScopedComposerPaths sse2(withBlendKernel(BlendKernel::Sse2));
        EXPECT_FALSE(blendsUseAvx2());
        {
            // The reference paths inside a kernel's guard keep that kernel.
            const ScopedComposerPaths reference(withReferencePaths());
            EXPECT_TRUE(composerPaths().reference);
            EXPECT_EQ(composerPaths().kernel, BlendKernel::Sse2);
        }
        EXPECT_FALSE(composerPaths().reference);
        {
            // AVX2 is only put in force where the processor has it.
            const ScopedComposerPaths avx2(withBlendKernel(BlendKernel::Avx2));
            EXPECT_EQ(composerPaths().kernel, avx2Available() ? BlendKernel::Avx2 : BlendKernel::Sse2);
            EXPECT_EQ(blendsUseAvx2(), avx2Available());
        }
        EXPECT_EQ(composerPaths().kernel, BlendKernel::Sse2);
    }
    EXPECT_FALSE(composerPaths().reference);
    EXPECT_EQ(composerPaths().kernel, BlendKernel::Automatic);
}

} // namespace
} // namespace vt::basGeneral::detail
