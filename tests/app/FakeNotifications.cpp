/*
 * Answers calls to the desktop notification interface on a session bus connection. Each Notify
 * call is recorded under a new id and answered with that id. GetCapabilities reports actions and
 * body, and CloseNotification gets an empty reply. A test reads the records through sent() and
 * plays the user through invoke(), which sends the two signals a notification client listens for.
 * The mutex guards the record list and the id counter, so sent() can be called from a thread other
 * than the one handling bus messages.
 */
#include "FakeNotifications.h"

#include "app/watch/DesktopNotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace vt::test {

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

FakeNotifications::FakeNotifications(const QDBusConnection& bus)
    : m_bus(bus)
{
}

bool FakeNotifications::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Returning false for any other interface leaves the call unhandled by this object.
    if (message.interface() != kInterface)
        return false;
    const QVariantList arguments = message.arguments();
    // Notify's eight arguments are, in order, app name, replaced id, icon, summary, body, actions,
    // hints and timeout. Only those at 0 and 3 to 6 are kept. A Notify call with another count
    // matches neither branch below and returns false.
    if (message.member() == QLatin1String("Notify") && arguments.size() == 8) {
        Sent sent;
        sent.appName = arguments[0].toString();
        sent.summary = arguments[3].toString();
        sent.body = arguments[4].toString();
        sent.actions = arguments[5].toStringList();
        // The hints arrive still marshalled as a QDBusArgument, so qdbus_cast unpacks them into
        // the map.
        sent.hints = qdbus_cast<QVariantMap>(arguments[6].value<QDBusArgument>());
        QMutexLocker lock(&m_mutex);
        // The counter starts at 0 and is pre-incremented, so the first notification gets id 1 and
        // the second gets 2.
        sent.id = ++m_lastId;
        m_sent.push_back(sent);
        connection.send(message.createReply(QVariant::fromValue(sent.id)));
        return true;
    }
    if (message.member() == QLatin1String("GetCapabilities")) {
        connection.send(message.createReply(QStringList {QStringLiteral("actions"), QStringLiteral("body")}));
        return true;
    }
    if (message.member() == QLatin1String("CloseNotification")) {
        connection.send(message.createReply());
        return true;
    }
    return false;
}

std::vector<FakeNotifications::Sent> FakeNotifications::sent() const
{
    QMutexLocker lock(&m_mutex);
    return m_sent;
}

void FakeNotifications::invoke(uint id, const QString& action)
{
    QDBusMessage invoked
        = QDBusMessage::createSignal(DesktopNotifier::kPath, kInterface, QStringLiteral("ActionInvoked"));
    invoked << id << action;
    m_bus.send(invoked);
    // NotificationClosed follows ActionInvoked, so a listener sees the action before the
    // notification goes away.
    QDBusMessage closed
        = QDBusMessage::createSignal(DesktopNotifier::kPath, kInterface, QStringLiteral("NotificationClosed"));
    closed << id << 2u; // dismissed by the user
    m_bus.send(closed);
}

} // namespace vt::test
