/*
 * Low-level steps for writing a journal next to a drive's entries: each works on a name relative
 * to an open folder descriptor and turns a failure into throwFileError's RuntimeError naming
 * `shown`, except for the quiet removal. Files are created anew or appended to with O_NOFOLLOW,
 * and an appended journal must be a single-named regular file. The lock is a flock on a descriptor
 * of the folder's own, and it lasts only as long as the caller keeps the returned descriptor open.
 */
#include "repair/JournalFileParts.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vt::repair::native {

void writeAll(int fd, const QByteArray& bytes, const QString& failure, const QString& shown)
{
    // `write` may take fewer bytes than it is offered, so the loop continues from `written` until
    // every byte is out.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        // A write that takes zero bytes would loop forever, so it is reported as a full device
        // (ENOSPC).
        if (put <= 0)
            throwFileError(put < 0 ? errno : ENOSPC, failure, shown);
        written += put;
    }
}

void syncFile(int fd, bool dataOnly, const QString& failure, const QString& shown)
{
    // fdatasync skips metadata that is not needed to read the data back. Descriptors or file
    // systems that cannot be synced (EINVAL, ENOSYS, ENOTSUP) count as done rather than failed.
    if ((dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return;
    throwFileError(errno, failure, shown);
}

void syncFolder(int folder, const QString& failure, const QString& shown)
{
    // A full fsync of the folder descriptor makes entries created or renamed in it durable.
    syncFile(folder, false, failure, shown);
}

UniqueFd createAfresh(int folder, const QByteArray& name, const QString& failure, const QString& shown)
{
    // Clears an earlier file of that name first, because the O_EXCL open below refuses any
    // existing name, including a link.
    if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT)
        throwFileError(errno, failure, shown);
    UniqueFd fd(::openat(folder, name.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd)
        throwFileError(errno, failure, shown);
    return fd;
}

void renameNew(int folder, const QByteArray& from, const QByteArray& to, const QString& failure, const QString& shown)
{
    // RENAME_NOREPLACE makes the kernel fail with EEXIST instead of overwriting `to`.
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    // Only "not supported" errors fall back; any other failure, EEXIST included, is reported.
    if (errno != EINVAL && errno != ENOSYS)
        throwFileError(errno, failure, shown);
    // A file system without the no-replace rename gets a look first.
    struct stat existing { };
    if (::fstatat(folder, to.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        throwFileError(EEXIST, failure, shown);
    if (::renameat(folder, from.constData(), folder, to.constData()) != 0)
        throwFileError(errno, failure, shown);
}

// Errors are ignored: the name may already be gone.
void removeQuietly(int folder, const QByteArray& name)
{
    ::unlinkat(folder, name.constData(), 0);
}

UniqueFd openToAppend(int folder, const QByteArray& name, const QString& shown)
{
    // O_APPEND makes every write land at the current end of the file.
    UniqueFd fd(::openat(folder, name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        throwFileError(errno == ENXIO || errno == ELOOP ? EINVAL : errno, QStringLiteral("Cannot write"), shown);
    struct stat status { };
    if (::fstat(fd.get(), &status) != 0)
        throwFileError(errno, QStringLiteral("Cannot write"), shown);
    // A second name would let the journal be reached, and changed, from elsewhere, so a journal
    // with more than one name is refused, as is any non-regular file.
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 is not a file this program wrote (%2); nothing was "
                                          "changed")
                               .arg(shown,
                                    S_ISREG(status.st_mode) ? QStringLiteral("it has other names too")
                                                            : QStringLiteral("it is no regular file")));
    return fd;
}

UniqueFd lockFolder(int root, const QString& shown)
{
    // A descriptor of its own: the lock belongs to this open folder, not to the root's.
    UniqueFd fd(::openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        throwFileError(errno, QStringLiteral("Cannot lock"), shown, true);
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (errno == EWOULDBLOCK)
        throw RuntimeError(RuntimeError::PermissionDenied,
                           QStringLiteral("Drive %1 is being repaired or undone already; nothing was changed. Try "
                                          "again when that has finished")
                               .arg(shown));
    // ENOLCK, EOPNOTSUPP and ENOSYS mean the file system offers no locks; the unlocked descriptor
    // is returned so the work still proceeds.
    if (errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS)
        throwFileError(errno, QStringLiteral("Cannot lock"), shown, true);
    // A file system without locks: nothing to keep out, as on a drive only this program works on.
    return fd;
}

} // namespace vt::repair::native
