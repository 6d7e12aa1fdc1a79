// How the watcher hears of changes on Linux: the mark the kernel sets on the mount table.
#include "platform/drives/MountWatcher.h"

#include <QAbstractNativeEventFilter>
#include <QSocketNotifier>

namespace vt {

void MountWatcher::watch(const QString& path)
{
    m_notifier.reset();
    m_file.close();
    m_path = path;
    m_file.setFileName(path);
    // A file that cannot be opened leaves the timer's checks, which then see only VANTREL_DRIVES.
    if (m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_notifier = std::make_unique<QSocketNotifier>(m_file.handle(), QSocketNotifier::Exception);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &MountWatcher::check);
    }
    m_seen = snapshot();
}

QByteArray MountWatcher::snapshot()
{
    QByteArray text = qgetenv("VANTREL_DRIVES");
    text += '\0';
    // Reading the table from its start also clears the kernel's mark, so the notifier is quiet
    // until the next change.
    if (m_file.isOpen() && m_file.seek(0)) {
        text += m_file.readAll();
    } else {
        QFile again(m_path);
        if (again.open(QIODevice::ReadOnly))
            text += again.readAll();
    }
    return text;
}

} // namespace vt
