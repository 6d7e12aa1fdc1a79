#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vt {

// Where the style page goes so that it never covers the form it styles: to the right of the
// designer's window when the screen has room for the whole page there, else below it, else docked
// inside the designer's window beside the form. Frames are window frames in screen coordinates.
struct PagePlacement {
    enum class Side { Right, Below, Dock };

    Side side = Side::Dock;
    QPoint topLeft; // of the page's frame, for Right and Below

    static PagePlacement beside(const QRect& formFrame, const QSize& pageFrame, const QRect& screen);
};

} // namespace vt
