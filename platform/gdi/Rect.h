#pragma once

#include "platform/gdi/Point.h"
#include "platform/gdi/Size.h"

#include <algorithm>

// A rectangle of pixels: the columns x .. x + width - 1 and the rows y .. y + height - 1. The far
// edges are worked out in 64 bits, so a rectangle anywhere in the int range, however wide, can be
// intersected and tested without overflow; what an intersection returns lies within both
// rectangles and so fits an int again.
namespace gdi {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr Rect() = default;
    constexpr Rect(int left, int top, int w, int h)
        : x(left)
        , y(top)
        , width(w)
        , height(h)
    {
    }
    constexpr Rect(Point location, Size size)
        : x(location.x)
        , y(location.y)
        , width(size.width)
        , height(size.height)
    {
    }

    constexpr Point location() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    // One past the last column and row.
    constexpr long long right() const { return static_cast<long long>(x) + width; }
    constexpr long long bottom() const { return static_cast<long long>(y) + height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }

    constexpr bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    // Whether every pixel of a non-empty `other` lies within this rectangle.
    constexpr bool contains(const Rect& other) const
    {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }

    // The pixels both rectangles cover; an empty rectangle (0, 0, 0, 0) where they share none.
    constexpr Rect intersected(const Rect& other) const
    {
        if (isEmpty() || other.isEmpty())
            return {};
        const long long left = std::max(x, other.x);
        const long long top = std::max(y, other.y);
        const long long farRight = std::min(right(), other.right());
        const long long farBottom = std::min(bottom(), other.bottom());
        if (left >= farRight || top >= farBottom)
            return {};
        return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(farRight - left),
                static_cast<int>(farBottom - top)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace gdi
