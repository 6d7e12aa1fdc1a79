#pragma once

#include <QCursor>

class QWidget;

// The runtime's MousePointer setting: which cursor shows while the mouse is over a control.
// 0 is the default (the control shows whatever its container shows), 99 the control's own MouseIcon;
// a few stock numbers map to Qt's shapes. A number without a shape here counts as the default.
namespace vt {

enum MousePointerSetting : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeAll = 5,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbCustom = 99,
};

// Shows the cursor of a setting over the widget; with vbCustom it shows `mouseIcon`.
void applyMousePointer(QWidget& widget, int pointer, const QCursor& mouseIcon);

// A control's MousePointer and MouseIcon pair, kept together so that changing either one applies
// the result to the widget at once.
class MousePointerProperty {
public:
    explicit MousePointerProperty(QWidget& widget)
        : m_widget(widget)
    {
    }

    int MousePointer() const { return m_pointer; }
    void setMousePointer(int pointer);
    const QCursor& MouseIcon() const { return m_icon; }
    void setMouseIcon(const QCursor& icon);

private:
    QWidget& m_widget;
    int m_pointer = vbDefault;
    QCursor m_icon;
};

} // namespace vt
