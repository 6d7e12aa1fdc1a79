/*
 * Checks that pixelsMatch passes when two colour functions agree and, when they differ, reports
 * how many pixels are wrong and names the first one with both colours.
 */
#include "support/PixelMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace vt::test {
namespace {

TEST(PixelMatch, NamesTheFirstWrongPixelWithBothColoursAndCountsTheWrongOnes)
{
    const auto expected = [](int, int) -> gdi::COLORREF { return 0x0000FF; };
    // Green only where x >= 2 and y >= 1, so in a 4 by 3 grid the wrong pixels are columns 2 and 3
    // of rows 1 and 2: 4 pixels, the first at (2, 1).
    const auto twoWrong = [](int x, int y) -> gdi::COLORREF { return y >= 1 && x >= 2 ? 0x00FF00 : 0x0000FF; };
    EXPECT_TRUE(pixelsMatch(4, 3, expected, expected));
    const ::testing::AssertionResult result = pixelsMatch(4, 3, expected, twoWrong);
    EXPECT_FALSE(result);
    EXPECT_EQ(std::string(result.message()),
              "4 of 12 pixels wrong; the first at (2, 1): expected 0x0000FF, actual 0x00FF00");
}

} // namespace
} // namespace vt::test
