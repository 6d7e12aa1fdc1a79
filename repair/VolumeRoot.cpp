#include "repair/VolumeRoot.h"

#include "platform/RuntimeError.h"
#include "platform/SystemErrorText.h"
#include "platform/files/EntryAttributes.h"
#include "platform/files/linux/EntryLookup.h"
#include "platform/files/FileError.h"
#include "platform/files/VolumeFacts.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

namespace vt::repair {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool hasOwnAttributes(const struct stat& status)
{
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

EntryPath parentOf(const EntryPath& path)
{
    return path.mid(0, path.size() - 1);
}

void checkPath(const EntryPath& path, const QString& shown)
{
    for (const QByteArray& component : path)
        if (!isSafeComponent(component))
            throw RuntimeError(RuntimeError::InvalidArgument,
                               QStringLiteral("Not a path within the drive: %1").arg(shown));
}

[[noreturn]] void throwOtherNames(const QString& failure, const QString& shown)
{
    throw RuntimeError(
        RuntimeError::PermissionDenied,
        QStringLiteral("%1 %2: the file has other names (hard links) too, so it is left as it is").arg(failure, shown));
}

} // namespace

std::unique_ptr<VolumeRoot> VolumeRoot::open(const QString& folder, const QString& shown, EntryAttributes& attributes)
{
    UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        throwFileError(errno, QStringLiteral("Cannot open drive"), shown, true);
    return std::make_unique<VolumeRoot>(std::move(fd), shown, attributes);
}

VolumeRoot::VolumeRoot(UniqueFd root, QString shown, EntryAttributes& attributes)
    : m_root(std::move(root))
    , m_shown(std::move(shown))
    , m_attributes(attributes)
{
}

QString VolumeRoot::shown(const EntryPath& path) const
{
    if (path.isEmpty())
        return m_shown;
    const bool slash = m_shown.endsWith(QLatin1Char('\\')) || m_shown.endsWith(QLatin1Char('/'));
    return m_shown + (slash ? QString() : QStringLiteral("/")) + shownPath(path);
}

bool VolumeRoot::readOnly() const
{
    struct statvfs info { };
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

UniqueFd VolumeRoot::openEntry(int folderFd, const QByteArray& name, const struct stat& status, const QString& failure,
                               const EntryPath& path)
{
    const int flags
        = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (S_ISDIR(status.st_mode) ? O_DIRECTORY : 0);
    UniqueFd fd(::openat(folderFd, name.constData(), flags));
    if (!fd)
        throwFileError(errno, failure, shown(path));
    struct stat opened { };
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: it was replaced while being worked on").arg(failure, shown(path)));
    return fd;
}

std::optional<VolumeEntry> VolumeRoot::entry(const EntryPath& path)
{
    if (path.isEmpty()) {
        VolumeEntry root;
        if (::fstat(m_root.get(), &root.status) != 0)
            throwFileError(errno, QStringLiteral("Cannot read"), m_shown, true);
        root.attributes = 16;
        return root;
    }
    checkPath(path, shown(path));
    UniqueFd folder;
    try {
        folder = openFolder(parentOf(path), QStringLiteral("Cannot read"));
    } catch (const RuntimeError& error) {
        if (error.code() == RuntimeError::PathNotFound)
            return std::nullopt;
        throw;
    }
    VolumeEntry found;
    found.path = path;
    if (::fstatat(folder.get(), path.last().constData(), &found.status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throwFileError(errno, QStringLiteral("Cannot look up"), shown(path));
    }
    if (hasOwnAttributes(found.status)) {
        const UniqueFd fd
            = openEntry(folder.get(), path.last(), found.status, QStringLiteral("Cannot read the attributes of"), path);
        found.attributes = m_attributes.read(fd.get(), found.status, path.last());
    }
    return found;
}

std::optional<VolumeEntry> VolumeRoot::find(const QStringList& components)
{
    EntryPath path;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components[i];
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..")
            || component.contains(QLatin1Char('/')) || component.contains(QChar(0)))
            return std::nullopt;
        const Listing* folder = nullptr;
        if (path.isEmpty()) {
            folder = &listing(path);
        } else {
            try {
                folder = &listing(path);
            } catch (const RuntimeError&) {
                return std::nullopt; // a folder that cannot be read holds nothing that can be started
            }
        }
        const auto candidates = folder->byFoldedName.constFind(component.toCaseFolded());
        const QByteArray exact = QFile::encodeName(component);
        if (candidates == folder->byFoldedName.cend()) {
            const auto hidden = unlisted(path, exact);
            if (!hidden || (i + 1 < components.size() && !hidden->isFolder()))
                return std::nullopt;
            if (i + 1 == components.size())
                return hidden;
            path = hidden->path;
            continue;
        }
        std::size_t chosen = candidates->front();
        for (const std::size_t position : *candidates)
            if (folder->entries[position].name() == exact) {
                chosen = position;
                break;
            }
        const VolumeEntry& found = folder->entries[chosen];
        if (i + 1 < components.size() && !found.isFolder())
            return std::nullopt;
        if (i + 1 == components.size())
            return found;
        path = found.path;
    }
    return std::nullopt;
}

const VolumeRoot::Listing& VolumeRoot::listing(const EntryPath& folderPath)
{
    if (const auto known = m_listings.find(folderPath); known != m_listings.end())
        return known->second;
    Listing made;
    made.entries = readFolder(folderPath);
    for (std::size_t i = 0; i < made.entries.size(); ++i)
        made.byFoldedName[decodeName(made.entries[i].name()).toCaseFolded()].push_back(i);
    return m_listings.insert_or_assign(folderPath, std::move(made)).first->second;
}

std::vector<VolumeEntry> VolumeRoot::list(const EntryPath& folderPath)
{
    // A listing asked for is read afresh and not kept: a walk of the whole drive would otherwise
    // hold every folder's entries at once. Only the folders `find` looks names up in are kept.
    m_listings.erase(folderPath);
    return readFolder(folderPath);
}

std::optional<VolumeEntry> VolumeRoot::unlisted(const EntryPath& folder, const QByteArray& name)
{
    if (!m_attributes.mayHideEntries(m_root.get()))
        return std::nullopt;
    EntryPath path = folder;
    path.append(name);
    std::optional<VolumeEntry> found;
    try {
        found = entry(path);
    } catch (const RuntimeError&) {
        return std::nullopt; // an entry that cannot be read is no more than an absent one here
    }
    if (found)
        m_foundUnlisted = true;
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
        if (::fstatat(folder.get(), name.constData(), &item.status, AT_SYMLINK_NOFOLLOW) != 0) {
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
        } else if (hasOwnAttributes(item.status)) {
            try {
                const UniqueFd fd = openEntry(folder.get(), name, item.status,
                                              QStringLiteral("Cannot read the attributes of"), item.path);
                item.attributes = m_attributes.read(fd.get(), item.status, name);
            } catch (const RuntimeError& error) {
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
    DIR* stream = ::fdopendir(folder.get());
    if (!stream)
        throwFileError(errno, QStringLiteral("Cannot read the folder"), shown(folderPath), true);
    folder.release();
    std::vector<QByteArray> names;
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
    UniqueFd fd(::openat(folder.get(), path.last().constData(), flags | O_NOATIME));
    if (!fd && errno == EPERM)
        fd = UniqueFd(::openat(folder.get(), path.last().constData(), flags));
    if (!fd)
        throwFileError(errno, failure, shown(path));
    struct stat status { };
    if (::fstat(fd.get(), &status) != 0)
        throwFileError(errno, failure, shown(path));
    if (!S_ISREG(status.st_mode))
        throwFileError(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, failure, shown(path));
    return fd;
}

QByteArray VolumeRoot::read(const EntryPath& path, qint64 limit)
{
    return read(path, 0, limit);
}

QByteArray VolumeRoot::read(const EntryPath& path, qint64 offset, qint64 limit)
{
    const QString failure = QStringLiteral("Cannot read");
    if (offset < 0 || limit > std::numeric_limits<qint64>::max() - offset) {
        checkPath(path, shown(path));
        throwFileError(EINVAL, failure, shown(path));
    }
    const UniqueFd fd = openFile(path);
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t got = ::pread(fd.get(), buffer,
                                    static_cast<size_t>(std::min<qint64>(limit - bytes.size(), qint64(sizeof buffer))),
                                    static_cast<off_t>(offset + bytes.size()));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, failure, shown(path));
        }
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    return bytes;
}

void VolumeRoot::setAttributes(const EntryPath& path, int attributes)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the attributes of");
    checkPath(path, shown(path));
    if (path.isEmpty())
        return; // a root has no attributes of its own
    const UniqueFd folder = openFolder(parentOf(path), failure);
    struct stat status { };
    if (::fstatat(folder.get(), path.last().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        throwFileError(errno, failure, shown(path));
    if (!hasOwnAttributes(status))
        return; // a link has none; its target is never opened
    if (S_ISREG(status.st_mode) && status.st_nlink > 1)
        throwOtherNames(failure, shown(path)); // the same file may be reached from outside the drive
    const UniqueFd fd = openEntry(folder.get(), path.last(), status, failure, path);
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
    const UniqueFd target = openFolder(parentOf(to), failure);
    if (::renameat2(source.get(), from.last().constData(), target.get(), to.last().constData(), RENAME_NOREPLACE) == 0)
        return;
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
    if (::mkdirat(folder.get(), path.last().constData(), 0755) != 0)
        throwFileError(errno, failure, shown(path));
}

void VolumeRoot::removeFolder(const EntryPath& path)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot remove the folder");
    checkPath(path, shown(path));
    const UniqueFd folder = openFolder(parentOf(path), failure);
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

void VolumeRoot::setWriteBits(const EntryPath& path, mode_t mode)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the permissions of");
    checkPath(path, shown(path));
    const UniqueFd folder = openFolder(parentOf(path), failure);
    struct stat status { };
    if (::fstatat(folder.get(), path.last().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        throwFileError(errno, failure, shown(path));
    if ((status.st_mode & 07777) == (mode & 07777))
        return;
    if (!hasOwnAttributes(status) || (status.st_mode & 07777 & ~mode_t(0222)) != (mode & 07777 & ~mode_t(0222)))
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: it is not as the repair left it").arg(failure, shown(path)));
    if (S_ISREG(status.st_mode) && status.st_nlink > 1)
        throwOtherNames(failure, shown(path));
    const UniqueFd fd = openEntry(folder.get(), path.last(), status, failure, path);
    if (::fchmod(fd.get(), mode & 07777) != 0)
        throwFileError(errno, failure, shown(path));
}

UniqueFd VolumeRoot::folder(const EntryPath& path)
{
    return openFolder(path, QStringLiteral("Cannot open the folder"));
}

VolumeRoot::Times VolumeRoot::times(const EntryPath& path)
{
    const auto found = entry(path);
    if (!found)
        throwFileError(ENOENT, QStringLiteral("Cannot read the times of"), shown(path));
    return {found->status.st_atim, found->status.st_mtim};
}

void VolumeRoot::setTimes(const EntryPath& path, const Times& times)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the times of");
    checkPath(path, shown(path));
    const struct timespec values[2] = {times.accessed, times.modified};
    if (path.isEmpty()) {
        if (::futimens(m_root.get(), values) != 0)
            throwFileError(errno, failure, m_shown);
        return;
    }
    const UniqueFd folder = openFolder(parentOf(path), failure);
    struct stat status { };
    if (::fstatat(folder.get(), path.last().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        throwFileError(errno, failure, shown(path));
    if (!S_ISDIR(status.st_mode))
        throwFileError(ENOTDIR, failure, shown(path), true);
    const UniqueFd fd = openEntry(folder.get(), path.last(), status, failure, path);
    if (::futimens(fd.get(), values) != 0)
        throwFileError(errno, failure, shown(path));
}

} // namespace vt::repair
