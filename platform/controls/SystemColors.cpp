#include "platform/controls/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace vt {

namespace {

// Windows colour indices (COLOR_SCROLLBAR = 0 ... COLOR_INFOBK = 24) and the palette roles that
// stand for them.
struct IndexRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

IndexRole roleOf(unsigned index)
{
    using P = QPalette;
    switch (index) {
    case 0:
        return {P::Active, P::Button}; // scroll bar
    case 1:
        return {P::Active, P::Window}; // desktop
    case 2:
        return {P::Active, P::Highlight}; // active caption
    case 3:
        return {P::Inactive, P::Highlight}; // inactive caption
    case 4:
        return {P::Active, P::Window}; // menu
    case 5:
        return {P::Active, P::Base}; // window background
    case 6:
        return {P::Active, P::Shadow}; // window frame
    case 7:
        return {P::Active, P::WindowText}; // menu text
    case 8:
        return {P::Active, P::Text}; // window text
    case 9:
        return {P::Active, P::HighlightedText}; // caption text
    case 10:
        return {P::Active, P::Button}; // active border
    case 11:
        return {P::Inactive, P::Button}; // inactive border
    case 12:
        return {P::Active, P::Dark}; // application workspace
    case 13:
        return {P::Active, P::Highlight}; // highlight
    case 14:
        return {P::Active, P::HighlightedText}; // highlighted text
    case 15:
        return {P::Active, P::Button}; // button face
    case 16:
        return {P::Active, P::Dark}; // button shadow
    case 17:
        return {P::Disabled, P::Text}; // grey text
    case 18:
        return {P::Active, P::ButtonText}; // button text
    case 19:
        return {P::Inactive, P::HighlightedText}; // inactive caption text
    case 20:
        return {P::Active, P::Light}; // button highlight
    case 21:
        return {P::Active, P::Shadow}; // dark shadow
    case 22:
        return {P::Active, P::Midlight}; // light
    case 23:
        return {P::Active, P::ToolTipText}; // info text
    case 24:
        return {P::Active, P::ToolTipBase}; // info background
    default:
        return {P::Active, P::WindowText};
    }
}

} // namespace

gdi::COLORREF resolveColour(gdi::COLORREF c)
{
    if (!isSystemColour(c))
        return c & 0x00FFFFFFu;
    const IndexRole r = roleOf(c & 0xFFu);
    const QColor q = QGuiApplication::palette().color(r.group, r.role);
    return gdi::RGB(q.red(), q.green(), q.blue());
}

QColor toQColor(gdi::COLORREF c)
{
    const gdi::COLORREF plain = resolveColour(c);
    return QColor(gdi::GetRValue(plain), gdi::GetGValue(plain), gdi::GetBValue(plain));
}

} // namespace vt
