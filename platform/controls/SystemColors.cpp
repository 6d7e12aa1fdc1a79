#include "platform/controls/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <iterator>

namespace vt {

namespace {

// Windows colour indices (COLOR_SCROLLBAR = 0 ... COLOR_INFOBK = 24) and the palette roles that
// stand for them.
struct IndexRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

using P = QPalette;
constexpr IndexRole kRoles[] {
    {P::Active, P::Button},            // 0 scroll bar
    {P::Active, P::Window},            // 1 desktop
    {P::Active, P::Highlight},         // 2 active caption
    {P::Inactive, P::Highlight},       // 3 inactive caption
    {P::Active, P::Window},            // 4 menu
    {P::Active, P::Base},              // 5 window background
    {P::Active, P::Shadow},            // 6 window frame
    {P::Active, P::WindowText},        // 7 menu text
    {P::Active, P::Text},              // 8 window text
    {P::Active, P::HighlightedText},   // 9 caption text
    {P::Active, P::Button},            // 10 active border
    {P::Inactive, P::Button},          // 11 inactive border
    {P::Active, P::Dark},              // 12 application workspace
    {P::Active, P::Highlight},         // 13 highlight
    {P::Active, P::HighlightedText},   // 14 highlighted text
    {P::Active, P::Button},            // 15 button face
    {P::Active, P::Dark},              // 16 button shadow
    {P::Disabled, P::Text},            // 17 grey text
    {P::Active, P::ButtonText},        // 18 button text
    {P::Inactive, P::HighlightedText}, // 19 inactive caption text
    {P::Active, P::Light},             // 20 button highlight
    {P::Active, P::Shadow},            // 21 dark shadow
    {P::Active, P::Midlight},          // 22 light
    {P::Active, P::ToolTipText},       // 23 info text
    {P::Active, P::ToolTipBase},       // 24 info background
};

// An index past the table reads as window text.
IndexRole roleOf(unsigned index)
{
    return index < std::size(kRoles) ? kRoles[index] : IndexRole {P::Active, P::WindowText};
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
