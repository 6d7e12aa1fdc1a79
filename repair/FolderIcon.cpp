#include "repair/FolderIcon.h"

#include <algorithm>

namespace vt::repair {

namespace {

constexpr int kOpaqueAlpha = 128;
constexpr int kLowestHue = 30;  // degrees: amber
constexpr int kHighestHue = 65; // degrees: a little past pure yellow (60)
constexpr double kLeastSaturation = 0.35;
constexpr double kLeastValue = 0.5;
constexpr double kLeastShareOfOpaque = 0.5;
constexpr double kLeastShareOfPicture = 0.25;
constexpr double kLeastAspect = 1.05;
constexpr double kMostAspect = 2.2;
constexpr double kLeastFill = 0.5;

bool folderColoured(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const int most = std::max({r, g, b});
    const int least = std::min({r, g, b});
    if (most == 0 || most - least < kLeastSaturation * most || most < kLeastValue * 255)
        return false;
    // The hue as HSV has it: from red (0°) through yellow (60°) to green (120°) when red or green
    // is the largest; a colour whose blue is the largest lies far from amber and yellow.
    const double range = most - least;
    double hue = 0;
    if (most == r)
        hue = 60.0 * (g - b) / range;
    else if (most == g)
        hue = 60.0 * (2.0 + (b - r) / range);
    else
        return false;
    return hue >= kLowestHue && hue <= kHighestHue;
}

} // namespace

bool looksLikeFolder(const QImage& original)
{
    if (original.isNull())
        return false;
    const QImage icon = original.convertToFormat(QImage::Format_ARGB32);
    double opaque = 0; // counts of pixels, in doubles for the shares below
    double folder = 0;
    int left = icon.width(), right = -1, top = icon.height(), bottom = -1;
    for (int y = 0; y < icon.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            if (qAlpha(line[x]) < kOpaqueAlpha)
                continue;
            ++opaque;
            if (!folderColoured(line[x]))
                continue;
            ++folder;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (folder == 0 || folder < kLeastShareOfOpaque * opaque
        || folder < kLeastShareOfPicture * icon.width() * icon.height())
        return false;
    const double width = right - left + 1;
    const double height = bottom - top + 1;
    const double aspect = width / height;
    return aspect >= kLeastAspect && aspect <= kMostAspect && folder >= kLeastFill * width * height;
}

} // namespace vt::repair
