/*
 * Chooses where the style page's frame goes: to the right of the form frame when the page's height
 * and right edge fit the screen, else below it when its width and bottom edge fit, else Dock with
 * no position. The coordinate along the form is clamped by keepInside.
 */
#include "designer/PagePlacement.h"

#include <algorithm>

namespace vt {

namespace {

// The start of a span of `length` placed at `wanted` and pushed inside [first, last] when it fits.
int keepInside(int wanted, int length, int first, int last)
{
    // For example, keepInside(700, 400, 0, 999) gives min(700, 600) = 600, pulling the span up to
    // end at 999; a span longer than the range starts at first.
    return std::max(first, std::min(wanted, last - length + 1));
}

} // namespace

PagePlacement PagePlacement::beside(const QRect& formFrame, const QSize& pageFrame, const QRect& screen)
{
    PagePlacement placement;
    const bool fitsHigh = pageFrame.height() <= screen.height();
    const bool fitsWide = pageFrame.width() <= screen.width();
    const int right = formFrame.right() + 1;
    if (fitsHigh && right + pageFrame.width() - 1 <= screen.right()) {
        placement.side = Side::Right;
        placement.topLeft
            = QPoint(right, keepInside(formFrame.top(), pageFrame.height(), screen.top(), screen.bottom()));
        return placement;
    }
    const int below = formFrame.bottom() + 1;
    if (fitsWide && below + pageFrame.height() - 1 <= screen.bottom()) {
        placement.side = Side::Below;
        placement.topLeft
            = QPoint(keepInside(formFrame.left(), pageFrame.width(), screen.left(), screen.right()), below);
        return placement;
    }
    placement.side = Side::Dock;
    return placement;
}

} // namespace vt
