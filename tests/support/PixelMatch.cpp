/*
 * Compares two pixel sources over a rectangle and reports through a GoogleTest assertion result.
 * The device-context overload wraps GetPixel in a lambda and hands it to the function overload.
 * That overload counts every mismatch but keeps only the first in row order for the message.
 */
#include "support/PixelMatch.h"

#include <QString>

#include <string>

namespace vt::test {

namespace {

std::string colour(gdi::COLORREF c)
{
    // Pads to six hex digits, so pure red 0xFF prints as 0x0000FF in the 0x00BBGGRR layout.
    return "0x" + QString::number(c, 16).rightJustified(6, QLatin1Char('0')).toUpper().toStdString();
}

} // namespace

::testing::AssertionResult pixelsMatch(int width, int height, const ColourAt& expected, const ColourAt& actual)
{
    long long wrong = 0;
    int firstX = 0;
    int firstY = 0;
    gdi::COLORREF firstExpected = 0;
    gdi::COLORREF firstActual = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const gdi::COLORREF e = expected(x, y);
            const gdi::COLORREF a = actual(x, y);
            if (e == a)
                continue;
            // The count is tested before it is raised, so only the first mismatch is recorded.
            if (wrong++ == 0) {
                firstX = x;
                firstY = y;
                firstExpected = e;
                firstActual = a;
            }
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    // The total is widened to long long so that large areas do not overflow int.
    return ::testing::AssertionFailure() << wrong << " of " << static_cast<long long>(width) * height
                                         << " pixels wrong; the first at (" << firstX << ", " << firstY
                                         << "): expected " << colour(firstExpected) << ", actual "
                                         << colour(firstActual);
}

::testing::AssertionResult pixelsMatch(int width, int height, const ColourAt& expected, gdi::HDC actual)
{
    return pixelsMatch(width, height, expected, [actual](int x, int y) { return gdi::GetPixel(actual, x, y); });
}

} // namespace vt::test
