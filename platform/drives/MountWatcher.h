#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QAbstractNativeEventFilter;
class QSocketNotifier;

namespace vt {

// Tells when the drives may have changed: a volume mounted or unmounted, or VANTREL_DRIVES set to
// another text. On Linux the kernel marks /proc/self/mountinfo with an exceptional condition when
// the mount table changes, which a socket notifier of type Exception hears at once; on Windows the
// system tells every top-level window of a volume's arrival or removal (WM_DEVICECHANGE), which a
// native event filter hears. A check every two seconds besides catches a changed VANTREL_DRIVES
// (the environment cannot be watched), a letter mapped without a device message and systems
// without that mark. changed() is raised only when the table's text or the variable really differ
// from what was seen last, so listeners rebuild nothing needlessly.
class MountWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString kMountInfo = QStringLiteral("/proc/self/mountinfo");
    static constexpr int kCheckInterval = 2000; // milliseconds

    explicit MountWatcher(QObject* parent = nullptr);
    ~MountWatcher() override;

    // Watches another mount table file (tests use a file of their own); what it holds now counts
    // as seen. On Windows, where the letters in use are the table, the path is only kept.
    void watch(const QString& path);
    const QString& path() const { return m_path; }
    // Compares the mount table and VANTREL_DRIVES with what was seen last; raises changed() when
    // either differs. Returns whether it did.
    bool check();

signals:
    void changed();

private:
    QByteArray snapshot();

    QString m_path;
    QFile m_file;
    std::unique_ptr<QSocketNotifier> m_notifier;               // Linux: the mark on the table
    std::unique_ptr<QAbstractNativeEventFilter> m_deviceEvents; // Windows: the device messages
    QTimer m_timer;
    QByteArray m_seen;
};

} // namespace vt
