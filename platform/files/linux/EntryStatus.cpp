/*
 * Converts a struct stat into an EntryStatus: the kind comes from the type bits, and size, link
 * count, permissions, device, inode, owner, group and times are copied.
 */
#include "platform/files/EntryStatus.h"

namespace vt {

EntryStatus entryStatusOf(const struct stat& status)
{
    EntryStatus made;
    const mode_t type = status.st_mode & S_IFMT;
    // A type outside this chain leaves kind as EntryStatus sets it by default.
    if (type == S_IFREG)
        made.kind = EntryStatus::Kind::File;
    else if (type == S_IFDIR)
        made.kind = EntryStatus::Kind::Folder;
    else if (type == S_IFLNK)
        made.kind = EntryStatus::Kind::Link;
    else if (type == S_IFIFO)
        made.kind = EntryStatus::Kind::Fifo;
    else if (type == S_IFCHR || type == S_IFBLK)
        made.kind = EntryStatus::Kind::Device;
    else if (type == S_IFSOCK)
        made.kind = EntryStatus::Kind::Socket;
    made.size = static_cast<qint64>(status.st_size);
    made.links = static_cast<quint64>(status.st_nlink);
    // Keeps the permission, setuid, setgid and sticky bits. For example, st_mode 0100644 gives
    // kind File with mode 0644, and with no type bits the mode is -1.
    made.mode = type == 0 ? -1 : static_cast<int>(status.st_mode & 07777);
    made.device = static_cast<quint64>(status.st_dev);
    made.identity = static_cast<quint64>(status.st_ino);
    made.owner = static_cast<quint32>(status.st_uid);
    made.group = static_cast<quint32>(status.st_gid);
    made.accessed = status.st_atim;
    made.modified = status.st_mtim;
    return made;
}

} // namespace vt
