/*
 * Works on the entries of one open folder descriptor. Each operation resolves its name with
 * findEntry, exact spelling first and then ignoring case, and acts on the entry relative to that
 * descriptor. The volume's attribute store is read once at construction and decides how attributes
 * are read and changed. Directory queries filter the sorted listing by wildcard and by the hidden,
 * system and directory bits. Reads go through openForReading, which accepts only regular files,
 * and DescriptorReader streams the file it opened.
 */
#include "platform/files/linux/PosixFolder.h"

#include "platform/RuntimeError.h"
#include "platform/files/linux/EntryLookup.h"
#include "platform/files/EntryName.h"
#include "platform/files/FileError.h"
#include "platform/files/Wildcard.h"
#include "platform/files/linux/WindowsAttributes.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vt {

namespace {

// Only these bits can keep an entry out of a query, so read-only and archive never do. An entry
// passes when each of its masked bits is also in the caller's mask.
constexpr int kMaskedAttributes = AttrHidden | AttrSystem | AttrDirectory;

// Only regular files and folders carry attributes of their own. Links, devices, FIFOs and sockets
// do not.
bool hasOwnAttributes(const struct stat& status)
{
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

// A regular file read in pieces through its own descriptor.
class DescriptorReader final : public FileReader {
public:
    // The length is fixed at open time from fstat and does not follow later growth.
    DescriptorReader(UniqueFd fd, std::int64_t length, QString shown)
        : m_fd(std::move(fd))
        , m_length(length)
        , m_shown(std::move(shown))
    {
    }
    std::int64_t length() const override { return m_length; }
    qsizetype read(char* into, qsizetype size) override
    {
        for (;;) {
            // A negative size is read as zero. A return of zero means end of file, and an
            // interrupted read is retried.
            const ssize_t got = ::read(m_fd.get(), into, static_cast<std::size_t>(std::max<qsizetype>(size, 0)));
            if (got >= 0)
                return static_cast<qsizetype>(got);
            if (errno != EINTR)
                throwFileError(errno, QStringLiteral("Cannot read"), m_shown);
        }
    }

private:
    UniqueFd m_fd;
    std::int64_t m_length;
    QString m_shown;
};

int entryOpenFlags(const struct stat& status)
{
    // O_NOFOLLOW makes a link fail instead of opening its target, O_NONBLOCK keeps a FIFO from
    // blocking the open, and folders get O_DIRECTORY.
    return O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (S_ISDIR(status.st_mode) ? O_DIRECTORY : 0);
}

} // namespace

PosixFolder::PosixFolder(UniqueFd fd, QString path, bool confined)
    : m_fd(std::move(fd))
    , m_path(std::move(path))
    , m_confined(confined)
    , m_store(attributeStoreOf(m_fd.get()))
{
}

QString PosixFolder::shown(const QString& name) const
{
    return entryShownPath(m_path, name);
}

FoundEntry PosixFolder::existing(const QString& name, const QString& failure)
{
    // The name is checked before any lookup. A missing entry becomes ENOENT under the caller's
    // failure text.
    checkEntryName(name, shown(name));
    auto entry = findEntry(m_fd.get(), name, shown(name));
    if (!entry)
        throwFileError(ENOENT, failure, shown(name));
    return *entry;
}

int PosixFolder::attributesOf(const FoundEntry& entry)
{
    UniqueFd fd;
    // Only the FAT and NTFS stores need the entry open to read attributes. Otherwise, or when the
    // open fails, -1 is passed and windowsAttributes works from the status and name.
    if ((m_store == AttributeStore::Fat || m_store == AttributeStore::NtfsXattr) && hasOwnAttributes(entry.status))
        fd = UniqueFd(::openat(m_fd.get(), entry.name.constData(), entryOpenFlags(entry.status)));
    return windowsAttributes(fd ? fd.get() : -1, m_store, entryStatusOf(entry.status), entry.name);
}

QString PosixFolder::dir(const QString& pattern, int attributeMask)
{
    // An empty pattern asks for any name.
    const QString wanted = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    checkEntryName(wanted, shown(wanted));
    const auto allowed
        = [&](const FoundEntry& entry) { return (attributesOf(entry) & kMaskedAttributes & ~attributeMask) == 0; };
    // A plain name is looked up directly and answered with its stored spelling, so asking for
    // "readme.txt" can return "README.TXT".
    if (!hasWildcard(wanted)) {
        const auto entry = findEntry(m_fd.get(), wanted, shown(wanted));
        return entry && allowed(*entry) ? QFile::decodeName(entry->name) : QString();
    }
    std::vector<QByteArray> names;
    if (!listEntryNames(m_fd.get(), names))
        throwFileError(errno, QStringLiteral("Cannot read the folder"), m_path, true);
    // Names come sorted, so the answer is the first one in that order that matches and passes the
    // mask.
    for (const QByteArray& name : names) {
        const QString decoded = QFile::decodeName(name);
        if (!matchesWildcard(decoded, wanted))
            continue;
        FoundEntry entry {name, {}};
        if (::fstatat(m_fd.get(), name.constData(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing
        if (allowed(entry))
            return decoded;
    }
    return {};
}

QStringList PosixFolder::dirAll(const QString& pattern, int attributeMask)
{
    const QString wanted = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    checkEntryName(wanted, shown(wanted));
    std::vector<QByteArray> names;
    if (!listEntryNames(m_fd.get(), names))
        throwFileError(errno, QStringLiteral("Cannot read the folder"), m_path, true);
    QStringList found;
    // An entry that cannot be lstat'ed adds nothing, so the exact-name lookup below adds a name
    // only if that name exists.
    const auto take = [&](const QByteArray& name) {
        FoundEntry entry {name, {}};
        if (::fstatat(m_fd.get(), name.constData(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone since the listing
        if ((attributesOf(entry) & kMaskedAttributes & ~attributeMask) == 0)
            found << QFile::decodeName(name);
    };
    bool listed = false;
    for (const QByteArray& name : names) {
        const QString decoded = QFile::decodeName(name);
        if (!matchesWildcard(decoded, wanted))
            continue;
        listed = listed || QString::compare(decoded, wanted, Qt::CaseInsensitive) == 0;
        take(name);
    }
    // NTFS drivers can leave hidden entries out of their listings (ntfs-3g's hide_hid_files,
    // ntfs3's nohidden) but still find them by their exact name. Only there, and only when the
    // listing shows no spelling of it, is the name asked for: elsewhere a volume that ignores case
    // may answer from a stale cache for a name that just went (exfat-fuse does).
    if (m_store == AttributeStore::NtfsXattr && !hasWildcard(wanted) && !listed)
        take(QFile::encodeName(wanted));
    return found;
}

int PosixFolder::attributes(const QString& name)
{
    return attributesOf(existing(name, QStringLiteral("Cannot read the attributes of")));
}

int PosixFolder::linkCount(const QString& name)
{
    // Taken from lstat, so for a link it counts the links to the link itself, not to its target.
    return static_cast<int>(existing(name, QStringLiteral("Cannot look up")).status.st_nlink);
}

VolumeFacts PosixFolder::volume()
{
    return volumeFactsOf(m_fd.get());
}

void PosixFolder::setAttributes(const QString& name, int attributes)
{
    const QString failure = QStringLiteral("Cannot set the attributes of");
    const FoundEntry entry = existing(name, failure);
    // A link or a special file has no attributes of its own to clear; a link's target is never
    // opened or changed.
    if (!hasOwnAttributes(entry.status))
        return;
    // Marks a descriptor from O_PATH, which allows only the mode change below.
    bool pathOnly = false;
    UniqueFd fd(::openat(m_fd.get(), entry.name.constData(), entryOpenFlags(entry.status)));
    if (!fd && (errno == EACCES || errno == EPERM)) {
        // An entry we may not read can still have its mode changed through a path descriptor.
        fd = UniqueFd(::openat(m_fd.get(), entry.name.constData(),
                               O_PATH | O_NOFOLLOW | O_CLOEXEC | (S_ISDIR(entry.status.st_mode) ? O_DIRECTORY : 0)));
        pathOnly = true;
    }
    if (!fd)
        throwFileError(errno, failure, shown(name));
    struct stat opened { };
    // The device and inode of the opened entry must equal those from the lookup. Otherwise the
    // name was swapped for another entry between lookup and open.
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != entry.status.st_dev || opened.st_ino != entry.status.st_ino)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: it was replaced while being worked on").arg(failure, shown(name)));
    // Checked only after the entry has been found and opened, so a missing or replaced entry is
    // reported first.
    if (m_store == AttributeStore::Unreachable)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: this volume gives no way to change them").arg(failure, shown(name)));
    if (!pathOnly) {
        // The status of the opened descriptor, not the one from the earlier lookup, is passed on.
        const int error = setWindowsAttributes(fd.get(), m_store, entryStatusOf(opened), attributes);
        if (error != 0)
            throwFileError(error, failure, shown(name));
        return;
    }
    const mode_t mode = opened.st_mode & 07777;
    // Through a path descriptor only read-only can be changed. Setting it clears every write bit,
    // and clearing it adds owner write only. For example, 0664 with read-only gives 0444, and 0444
    // without it gives 0644.
    const mode_t wanted = (attributes & AttrReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (wanted == mode)
        return;
    // fchmod does not work on an O_PATH descriptor, so the mode is changed through the
    // descriptor's /proc/self/fd entry, which names the very entry that was opened.
    if (::fchmodat(AT_FDCWD, QByteArray("/proc/self/fd/" + QByteArray::number(fd.get())).constData(), wanted, 0) != 0)
        throwFileError(errno, failure, shown(name));
}

void PosixFolder::remove(const QString& name)
{
    const QString failure = QStringLiteral("Cannot delete");
    const FoundEntry entry = existing(name, failure);
    // Folders are refused, so only files, links and special entries are removed.
    if (S_ISDIR(entry.status.st_mode))
        throwFileError(EISDIR, failure, shown(name));
    // Removes the entry itself: a link goes, its target stays.
    if (::unlinkat(m_fd.get(), entry.name.constData(), 0) != 0)
        throwFileError(errno, failure, shown(name));
}

UniqueFd PosixFolder::openForReading(const QString& name, struct stat& status)
{
    const QString failure = QStringLiteral("Cannot read");
    const FoundEntry entry = existing(name, failure);
    UniqueFd fd(::openat(m_fd.get(), entry.name.constData(),
                         O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (m_confined ? O_NOFOLLOW : 0)));
    if (!fd)
        throwFileError(errno, failure, shown(name));
    if (::fstat(fd.get(), &status) != 0)
        throwFileError(errno, failure, shown(name));
    if (S_ISDIR(status.st_mode))
        throwFileError(EISDIR, failure, shown(name));
    if (!S_ISREG(status.st_mode))
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: it is not a file").arg(failure, shown(name)));
    return fd;
}

std::int64_t PosixFolder::length(const QString& name)
{
    struct stat status { };
    // The descriptor is opened only for its checks and closed at once. The length is the size
    // fstat reported.
    openForReading(name, status);
    return static_cast<std::int64_t>(status.st_size);
}

QByteArray PosixFolder::readAll(const QString& name)
{
    // Opens through openReader, so the same checks apply as for a streamed read.
    return readWhole(*openReader(name));
}

std::unique_ptr<FileReader> PosixFolder::openReader(const QString& name)
{
    struct stat status { };
    UniqueFd fd = openForReading(name, status);
    return std::make_unique<DescriptorReader>(std::move(fd), static_cast<std::int64_t>(status.st_size), shown(name));
}

} // namespace vt
