#pragma once

#include <QtGlobal>

#include <ctime>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vt {

// What the file system says of an entry itself (a link is described, never followed), in the terms
// both systems can tell.
struct EntryStatus {
    enum class Kind : unsigned char { Unknown, File, Folder, Link, Fifo, Device, Socket };
    Kind kind = Kind::Unknown; // Unknown also for an entry that could not be looked up at all
    qint64 size = 0;
    quint64 links = 0; // how many names the file has
    int mode = -1; // the permission bits (07777); -1 on a volume that keeps none (Windows)
    // With `identity`, which file this is: the device and inode, or the volume's serial number and
    // the file's index on it.
    quint64 device = 0;
    quint64 identity = 0;
    quint32 owner = 0; // the owning user and group where the system has them; 0 elsewhere
    quint32 group = 0;
    struct timespec accessed { };
    struct timespec modified { };

    bool isFile() const { return kind == Kind::File; }
    bool isFolder() const { return kind == Kind::Folder; }
    // Only files and folders carry attributes of their own; a link's would be its target's.
    bool hasOwnAttributes() const { return isFile() || isFolder(); }
};

#ifndef _WIN32
EntryStatus entryStatusOf(const struct stat& status);
#endif

} // namespace vt
