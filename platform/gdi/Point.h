#pragma once

// A pixel position on a bitmap: x to the right, y down from the top-left pixel.
namespace gdi {

struct Point {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Point&) const = default;
};

} // namespace gdi
