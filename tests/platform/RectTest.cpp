#include "platform/gdi/Rect.h"

#include "support/GdiPrinters.h"

#include <gtest/gtest.h>

#include <climits>

namespace gdi {
namespace {

TEST(Rect, IntersectsToThePixelsBothCover)
{
    struct Case {
        Rect a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{2, 3, 4, 5}, {0, 0, 100, 100}, {2, 3, 4, 5}}, // wholly inside
        {{-3, -2, 5, 4}, {0, 0, 10, 10}, {0, 0, 2, 2}}, // hangs over the top-left corner
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {}},            // touching edges share no pixel
        {{0, 0, 10, 10}, {3, 3, 0, 4}, {}},             // an empty side covers nothing
        {{0, 0, 10, 10}, {3, 3, -4, 4}, {}},
        // Far edges beyond the int range: worked out in 64 bits, the answer lies on the bitmap.
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5, -5, 10, 10}, {-5, -5, 4, 4}},
        {{5, 6, INT_MAX, INT_MAX}, {0, 0, 20, 20}, {5, 6, 15, 14}},
        {{INT_MAX, 0, INT_MAX, 1}, {0, 0, 20, 20}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersected(c.b), c.expected) << c.a << " and " << c.b;
        EXPECT_EQ(c.b.intersected(c.a), c.expected) << c.b << " and " << c.a;
    }
}

TEST(Rect, ContainsPointsAndRectanglesWithinItsEdges)
{
    constexpr Rect bitmap {0, 0, 4, 3};
    static_assert(bitmap.contains(Point {3, 2}));
    static_assert(!bitmap.contains(Point {4, 2}));
    static_assert(!bitmap.contains(Point {-1, 0}));
    static_assert(bitmap.contains(Rect {1, 1, 3, 2}));
    static_assert(!bitmap.contains(Rect {1, 1, 4, 2}));
    static_assert(!bitmap.contains(Rect {-1, 0, 1, 1}));
    static_assert(!bitmap.contains(Rect {2, 0, INT_MAX, 1})); // the far edge does not wrap round
    static_assert(bitmap.size() == Size {4, 3} && bitmap.location() == Point {0, 0});
    static_assert(Rect(Point {1, 2}, Size {3, 4}) == Rect {1, 2, 3, 4});
    static_assert(Rect {1, 1, 0, 5}.isEmpty() && Size {2, -1}.isEmpty() && !Size {1, 1}.isEmpty());
}

} // namespace
} // namespace gdi
