#pragma once

#include "platform/files/EntryStatus.h"
#include "platform/files/VolumeFacts.h"

#include <QByteArray>

namespace vt {

// Read-only, hidden, system and archive of one open entry, for every kind of volume: the FAT
// attribute ioctls (vfat, msdos, exfat where the kernel has them), the extended attribute
// system.ntfs_attrib_be on NTFS (ntfs-3g, ntfs3). Where the volume keeps none (or gives no way to
// them, as exfat-fuse) a name starting with "." counts as hidden and a missing owner write
// permission as read-only. `store` is the volume's, as attributeStoreOf tells it; `status` and
// `name` are the entry's own.
int windowsAttributes(int fd, AttributeStore store, const EntryStatus& status, const QByteArray& name);

// Sets read-only, hidden, system and archive on the open entry (the volume's other NTFS bits stay
// as they are); returns 0 or the error number. Where the volume keeps no such attributes only
// read-only is kept, as the owner write permission, and hidden and system change nothing.
int setWindowsAttributes(int fd, AttributeStore store, const EntryStatus& status, int attributes);

} // namespace vt
