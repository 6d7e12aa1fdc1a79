#pragma once

#include "app/watch/VolumeSource.h"
#include "platform/drives/linux/MountTable.h"
#include "platform/drives/MountWatcher.h"

#include <QHash>

namespace vt {

// The removable volumes of the mount table, for systems where udisks2 is not on the bus: the
// window's mount watcher says when the table changed, and the volumes the drive letters call
// removable (type 2) are compared with those seen before. Keys are "mount point@device".
class MountedVolumes : public VolumeSource {
    Q_OBJECT
public:
    explicit MountedVolumes(QObject* parent = nullptr);
    // Reads another mount table file and what the machine answers about its devices (tests use
    // their own); what it holds now counts as seen.
    void watch(const QString& mountInfo, const MountProbes& probes);
    // Reads the table now rather than when the watcher next looks; returns whether it changed.
    bool check() { return m_watcher.check(); }

private:
    QHash<QString, QString> removableVolumes() const; // key → mount point
    void compare();

    MountWatcher m_watcher;
    MountProbes m_probes;
    QHash<QString, QString> m_seen;
};

} // namespace vt
