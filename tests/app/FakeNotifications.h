#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace vt::test {

// A desktop's notification server on the session bus that shows nothing and records every
// notification it is sent. The test plays the user by invoking an action of one.
class FakeNotifications : public QDBusVirtualObject {
    Q_OBJECT
public:
    struct Sent {
        uint id = 0;
        QString appName;
        QString summary;
        QString body;
        QStringList actions; // key, label, key, label...
        QVariantMap hints;
    };

    explicit FakeNotifications(const QDBusConnection& bus);

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    std::vector<Sent> sent() const;
    // The user picks an action of a notification, which the server then closes.
    void invoke(uint id, const QString& action);

private:
    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    std::vector<Sent> m_sent;
    uint m_lastId = 0;
};

} // namespace vt::test
