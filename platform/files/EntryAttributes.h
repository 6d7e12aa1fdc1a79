#pragma once

#include "platform/files/EntryStatus.h"

#include <QByteArray>

#include <memory>

namespace vt {

// Reads and writes the Windows attributes (read-only 1, hidden 2, system 4, directory 16, archive
// 32) of an entry through a descriptor opened on the entry itself, so that no path is looked up
// again between finding an entry and changing it. A service: the registry holds the one in use
// (services().attributes()), the native one unless a test installed a double.
class EntryAttributes {
public:
    virtual ~EntryAttributes() = default;
    // The attributes of the open entry; `name` is its stored name.
    virtual int read(int fd, const EntryStatus& status, const QByteArray& name) = 0;
    // Sets read-only, hidden, system and archive; returns 0 or the error number.
    virtual int write(int fd, const EntryStatus& status, int attributes) = 0;
    // Whether the volume an open descriptor is on lets its attributes be seen at all.
    virtual bool seesAttributes(int /*fd*/) { return true; }
    // Whether that volume's drivers can leave hidden entries out of its listings while still finding
    // them by their exact name (NTFS: ntfs-3g's hide_hid_files, ntfs3's nohidden).
    virtual bool mayHideEntries(int /*fd*/) { return false; }
};

// The attributes as the file services keep them for every kind of volume. On Windows the system's
// own, through the handle of the descriptor (opened with the right to write attributes for
// `write`). On Linux (see WindowsAttributes):
// FAT and exFAT through the attribute ioctls, NTFS through its extended attribute; elsewhere a
// name starting with "." counts as hidden, a missing owner write permission as read-only, and
// hidden and system cannot be set (writing them changes nothing).
std::unique_ptr<EntryAttributes> makeNativeEntryAttributes();

} // namespace vt
