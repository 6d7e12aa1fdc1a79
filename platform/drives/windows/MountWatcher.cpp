// How the watcher hears of changes on Windows: the device messages every top-level window gets when
// a volume arrives or goes, and the letters in use with their types.
#include "platform/drives/MountWatcher.h"

#include "platform/drives/MountedDrives.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <windows.h>

#include <dbt.h>

namespace vt {

namespace {

class DeviceMessages final : public QAbstractNativeEventFilter {
public:
    explicit DeviceMessages(MountWatcher& watcher)
        : m_watcher(watcher)
    {
    }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_DEVICECHANGE
            && (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE))
            m_watcher.check();
        return false; // the window hears of it too
    }

private:
    MountWatcher& m_watcher;
};

} // namespace

void MountWatcher::watch(const QString& path)
{
    m_path = path;
    if (!m_deviceEvents && QCoreApplication::instance()) {
        m_deviceEvents = std::make_unique<DeviceMessages>(*this);
        QCoreApplication::instance()->installNativeEventFilter(m_deviceEvents.get());
    }
    m_seen = snapshot();
}

QByteArray MountWatcher::snapshot()
{
    QByteArray text = qgetenv("VANTREL_DRIVES");
    text += '\0';
    for (const DriveEntry& drive : mountedDrives({})) {
        text += QString(drive.letter).toLatin1();
        text += char('0' + drive.type);
    }
    return text;
}

} // namespace vt
