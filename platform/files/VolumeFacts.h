#pragma once

#include <QString>
#include <QStringList>

namespace vt {

// Where a volume keeps the read-only, hidden and system attributes of its entries, and so what
// reading and resetting them can do there.
enum class AttributeStore {
    Posix,       // it has none: read-only is a missing owner write permission, hidden a leading "."
    Fat,         // the FAT attribute ioctls (vfat and msdos; exfat where the kernel has them)
    NtfsXattr,   // the extended attribute system.ntfs_attrib_be (ntfs-3g, the kernel's ntfs3)
    Unreachable, // the volume keeps them but gives no way to read or change them (exfat-fuse)
    Native,      // the system keeps them itself and reads and sets them for every volume (Windows)
};

// What the unlock needs to know of the volume a folder lives on.
struct VolumeFacts {
    // The file system as a user would name its driver: "vfat", "ntfs3", "exfat", "ext4", and for
    // FUSE volumes the program behind them when it can be told ("ntfs-3g", "exfat-fuse"); empty
    // text when the volume cannot be found among the mounts.
    QString fileSystem;
    // The mount options that change what may be done there, in this order: ro, sys_immutable,
    // hide_hid_files, nohidden. Options a FUSE program keeps to itself (ntfs-3g's hide_hid_files)
    // are not visible to the kernel and so are not listed.
    QStringList options;
    bool readOnly = false;
    AttributeStore store = AttributeStore::Posix;
    QString device;     // the st_dev of the folder as "major:minor" (on Windows the volume serial
                        // number in hex); empty when it cannot be read
    QString mountPoint; // where the mount the folder is on is mounted; empty when not found
};

#if !defined(_WIN32)
// The facts of the volume an open descriptor (a folder or a file) lives on, from the volume
// itself (statfs, statvfs, the attribute ioctls and extended attributes) and from the line of
// /proc/self/mountinfo for the very mount the descriptor is on.
VolumeFacts volumeFactsOf(int fd);

// Only the attribute store of that volume, which most volumes tell without reading the mounts.
AttributeStore attributeStoreOf(int fd);
#endif

// The facts for a native folder; empty facts when it cannot be opened. On Windows the file system is
// named as the system names it ("FAT32", "NTFS", "exFAT"), "ro" marks a write-protected volume and
// the mount point is the volume's root.
VolumeFacts volumeFactsOfFolder(const QString& folder);

// "vfat", or "vfat ro,sys_immutable" with the options that matter; "unknown" for empty facts.
QString describeVolume(const VolumeFacts& facts);

} // namespace vt
