#pragma once

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt::test {

using ColourAt = std::function<gdi::COLORREF(int x, int y)>;

// Compares the pixels of a width x height area, row by row: `actual` against `expected`, colours as
// 0x00BBGGRR. A failure names the first wrong pixel with both colours and counts the wrong ones:
//     EXPECT_TRUE(pixelsMatch(40, 20, expectedAt, [&](int x, int y) { return target.at(x, y); }));
::testing::AssertionResult pixelsMatch(int width, int height, const ColourAt& expected, const ColourAt& actual);

// The same for the pixels of a device context.
::testing::AssertionResult pixelsMatch(int width, int height, const ColourAt& expected, gdi::HDC actual);

} // namespace vt::test
