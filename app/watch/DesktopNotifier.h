#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusMessage;

namespace vt {

// Desktop notifications through org.freedesktop.Notifications on the session bus, with actions.
// Each notification carries a tag of the caller's; an action the user picks comes back with it.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

    enum Urgency : unsigned char { Low = 0, Normal = 1, Critical = 2 };

    struct Action {
        QString key;   // what comes back, e.g. "inspect"
        QString label; // what the user reads
    };

    explicit DesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    // Raises one notification. The answer (its number) comes later; an action picked before the
    // server has answered cannot happen, since the user has not seen it yet.
    void notify(const QString& tag, const QString& summary, const QString& body, const QList<Action>& actions,
                Urgency urgency);
    // Notifications raised whose server has not answered yet.
    int waiting() const { return m_waiting; }

signals:
    void actionInvoked(const QString& tag, const QString& action);
    // The server refused or could not be reached; the reason in words.
    void failed(const QString& reason);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QHash<uint, QString> m_tags; // notification number → tag, while it is shown
    int m_waiting = 0;
};

} // namespace vt
