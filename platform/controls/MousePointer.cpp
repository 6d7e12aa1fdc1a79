#include "platform/controls/MousePointer.h"

#include <QWidget>

namespace vt {

// Maps a MousePointer number to a Qt cursor on the widget. MousePointerProperty keeps both
// settings and reapplies the pair whenever either one changes, so the order of the two assignments
// doesn't matter.
void applyMousePointer(QWidget& widget, int pointer, const QCursor& mouseIcon)
{
    switch (pointer) {
    case vbArrow:
        widget.setCursor(Qt::ArrowCursor);
        break;
    case vbCrosshair:
        widget.setCursor(Qt::CrossCursor);
        break;
    case vbIbeam:
        widget.setCursor(Qt::IBeamCursor);
        break;
    case vbSizeAll:
        widget.setCursor(Qt::SizeAllCursor);
        break;
    case vbHourglass:
        widget.setCursor(Qt::WaitCursor);
        break;
    case vbNoDrop:
        widget.setCursor(Qt::ForbiddenCursor);
        break;
    case vbCustom:
        widget.setCursor(mouseIcon);
        break;
    default:
        // vbDefault and every unlisted number land here; an unset cursor lets the widget show its
        // parent's.
        widget.unsetCursor();
        break;
    }
}

void MousePointerProperty::setMousePointer(int pointer)
{
    m_pointer = pointer;
    applyMousePointer(m_widget, m_pointer, m_icon);
}

void MousePointerProperty::setMouseIcon(const QCursor& icon)
{
    m_icon = icon;
    applyMousePointer(m_widget, m_pointer, m_icon);
}

} // namespace vt
