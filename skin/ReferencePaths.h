#pragma once

// A seam for tests: while a guard is alive, DrawSkin and SmoothStretch take their plain reference
// paths (slices through TransparentBlt or SmoothStretch into a working bitmap; one GetPixel and
// SetPixel per pixel), which every fast path must match pixel for pixel. Nothing installs one in
// the program.
namespace vt::basGeneral::detail {

bool referencePathsForced();

class ScopedReferencePaths {
public:
    ScopedReferencePaths();
    ~ScopedReferencePaths();
    ScopedReferencePaths(const ScopedReferencePaths&) = delete;
    ScopedReferencePaths& operator=(const ScopedReferencePaths&) = delete;

private:
    bool m_previous;
};

} // namespace vt::basGeneral::detail
