#pragma once

#include "FakeNotifications.h"
#include "FakeUDisks.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QThread>

#include <memory>

namespace vt::test {

// What the watch talks to, none of it the machine's: a system-like bus with udisks2 on it and a
// session-like bus with a notification server, each a dbus-daemon of the test's own. The fakes
// answer on a thread of their own, as separate programs would; the watch gets connections of
// its own to both buses.
class WatchRig {
public:
    WatchRig();
    ~WatchRig();
    WatchRig(const WatchRig&) = delete;
    WatchRig& operator=(const WatchRig&) = delete;

    // Empty when everything runs, else what did not start.
    const QString& problem() const { return m_problem; }

    QDBusConnection& system() { return m_watchSystem; }
    QDBusConnection& session() { return m_watchSession; }
    FakeUDisks& udisks() { return *m_udisks; }
    FakeNotifications& notifications() { return *m_notifications; }

    // Lets everything sent so far on both buses reach the watch and its handlers run: a round trip
    // from the watch's connections to each fake, then the watch's waiting events.
    void settle();

private:
    PrivateBus m_systemBus {PrivateBus::System};
    PrivateBus m_sessionBus {PrivateBus::Session};
    QString m_names[4];
    QDBusConnection m_fakeSystem {QString()};
    QDBusConnection m_fakeSession {QString()};
    QDBusConnection m_watchSystem {QString()};
    QDBusConnection m_watchSession {QString()};
    QThread m_thread;
    std::unique_ptr<FakeUDisks> m_udisks;
    std::unique_ptr<FakeNotifications> m_notifications;
    QString m_problem;
};

// Runs the event loop until `done` answers true; false when it has not after a long while (a
// guard against a hung test, not a measure of speed).
template <class Done>
bool waitUntil(Done done);

} // namespace vt::test

#include <QCoreApplication>
#include <QDeadlineTimer>

template <class Done>
bool vt::test::waitUntil(Done done)
{
    const QDeadlineTimer guard(60000);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}
