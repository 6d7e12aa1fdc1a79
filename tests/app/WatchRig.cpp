/*
 * Starts a pair of private system and session buses and puts fake UDisks and notification services
 * on them for watch tests. Each side gets its own named connection on each bus: one for the fakes
 * and one for the code under test. The fakes run on their own thread, so they can answer calls
 * while the test thread is blocked. When setup fails, `m_problem` holds the reason and the rest is
 * skipped. The destructor undoes the setup in reverse order.
 */
#include "WatchRig.h"

#include "app/watch/DesktopNotifier.h"
#include "app/watch/UDisksVolumes.h"

#include <QDBusMessage>

namespace vt::test {

namespace {

// Counts rigs made in this process, so connection names never repeat between rigs.
int g_rigs = 0;

QDBusConnection connectTo(const QString& address, const QString& name)
{
    return QDBusConnection::connectToBus(address, name);
}

} // namespace

WatchRig::WatchRig()
{
    if (m_systemBus.address().isEmpty() || m_sessionBus.address().isEmpty()) {
        m_problem = m_systemBus.problem() + m_sessionBus.problem();
        return;
    }
    // Qt hands back an already open connection when a name is reused, so each rig needs fresh
    // names for its four connections.
    const QString rig = QString::number(++g_rigs);
    m_names[0] = QStringLiteral("fake-system-") + rig;
    m_names[1] = QStringLiteral("fake-session-") + rig;
    m_names[2] = QStringLiteral("watch-system-") + rig;
    m_names[3] = QStringLiteral("watch-session-") + rig;
    m_fakeSystem = connectTo(m_systemBus.address(), m_names[0]);
    m_fakeSession = connectTo(m_sessionBus.address(), m_names[1]);
    m_watchSystem = connectTo(m_systemBus.address(), m_names[2]);
    m_watchSession = connectTo(m_sessionBus.address(), m_names[3]);
    if (!m_fakeSystem.isConnected() || !m_fakeSession.isConnected() || !m_watchSystem.isConnected()
        || !m_watchSession.isConnected()) {
        m_problem = QStringLiteral("cannot connect to the private buses");
        return;
    }
    m_udisks = std::make_unique<FakeUDisks>(m_fakeSystem);
    m_notifications = std::make_unique<FakeNotifications>(m_fakeSession);
    // Both fakes are moved to `m_thread` before it starts, so the blocking calls in `settle` can
    // still get an answer.
    m_udisks->moveToThread(&m_thread);
    m_notifications->moveToThread(&m_thread);
    m_thread.start();
    if (!m_fakeSystem.registerVirtualObject(UDisksVolumes::kManagerPath, m_udisks.get())
        || !m_fakeSystem.registerService(UDisksVolumes::kService)
        || !m_fakeSession.registerVirtualObject(DesktopNotifier::kPath, m_notifications.get())
        || !m_fakeSession.registerService(DesktopNotifier::kService))
        m_problem = QStringLiteral("the fakes cannot take their names");
}

WatchRig::~WatchRig()
{
    // `m_udisks` exists only if the constructor got as far as registering, so only then are there
    // objects to unregister.
    if (m_udisks) {
        m_fakeSystem.unregisterObject(UDisksVolumes::kManagerPath);
        m_fakeSession.unregisterObject(DesktopNotifier::kPath);
    }
    // The thread is stopped before the fakes are destroyed, because the fakes live on it.
    m_thread.quit();
    m_thread.wait();
    m_udisks.reset();
    m_notifications.reset();
    // Names stay empty when a bus had no address, and those connections are skipped here.
    for (const QString& name : m_names)
        if (!name.isEmpty())
            QDBusConnection::disconnectFromBus(name);
}

void WatchRig::settle()
{
    // Whatever the fakes sent before this reaches the watch's connections before the answers do.
    for (auto [bus, service] : {std::pair {&m_watchSystem, UDisksVolumes::kService},
                                std::pair {&m_watchSession, DesktopNotifier::kService}}) {
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        // The call blocks until the fake answers on its own thread.
        bus->call(ping);
    }
    // This delivers the messages that came in ahead of the answers to the watch's handlers.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace vt::test
