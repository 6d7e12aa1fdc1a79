/*
 * Reports removable volumes appearing in and disappearing from the mount table. Each time the
 * watcher signals a change, compare() rereads the table, keeps the entries lettersForMounts calls
 * removable, and diffs them against m_seen: keys now missing emit gone, new keys emit mounted.
 */
#include "app/watch/MountedVolumes.h"

#include <QFile>

namespace vt {

MountedVolumes::MountedVolumes(QObject* parent)
    : VolumeSource(parent)
    , m_probes(systemMountProbes())
{
    connect(&m_watcher, &MountWatcher::changed, this, &MountedVolumes::compare);
    // Volumes already mounted at start count as seen and are never reported as mounted.
    m_seen = removableVolumes();
}

void MountedVolumes::watch(const QString& mountInfo, const MountProbes& probes)
{
    m_probes = probes;
    m_watcher.watch(mountInfo);
    m_seen = removableVolumes();
}

QHash<QString, QString> MountedVolumes::removableVolumes() const
{
    QHash<QString, QString> volumes;
    QFile file(m_watcher.path());
    if (!file.open(QIODevice::ReadOnly))
        return volumes;
    // Folder and device together form the key, so another device mounted on the same folder reads
    // as gone plus mounted. An unreadable table yields no volumes.
    for (const DriveEntry& drive : lettersForMounts(parseMountInfo(file.readAll()), m_probes))
        if (drive.type == DriveRemovable)
            volumes.insert(drive.folder + QLatin1Char('@') + drive.device, drive.folder);
    return volumes;
}

void MountedVolumes::compare()
{
    const QHash<QString, QString> now = removableVolumes();
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
        if (!now.contains(it.key()))
            emit gone(it.key());
    const QHash<QString, QString> before = std::exchange(m_seen, now);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!before.contains(it.key()))
            emit mounted(it.key(), it.value());
}

} // namespace vt
