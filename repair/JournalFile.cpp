#include "repair/JournalFile.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileError.h"
#include "repair/DriveInspector.h"
#include "repair/VolumeRoot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace vt::repair {

namespace {

const QByteArray kJournalName = "journal.json";
const QByteArray kTemporaryName = "journal.json.new";
const QByteArray kSetAsideName = "journal.json.set-aside";

void writeAll(int fd, const QByteArray& bytes, const QString& failure, const QString& shown)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throwFileError(put < 0 ? errno : ENOSPC, failure, shown);
        written += put;
    }
}

// Whether an open journal is one this program makes: a regular file with no other name.
void checkOwnFile(int fd, const QString& shown)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        throwFileError(errno, QStringLiteral("Cannot write"), shown);
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 is not a file this program wrote (%2); nothing was "
                                          "changed")
                               .arg(shown,
                                    S_ISREG(status.st_mode) ? QStringLiteral("it has other names too")
                                                            : QStringLiteral("it is no regular file")));
}

// Syncs a file or folder; a file system that has no sync for it (some FUSE ones) counts as synced.
void sync(int fd, bool dataOnly, const QString& failure, const QString& shown)
{
    if ((dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return;
    throwFileError(errno, failure, shown);
}

} // namespace

DriveLock::DriveLock(VolumeRoot& root)
{
    // A descriptor of its own: the lock belongs to this open folder, not to the root's.
    const UniqueFd folder = root.folder({});
    m_fd = UniqueFd(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_fd)
        throwFileError(errno, QStringLiteral("Cannot lock"), root.shown(), true);
    if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno == EWOULDBLOCK)
        throw RuntimeError(RuntimeError::PermissionDenied,
                           QStringLiteral("Drive %1 is being repaired or undone already; nothing was changed. Try "
                                          "again when that has finished")
                               .arg(root.shown()));
    if (errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS)
        throwFileError(errno, QStringLiteral("Cannot lock"), root.shown(), true);
    // A file system without locks: nothing to keep out, as on a drive only this program works on.
}

JournalFile::JournalFile(UniqueFd fd, QString shown)
    : m_fd(std::move(fd))
    , m_shown(std::move(shown))
{
}

