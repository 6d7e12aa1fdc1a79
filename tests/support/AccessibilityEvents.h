#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace vt::test {

// Listens as a screen reader listens, for the life of one test: accessibility is switched on (as
// a screen reader's bridge switches it on) and every announced event is recorded here (its object,
// its type, the states a state change names) instead of going to the platform. Install the
// runtime's factory before building the controls.
class AccessibilityEvents {
public:
    struct Event {
        QPointer<QObject> object;
        QAccessible::Event type;
        QAccessible::State changed;
    };

    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    int count(const QObject* object, QAccessible::Event type) const;
    const std::vector<Event>& events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    static void record(QAccessibleEvent* event);

    bool m_wasActive;
    QAccessible::UpdateHandler m_previous = nullptr;
    std::vector<Event> m_events;
};

// The interface a screen reader's bridge gets for `control`. A control without one throws, which
// fails the test that asked instead of reading through a null pointer.
QAccessibleInterface& accessibleOf(QWidget& control);

} // namespace vt::test
