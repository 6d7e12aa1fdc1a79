#pragma once

#include "platform/drives/DriveTable.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace vt {

// One line of /proc/self/mountinfo, with the octal escapes of the paths decoded.
struct MountEntry {
    int mountId = 0; // the kernel's number for this mount, unique while it lasts
    QString root;    // the part of the volume mounted ("/" unless a bind mount of a folder)
    QString mountPoint;
    QString fsType;
    QString source;  // e.g. "/dev/sdb1", "server:/export", "tmpfs"
    QString device;  // the st_dev of its files as "major:minor"
    QString options; // the mount's options and the volume's own, joined by ','
};

// What the letter assignment asks of the machine; tests answer it themselves.
struct MountProbes {
    std::function<bool(const QString& mountPoint)> isFolder; // the mount point is a directory
    std::function<bool(const QString& source)> isRemovable;  // the block device is removable or on USB
};

// Reads the text of /proc/self/mountinfo; lines that cannot be read are skipped.
std::vector<MountEntry> parseMountInfo(const QByteArray& text);

// Gives drive letters to the volumes a user would call drives:
// - "/" is C:, whatever its file system;
// - a volume mounted at /mnt/<letter> keeps that letter (C excepted, which "/" holds);
// - every other volume takes the next free letter from D on, in the order of the mount points;
//   volumes beyond Z get no letter.
// Never drives: pseudo and virtual file systems (proc, sysfs, cgroup, devpts, overlay and the like),
// read-only system images (squashfs), bind mounts of a part of a volume, mount points that are no
// folder, and anything under the system folders /proc, /sys, /dev, /run (/run/media excepted),
// /boot, /efi, /etc, /snap and /var/lib. A RAM file system (tmpfs, ramfs) is a drive only under
// /media, /run/media or /mnt, where a user put it on purpose.
// Types: network file systems 4, iso9660 and udf 5, tmpfs and ramfs 6, a removable block device 2,
// everything else 3. When a mount point is mounted more than once the last (visible) mount counts.
//
// Letters stay with their volumes, as Windows keeps them: a volume of `shown` (the letters given
// before, matched by mount point and device) that is still mounted keeps its letter, and only the
// volumes not in `shown` take letters by the rules above. A letter of `shown` whose volume is gone
// is not given to another volume in the same call: a list that still shows it must not come to
// name another volume by it. With nothing shown the letters are those of the rules alone.
std::vector<DriveEntry> lettersForMounts(const std::vector<MountEntry>& mounts, const MountProbes& probes,
                                         const std::vector<DriveEntry>& shown = {});

// The mount an open descriptor is on: the entry whose mount number /proc/self/fdinfo gives for
// it, or else the last (visible) mount of its device; nullptr when neither is among `mounts`.
const MountEntry* mountOfDescriptor(const std::vector<MountEntry>& mounts, int fd);

// The probes of this machine: the folder test by stat, removability from /sys/class/block.
MountProbes systemMountProbes();

} // namespace vt
