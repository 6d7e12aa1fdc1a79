/*
 * Collects Qt accessibility events for a test while an instance lives. The constructor remembers
 * whether accessibility was active and the previous handler. It then routes every update to the
 * static record function and turns platform listening on. The destructor undoes those steps.
 * Events are appended to the instance in g_listening, which the latest construction sets. count
 * then tallies matching events by object and type, and accessibleOf fetches an interface or
 * throws.
 */
#include "support/AccessibilityEvents.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <stdexcept>

namespace vt::test {

namespace {

// Set by construction and cleared by destruction; events arriving with no instance are dropped.
AccessibilityEvents* g_listening = nullptr;

// Qt delivers accessibility events only while its platform layer says a screen reader listens;
// that switch is the platform's own (the offscreen platform has one, off by default).
void setListening(bool on)
{
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* accessibility = platform->accessibility())
            accessibility->setActive(on);
}

} // namespace

AccessibilityEvents::AccessibilityEvents()
    : m_wasActive(QAccessible::isActive())
{
    g_listening = this;
    m_previous = QAccessible::installUpdateHandler(&record);
    setListening(true);
}

AccessibilityEvents::~AccessibilityEvents()
{
    setListening(m_wasActive);
    QAccessible::installUpdateHandler(m_previous);
    g_listening = nullptr;
}

int AccessibilityEvents::count(const QObject* object, QAccessible::Event type) const
{
    int n = 0;
    for (const Event& event : m_events)
        n += event.object == object && event.type == type ? 1 : 0;
    return n;
}

void AccessibilityEvents::record(QAccessibleEvent* event)
{
    if (!g_listening)
        return;
    // The changed states are read only for StateChanged events; other events record an empty set.
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    g_listening->m_events.push_back({event->object(), event->type(), changed});
}

QAccessibleInterface& accessibleOf(QWidget& control)
{
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&control);
    if (!found)
        throw std::runtime_error("no accessible interface for a " + std::string(control.metaObject()->className()));
    return *found;
}

} // namespace vt::test
