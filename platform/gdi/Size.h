#pragma once

// A width and height in pixels. A size with either side at or below 0 covers nothing.
namespace gdi {

struct Size {
    int width = 0;
    int height = 0;

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const Size&) const = default;
};

} // namespace gdi
