/*
 * Linux half of VolumeRoot. Each operation reaches its entry from a duplicate of the root
 * descriptor, taking one openat step per component with links refused. Most operations open the
 * parent with `openFolder`, take the name's lstat status with `statusAt`, and then reopen the
 * entry with `openEntry`, which refuses it if its device and inode no longer match that status.
 * Every operation that changes the drive first calls `forgetListings`, so no listing cached for
 * `find` survives a change made through this root.
 */
#include "repair/VolumeRoot.h"

#include "platform/RuntimeError.h"
#include "platform/SystemErrorText.h"
#include "platform/files/EntryAttributes.h"
#include "platform/files/FileError.h"
#include "platform/files/VolumeFacts.h"
#include "platform/files/linux/EntryLookup.h"
#include "repair/VolumeRootParts.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vt::repair {

namespace {

// O_NOFOLLOW makes a link standing where a folder is expected fail instead of leading outside the
// root.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// What lstat says of a name in an open folder; false with errno set when it cannot say.
bool statusAt(int folder, const QByteArray& name, EntryStatus& status)
{
    struct stat found { };
    // AT_SYMLINK_NOFOLLOW describes a link itself rather than its target.
    if (::fstatat(folder, name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    status = entryStatusOf(found);
    return true;
}

} // namespace

std::unique_ptr<VolumeRoot> VolumeRoot::open(const QString& folder, const QString& shown, EntryAttributes& attributes)
{
    UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        throwFileError(errno, QStringLiteral("Cannot open drive"), shown, true);
    return std::make_unique<VolumeRoot>(std::move(fd), shown, attributes);
}

bool VolumeRoot::readOnly() const
{
    struct statvfs info { };
    // When fstatvfs fails, the volume counts as writable.
    return ::fstatvfs(m_root.get(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

bool VolumeRoot::seesAttributes() const
{
    return m_attributes.seesAttributes(m_root.get());
}

QString VolumeRoot::mountPoint() const
{
    return volumeFactsOf(m_root.get()).mountPoint;
}

UniqueFd VolumeRoot::openFolder(const EntryPath& folder, const QString& failure)
{
    checkPath(folder, shown(folder));
    // A duplicate, so that the loop can replace `fd` step by step without closing the root; an
    // empty path returns just this duplicate.
    UniqueFd fd(::dup(m_root.get()));
    if (!fd)
        throwFileError(errno, failure, m_shown, true);
    for (const QByteArray& component : folder) {
        UniqueFd next(::openat(fd.get(), component.constData(), kFolderFlags));
        if (!next)
            throwFileError(errno == ELOOP ? ENOTDIR : errno, failure, shown(folder), true);
        fd = std::move(next);
    }
    return fd;
}

UniqueFd VolumeRoot::openEntry(int folderFd, const QByteArray& name, const EntryStatus& status, const QString& failure,
                               const EntryPath& path)
{
    // O_NONBLOCK keeps a FIFO from blocking the open, and O_DIRECTORY refuses a non-folder where a
    // folder was seen.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (status.isFolder() ? O_DIRECTORY : 0);
    UniqueFd fd(::openat(folderFd, name.constData(), flags));
    if (!fd)
        throwFileError(errno, failure, shown(path));
    struct stat opened { };
    // The device and inode taken before the open must still match, so an entry swapped between the
    // status and the open is refused.
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != status.device || opened.st_ino != status.identity)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: it was replaced while being worked on").arg(failure, shown(path)));
    return fd;
}

std::optional<VolumeEntry> VolumeRoot::entry(const EntryPath& path)
{
    if (path.isEmpty()) {
        VolumeEntry root;
        struct stat status { };
        if (::fstat(m_root.get(), &status) != 0)
            throwFileError(errno, QStringLiteral("Cannot read"), m_shown, true);
        root.status = entryStatusOf(status);
        // The root gets only the directory bit (16); its own attributes are not read.
        root.attributes = 16;
        return root;
    }
    checkPath(path, shown(path));
    UniqueFd folder;
    try {
        folder = openFolder(parentOf(path), QStringLiteral("Cannot read"));
    } catch (const RuntimeError& error) {
        // A missing parent folder makes the entry absent; any other failure to open it propagates.
        if (error.code() == RuntimeError::PathNotFound)
            return std::nullopt;
        throw;
    }
    VolumeEntry found;
    found.path = path;
    if (!statusAt(folder.get(), path.last(), found.status)) {
        // ENOTDIR covers a parent that is, by now, no folder.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throwFileError(errno, QStringLiteral("Cannot look up"), shown(path));
    }
    // Only entries with attributes of their own are opened; a link's target is never reached.
    if (found.status.hasOwnAttributes()) {
        const UniqueFd fd
            = openEntry(folder.get(), path.last(), found.status, QStringLiteral("Cannot read the attributes of"), path);
        found.attributes = m_attributes.read(fd.get(), found.status, path.last());
    }
    return found;
}

std::vector<VolumeEntry> VolumeRoot::readFolder(const EntryPath& folderPath)
{
    const UniqueFd folder = openFolder(folderPath, QStringLiteral("Cannot read the folder"));
    std::vector<QByteArray> names;
    if (!listEntryNames(folder.get(), names))
        throwFileError(errno, QStringLiteral("Cannot read the folder"), shown(folderPath), true);
    std::vector<VolumeEntry> entries;
    for (const QByteArray& name : names) {
        VolumeEntry item;
        item.path = folderPath;
        item.path.append(name);
        // A failed lookup does not stop the listing: the entry is kept with a zeroed status and
        // its reason in `unreadable`.
        if (!statusAt(folder.get(), name, item.status)) {
            // Listed, yet not found by its name: the kernel's vfat driver lists a long name that holds
            // characters it refuses (a newline, ESC) but finds no entry by it. Kept, as an entry that
            // cannot be read, so that it is reported and never taken for absent.
            const int error = errno;
            item.status = {};
            item.unreadable
                = QStringLiteral("Cannot look up %1: %2")
                      .arg(shown(item.path),
                           error == ENOENT ? QStringLiteral("the drive lists it, but finds no entry by this name")
                                           : systemErrorText(error, true));
        } else if (item.status.hasOwnAttributes()) {
            try {
                const UniqueFd fd = openEntry(folder.get(), name, item.status,
                                              QStringLiteral("Cannot read the attributes of"), item.path);
                item.attributes = m_attributes.read(fd.get(), item.status, name);
            } catch (const RuntimeError& error) {
                // With the attributes unknown, only the directory bit is kept, so a folder still
                // counts as a folder.
                item.attributes = item.isFolder() ? 16 : 0;
                item.unreadable = error.description();
            }
        }
        entries.push_back(std::move(item));
    }
    return entries;
}

std::vector<QByteArray> VolumeRoot::storedOrder(const EntryPath& folderPath)
{
    UniqueFd folder = openFolder(folderPath, QStringLiteral("Cannot read the folder"));
    // On success `fdopendir` takes over the descriptor, hence the `release` below; on failure the
    // UniqueFd still closes it.
    DIR* stream = ::fdopendir(folder.get());
    if (!stream)
        throwFileError(errno, QStringLiteral("Cannot read the folder"), shown(folderPath), true);
    folder.release();
    std::vector<QByteArray> names;
    // `readdir` yields entries in the directory's own order, unsorted; "." and ".." are dropped.
    while (const dirent* item = ::readdir(stream)) {
        const QByteArray name(item->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

UniqueFd VolumeRoot::openFile(const EntryPath& path)
{
    const QString failure = QStringLiteral("Cannot read");
    checkPath(path, shown(path));
    if (path.isEmpty())
        throwFileError(EISDIR, failure, m_shown);
    const UniqueFd folder = openFolder(parentOf(path), failure);
    // Reading leaves the access time alone where the system allows it: a file may have other names.
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // O_NOATIME is allowed only to the file's owner or a privileged process; EPERM retries without
    // it.
    UniqueFd fd(::openat(folder.get(), path.last().constData(), flags | O_NOATIME));
    if (!fd && errno == EPERM)
        fd = UniqueFd(::openat(folder.get(), path.last().constData(), flags));
    if (!fd)
        throwFileError(errno, failure, shown(path));
    struct stat status { };
    if (::fstat(fd.get(), &status) != 0)
        throwFileError(errno, failure, shown(path));
    // The check follows the open and uses the opened descriptor, so what is checked is what is
    // read: a folder gives EISDIR, and a FIFO or device gives EINVAL.
    if (!S_ISREG(status.st_mode))
        throwFileError(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, failure, shown(path));
    return fd;
}

qint64 readAt(int fd, char* into, qint64 size, qint64 at, const QString& failure, const QString& shown)
{
    for (;;) {
        // `pread` reads at `at` without moving the descriptor's offset, so pieces need no seek in
        // between.
        const ssize_t got = ::pread(fd, into, static_cast<size_t>(size), static_cast<off_t>(at));
        if (got >= 0)
            return got;
        // A read interrupted by a signal is retried; any other failure is raised.
        if (errno != EINTR)
            throwFileError(errno, failure, shown);
    }
}

void VolumeRoot::setAttributes(const EntryPath& path, int attributes)
{
    // Done before any check, so even a failed change drops the cached listings.
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the attributes of");
    checkPath(path, shown(path));
    if (path.isEmpty())
        return; // a root has no attributes of its own
    const UniqueFd folder = openFolder(parentOf(path), failure);
    EntryStatus status;
    if (!statusAt(folder.get(), path.last(), status))
        throwFileError(errno, failure, shown(path));
    if (!status.hasOwnAttributes())
        return; // a link has none; its target is never opened
    // A file with several names may also be reachable from outside the drive, so it is not
    // changed.
    if (status.isFile() && status.links > 1)
        throwOtherNames(failure, shown(path)); // the same file may be reached from outside the drive
    const UniqueFd fd = openEntry(folder.get(), path.last(), status, failure, path);
    // `write` returns an errno value, with 0 meaning success.
    if (const int error = m_attributes.write(fd.get(), status, attributes); error != 0)
        throwFileError(error, failure, shown(path));
}

void VolumeRoot::move(const EntryPath& from, const EntryPath& to)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot move");
    checkPath(from, shown(from));
    checkPath(to, shown(to));
    if (from.isEmpty() || to.isEmpty())
        throwFileError(EINVAL, failure, shown(from));
    const UniqueFd source = openFolder(parentOf(from), failure);
    // Source and target parents are opened separately, so the entry may move between folders
    // within the volume.
    const UniqueFd target = openFolder(parentOf(to), failure);
    if (::renameat2(source.get(), from.last().constData(), target.get(), to.last().constData(), RENAME_NOREPLACE) == 0)
        return;
    // Only EINVAL and ENOSYS, meaning the no-replace flag is not supported, lead to the look-first
    // fallback.
    if (errno != EINVAL && errno != ENOSYS)
        throwFileError(errno, failure, QStringLiteral("%1 to %2").arg(shown(from), shown(to)));
    // A file system without the no-replace rename: look first, then rename.
    struct stat existing { };
    if (::fstatat(target.get(), to.last().constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        throwFileError(EEXIST, failure, QStringLiteral("%1 to %2").arg(shown(from), shown(to)));
    if (::renameat(source.get(), from.last().constData(), target.get(), to.last().constData()) != 0)
        throwFileError(errno, failure, QStringLiteral("%1 to %2").arg(shown(from), shown(to)));
}

void VolumeRoot::makeFolder(const EntryPath& path)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot make the folder");
    checkPath(path, shown(path));
    const UniqueFd folder = openFolder(parentOf(path), failure);
    // Fails with EEXIST when the name is taken.
    if (::mkdirat(folder.get(), path.last().constData(), 0755) != 0)
        throwFileError(errno, failure, shown(path));
}

void VolumeRoot::removeFolder(const EntryPath& path)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot remove the folder");
    checkPath(path, shown(path));
    const UniqueFd folder = openFolder(parentOf(path), failure);
    // AT_REMOVEDIR removes only an empty folder; a folder with entries fails with ENOTEMPTY.
    if (::unlinkat(folder.get(), path.last().constData(), AT_REMOVEDIR) != 0)
        throwFileError(errno, failure, shown(path));
}

void VolumeRoot::removeFile(const EntryPath& path)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot delete");
    checkPath(path, shown(path));
    const UniqueFd folder = openFolder(parentOf(path), failure);
    if (::unlinkat(folder.get(), path.last().constData(), 0) != 0)
        throwFileError(errno, failure, shown(path));
}

void VolumeRoot::setWriteBits(const EntryPath& path, int mode)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the permissions of");
    checkPath(path, shown(path));
    const UniqueFd folder = openFolder(parentOf(path), failure);
    EntryStatus status;
    if (!statusAt(folder.get(), path.last(), status))
        throwFileError(errno, failure, shown(path));
    // A negative mode on either side means there are no bits to compare, and equal low twelve bits
    // mean there is nothing to do.
    if (mode < 0 || status.mode < 0 || (status.mode & 07777) == (mode & 07777))
        return;
    // Every bit except the write bits must already match. For example, status 0444 with mode 0644
    // compares 0444 to 0444 and goes on, while status 0400 with mode 0644 compares 0400 to 0444
    // and is refused.
    if (!status.hasOwnAttributes() || (status.mode & 07777 & ~0222) != (mode & 07777 & ~0222))
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: it is not as the repair left it").arg(failure, shown(path)));
    if (status.isFile() && status.links > 1)
        throwOtherNames(failure, shown(path));
    const UniqueFd fd = openEntry(folder.get(), path.last(), status, failure, path);
    // Only the permission bits (07777) of `mode` are applied.
    if (::fchmod(fd.get(), static_cast<mode_t>(mode & 07777)) != 0)
        throwFileError(errno, failure, shown(path));
}

void VolumeRoot::setTimes(const EntryPath& path, const Times& times)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the times of");
    checkPath(path, shown(path));
    // futimens takes the access time first and the modification time second.
    const struct timespec values[2] = {times.accessed, times.modified};
    if (path.isEmpty()) {
        // The root is changed through its own descriptor, since it has no parent below the root.
        if (::futimens(m_root.get(), values) != 0)
            throwFileError(errno, failure, m_shown);
        return;
    }
    const UniqueFd folder = openFolder(parentOf(path), failure);
    EntryStatus status;
    if (!statusAt(folder.get(), path.last(), status))
        throwFileError(errno, failure, shown(path));
    // Any entry other than a folder is refused before it is opened.
    if (!status.isFolder())
        throwFileError(ENOTDIR, failure, shown(path), true);
    const UniqueFd fd = openEntry(folder.get(), path.last(), status, failure, path);
    if (::futimens(fd.get(), values) != 0)
        throwFileError(errno, failure, shown(path));
}

} // namespace vt::repair