JournalFile JournalFile::create(VolumeRoot& root, const RepairJournal& journal)
{
    const QString failure = QStringLiteral("Cannot write");
    const QString shown = root.shown(journal.file());
    const QByteArray header = journalHeader(journal);
    if (header.size() > kJournalLimit / 2)
        throw RuntimeError(RuntimeError::OutOfMemory,
                           QStringLiteral("The repair of drive %1 takes %2 steps, too many for one journal; nothing "
                                          "was changed")
                               .arg(root.shown())
                               .arg(journal.steps.size()));
    const UniqueFd folder = root.folder(journal.folder());
    if (::unlinkat(folder.get(), kTemporaryName.constData(), 0) != 0 && errno != ENOENT)
        throwFileError(errno, failure, shown);
    UniqueFd fd(::openat(folder.get(), kTemporaryName.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd)
        throwFileError(errno, failure, shown);
    try {
        writeAll(fd.get(), header, failure, shown);
        sync(fd.get(), false, failure, shown);
        // Never over an existing journal; a file system without the no-replace rename gets a look first.
        if (::renameat2(folder.get(), kTemporaryName.constData(), folder.get(), kJournalName.constData(),
                        RENAME_NOREPLACE)
            != 0) {
            if (errno != EINVAL && errno != ENOSYS)
                throwFileError(errno, failure, shown);
            struct stat existing { };
            if (::fstatat(folder.get(), kJournalName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
                throwFileError(EEXIST, failure, shown);
            if (::renameat(folder.get(), kTemporaryName.constData(), folder.get(), kJournalName.constData()) != 0)
                throwFileError(errno, failure, shown);
        }
    } catch (const RuntimeError&) {
        ::unlinkat(folder.get(), kTemporaryName.constData(), 0);
        throw;
    }
    sync(folder.get(), false, failure, shown);
    root.forgetListings();
    return JournalFile(std::move(fd), shown);
}

JournalFile JournalFile::open(VolumeRoot& root, const RepairJournal& journal)
{
    const QString shown = root.shown(journal.file());
    const UniqueFd folder = root.folder(journal.folder());
    UniqueFd fd(::openat(folder.get(), kJournalName.constData(),
                         O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        throwFileError(errno == ENXIO || errno == ELOOP ? EINVAL : errno, QStringLiteral("Cannot write"), shown);
    checkOwnFile(fd.get(), shown);
    return JournalFile(std::move(fd), shown);
}

void JournalFile::mark(std::size_t step, RepairStep::State state)
{
    append(journalStateLine(step, state));
}

void JournalFile::markFinished()
{
    append(journalFinishedLine());
}

void JournalFile::append(const QByteArray& line)
{
    writeAll(m_fd.get(), line, QStringLiteral("Cannot write"), m_shown);
    sync(m_fd.get(), true, QStringLiteral("Cannot write"), m_shown);
}

QStringList journalStamps(VolumeRoot& root)
{
    QStringList stamps;
    const EntryPath quarantineRoot {QByteArray(kQuarantineFolder)};
    const auto folder = root.entry(quarantineRoot);
    if (!folder || !folder->isFolder())
        return stamps;
    for (const VolumeEntry& entry : root.list(quarantineRoot))
        if (entry.isFolder() && decodeName(entry.name()).toUtf8() == entry.name()
            && root.entry(EntryPath(entry.path) << kJournalName))
            stamps.append(decodeName(entry.name()));
    std::sort(stamps.begin(), stamps.end());
    return stamps;
}

RepairJournal loadJournal(VolumeRoot& root, const QString& stamp)
{
    RepairJournal probe;
    probe.stamp = stamp;
    if (!isSafeComponent(stamp.toUtf8()))
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("Drive %1 holds no repair journal %2").arg(root.shown(), stamp));
    const auto found = root.entry(probe.file());
    if (!found)
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("Drive %1 holds no repair journal %2").arg(root.shown(), stamp));
    const QString shown = root.shown(probe.file());
    if (found->isFile() && found->status.st_size > kJournalLimit)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 is too large: %2 MB, where a journal holds at most "
                                          "%3 MB")
                               .arg(shown)
                               .arg((found->status.st_size + (1 << 20) - 1) >> 20)
                               .arg(kJournalLimit >> 20));
    QString error;
    std::optional<RepairJournal> journal;
    try {
        journal = parseJournal(root.read(probe.file(), kJournalLimit + 1), &error);
    } catch (const std::bad_alloc&) {
        throw RuntimeError(RuntimeError::OutOfMemory,
                           QStringLiteral("There is not enough memory to read the repair journal %1").arg(shown));
    }
    if (!journal)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 is damaged: %2").arg(shown, error));
    if (journal->stamp != stamp)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 belongs to another folder").arg(shown));
    return *journal;
}

std::optional<UnfinishedRepair> unfinishedRepair(VolumeRoot& root)
{
    for (const QString& stamp : journalStamps(root)) {
        try {
            if (!loadJournal(root, stamp).finished)
                return UnfinishedRepair {stamp, std::nullopt};
        } catch (const RuntimeError& error) {
            return UnfinishedRepair {stamp, error.description()};
        }
    }
    return std::nullopt;
}

QString setJournalAside(VolumeRoot& root, const QString& stamp)
{
    RepairJournal probe;
    probe.stamp = stamp;
    if (!isSafeComponent(stamp.toUtf8()) || !root.entry(probe.file()))
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("Drive %1 holds no repair journal %2").arg(root.shown(), stamp));
    QByteArray name = kSetAsideName;
    for (int n = 2; root.entry(probe.folder() << name); ++n)
        name = kSetAsideName + '-' + QByteArray::number(n);
    root.move(probe.file(), probe.folder() << name);
    return root.shown(probe.folder() << name);
}

} // namespace vt::repair
