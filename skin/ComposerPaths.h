#pragma once

// Which ways the skin engine takes to its pixels: a value the caller hands DrawSkin and
// SmoothStretch, so that tests can hold every fast path against its reference. The program always
// draws with the defaults (the fast paths, with the widest instruction set the processor has).
// Every way draws the same pixels.
namespace vt::basGeneral::detail {

// Which instruction set the blends and the plain composer's keyed copies use.
enum class BlendKernel { Automatic, Sse2, Avx2 };

struct ComposerPaths {
    // DrawSkin and SmoothStretch take their plain reference paths: slices through TransparentBlt or
    // SmoothStretch into a working bitmap; one GetPixel and SetPixel per pixel.
    bool reference = false;
    BlendKernel kernel = BlendKernel::Automatic;
};

// The reference paths.
constexpr ComposerPaths withReferencePaths()
{
    return {true, BlendKernel::Automatic};
}
// The fast paths with `kernel` for the blends.
constexpr ComposerPaths withBlendKernel(BlendKernel kernel)
{
    return {false, kernel};
}

bool avx2Available();
// Whether the blends use AVX2 with `kernel`: where the processor has it, unless SSE2 is asked for
// (AVX2 asked for on a processor without it gives SSE2).
bool blendsUseAvx2(BlendKernel kernel);

} // namespace vt::basGeneral::detail
