/*
 * Sends desktop notifications over D-Bus and maps the server's notification numbers back to the
 * caller's tags. notify() calls Notify asynchronously and, when the reply arrives, records number
 * → tag. The server's ActionInvoked signals become actionInvoked(tag, action) only for numbers
 * recorded, and NotificationClosed drops the record. m_waiting counts calls still without a reply.
 */
#include "app/watch/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vt {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The server's own time to show a notification (-1); a virus found should not slip by unseen.
constexpr int kServerTimeout = -1;

} // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    // These subscriptions receive the server's signals for every notification, other programs'
    // included; onActionInvoked filters them through m_tags.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

void DesktopNotifier::notify(const QString& tag, const QString& summary, const QString& body,
                             const QList<Action>& actions, Urgency urgency)
{
    // The action list goes out flat, key then label: [inspect, Inspect…, ignore, Ignore].
    QStringList pairs;
    for (const Action& action : actions)
        pairs << action.key << action.label;
    QVariantMap hints;
    // Cast to uchar so that the urgency goes out as a D-Bus byte.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(urgency)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vantrel"));
    hints.insert(QStringLiteral("category"), QStringLiteral("device.added"));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // 0u as the replaced id asks for a new notification rather than replacing one.
    call << QStringLiteral("Vantrel") << 0u << QStringLiteral("vantrel") << summary << body << pairs << hints
         << kServerTimeout;
    ++m_waiting;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        --m_waiting;
        const QDBusPendingReply<uint> reply = *finished;
        // A failed call records no tag, so no action can come back for it.
        if (reply.isError())
            emit failed(reply.error().message());
        else
            m_tags.insert(reply.value(), tag);
    });
}

void DesktopNotifier::onActionInvoked(uint id, const QString& action)
{
    const auto tag = m_tags.constFind(id);
    if (tag != m_tags.cend())
        emit actionInvoked(*tag, action);
}

void DesktopNotifier::onClosed(uint id, uint)
{
    m_tags.remove(id);
}

} // namespace vt
