/*
 * Describes a control painted on a widget to accessibility tools: it reports a "name (type)"
 * label, a screen rectangle from its surface-local place, read-only state and the surface as
 * parent, and returns empty values once the surface pointer is null.
 */
#include "designer/PaintedControlAccessible.h"

#include <QWindow>

namespace vt {

PaintedControlAccessible::PaintedControlAccessible(QWidget& surface, const QString& name, const QString& type,
                                                   const QRect& place)
    : m_surface(&surface)
    , m_name(QStringLiteral("%1 (%2)").arg(name, type))
    , m_place(place)
{
}

QWindow* PaintedControlAccessible::window() const
{
    return m_surface ? m_surface->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PaintedControlAccessible::parent() const
{
    return m_surface ? QAccessible::queryAccessibleInterface(m_surface.data()) : nullptr;
}

QString PaintedControlAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? m_name : QString();
}

QRect PaintedControlAccessible::rect() const
{
    if (!m_surface)
        return {};
    // The place is in surface coordinates; mapToGlobal turns its corner into screen coordinates
    // and the size is kept.
    return QRect(m_surface->mapToGlobal(m_place.topLeft()), m_place.size());
}

QAccessible::State PaintedControlAccessible::state() const
{
    QAccessible::State state;
    // Shown as a frame only: it cannot be selected, styled or edited here.
    state.readOnly = true;
    // Reported invisible whenever the surface is gone or hidden.
    state.invisible = !m_surface || !m_surface->isVisible();
    return state;
}

} // namespace vt
