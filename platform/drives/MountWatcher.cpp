/*
 * Starts a repeating timer that calls check() and calls watch() on the default mount table before
 * the timer starts. check() compares the bytes of snapshot() with those last seen and raises
 * changed() only when they differ.
 */
#include "platform/drives/MountWatcher.h"

#include <QAbstractNativeEventFilter>
#include <QSocketNotifier>

namespace vt {

MountWatcher::MountWatcher(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(kCheckInterval);
    connect(&m_timer, &QTimer::timeout, this, &MountWatcher::check);
    watch(kMountInfo);
    m_timer.start();
}

MountWatcher::~MountWatcher() = default;

bool MountWatcher::check()
{
    QByteArray now = snapshot();
    if (now == m_seen)
        return false;
    m_seen = std::move(now);
    emit changed();
    return true;
}

} // namespace vt
