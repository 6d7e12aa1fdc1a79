#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::basGeneral::detail {

// Raw RGB32 pixels (0xffRRGGBB) of a bitmap or a buffer, row by row, `stride` pixels apart, for the
// skin engine's loops that have resolved their contexts once per call.
struct PixelRect {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    bool contains(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width)
            && static_cast<unsigned>(y) < static_cast<unsigned>(height);
    }
    const std::uint32_t* row(int y) const { return pixels + y * stride; }
};

// The same for writing.
struct WritablePixelRect {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    std::uint32_t* row(int y) const { return pixels + y * stride; }
};

} // namespace vt::basGeneral::detail
