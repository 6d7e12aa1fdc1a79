#pragma once

#include <QMouseEvent>
#include <QRect>

namespace vt {

// The runtime's Click of a label or an image: the left button pressed over the control and
// released over it again.
class ClickGesture {
public:
    void press(const QMouseEvent& event) { m_pressed = event.button() == Qt::LeftButton; }

    // Whether this release completes a click within `area` (the control's own rectangle).
    bool release(const QMouseEvent& event, const QRect& area)
    {
        const bool click = m_pressed && event.button() == Qt::LeftButton && area.contains(event.position().toPoint());
        m_pressed = false;
        return click;
    }

private:
    bool m_pressed = false;
};

} // namespace vt
