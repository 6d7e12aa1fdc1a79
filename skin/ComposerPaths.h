#pragma once

// Which ways the skin engine takes to its pixels, kept in one place so that tests can hold every
// fast path against its reference: the program never changes them and runs on the defaults (the
// fast paths, with the widest instruction set the processor has). Every way draws the same pixels.
namespace vt::basGeneral::detail {

// Which instruction set the blends and the plain composer's keyed copies use.
enum class BlendKernel { Automatic, Sse2, Avx2 };

struct ComposerPaths {
    // DrawSkin and SmoothStretch take their plain reference paths: slices through TransparentBlt or
    // SmoothStretch into a working bitmap; one GetPixel and SetPixel per pixel.
    bool reference = false;
    BlendKernel kernel = BlendKernel::Automatic;
};

// The paths in force now.
ComposerPaths composerPaths();
// The paths in force now with the reference paths taken, or with `kernel` for the blends.
ComposerPaths withReferencePaths();
ComposerPaths withBlendKernel(BlendKernel kernel);

// Puts `paths` in force for the guard's lifetime (Avx2 only where avx2Available(), else Sse2), and
// the previous ones back when it goes.
class ScopedComposerPaths {
public:
    explicit ScopedComposerPaths(ComposerPaths paths);
    ~ScopedComposerPaths();
    ScopedComposerPaths(const ScopedComposerPaths&) = delete;
    ScopedComposerPaths& operator=(const ScopedComposerPaths&) = delete;

private:
    ComposerPaths m_previous;
};

bool avx2Available();
// Whether the blends use AVX2 now: where the processor has it, unless SSE2 is in force.
bool blendsUseAvx2();

} // namespace vt::basGeneral::detail
