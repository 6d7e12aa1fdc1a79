/*
 * Writes, reopens, lists, loads and sets aside the repair journals that sit in the quarantine
 * folders of a drive. create writes the whole plan to a temporary file, syncs it and renames it
 * into place. The JournalFile it returns, or one from open, then appends one synced line for each
 * state change through mark and markFinished. journalStamps finds the folders that hold a journal,
 * loadJournal reads and checks one, and unfinishedRepair walks them in sorted order.
 * setJournalAside renames a journal so that it no longer counts, and DriveLock holds a lock on the
 * root folder.
 */
#include "repair/JournalFile.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileError.h"
#include "repair/DriveInspector.h"
#include "repair/JournalFileParts.h"
#include "repair/VolumeRoot.h"

#include <new>

namespace vt::repair {

namespace {

// journalStamps looks only for this name, so the temporary and set-aside files beside it in the
// same folder are never counted as journals.
const QByteArray kJournalName = "journal.json";
const QByteArray kTemporaryName = "journal.json.new";
const QByteArray kSetAsideName = "journal.json.set-aside";

} // namespace

DriveLock::DriveLock(VolumeRoot& root)
{
    // This root folder descriptor closes when the constructor returns; the lock lives on in the
    // separate descriptor that lockFolder returns, kept in m_fd.
    const UniqueFd folder = root.folder({});
    m_fd = native::lockFolder(folder.get(), root.shown());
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
    // With the 32 MB limit, a header may take at most 16 MB, which leaves the rest for state
    // lines. A larger plan is refused before anything on the drive is touched.
    if (header.size() > kJournalLimit / 2)
        throw RuntimeError(RuntimeError::OutOfMemory,
                           QStringLiteral("The repair of drive %1 takes %2 steps, too many for one journal; nothing "
                                          "was changed")
                               .arg(root.shown())
                               .arg(journal.steps.size()));
    const UniqueFd folder = root.folder(journal.folder());
    UniqueFd fd = native::createAfresh(folder.get(), kTemporaryName, failure, shown);
    // A failure after the temporary exists removes it and rethrows, so no half-written file is
    // left under either name.
    try {
        native::writeAll(fd.get(), header, failure, shown);
        native::syncFile(fd.get(), false, failure, shown);
        native::renameNew(folder.get(), kTemporaryName, kJournalName, failure, shown);
    } catch (const RuntimeError&) {
        native::removeQuietly(folder.get(), kTemporaryName);
        throw;
    }
    // Syncing the folder after the rename is what makes the new name itself durable.
    native::syncFolder(folder.get(), failure, shown);
    // The folder's entries have changed, so listings held from before would not show journal.json.
    root.forgetListings();
    // The descriptor that wrote the header stays open, and its offset is at the header's end, so
    // later lines follow it.
    return JournalFile(std::move(fd), shown);
}

JournalFile JournalFile::open(VolumeRoot& root, const RepairJournal& journal)
{
    const QString shown = root.shown(journal.file());
    const UniqueFd folder = root.folder(journal.folder());
    UniqueFd fd = native::openToAppend(folder.get(), kJournalName, shown);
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
    native::writeAll(m_fd.get(), line, QStringLiteral("Cannot write"), m_shown);
    // Each line is synced before mark or markFinished returns.
    native::syncFile(m_fd.get(), true, QStringLiteral("Cannot write"), m_shown);
}

QStringList journalStamps(VolumeRoot& root)
{
    QStringList stamps;
    const EntryPath quarantineRoot {QByteArray(kQuarantineFolder)};
    const auto folder = root.entry(quarantineRoot);
    if (!folder || !folder->isFolder())
        return stamps;
    // A folder counts only when its decoded name encodes back to the same bytes, so a returned
    // stamp always names that very folder again.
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
    // The size comes from the entry before any read. For example, 33 MB plus one byte is reported
    // as 34 MB, because the shift rounds up.
    if (found->isFile() && found->status.size > kJournalLimit)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 is too large: %2 MB, where a journal holds at most "
                                          "%3 MB")
                               .arg(shown)
                               .arg((found->status.size + (1 << 20) - 1) >> 20)
                               .arg(kJournalLimit >> 20));
    QString error;
    std::optional<RepairJournal> journal;
    try {
        // Reading one byte past the limit lets parseJournal see a file that grew beyond
        // kJournalLimit after it was checked.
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
    // An unreadable journal stops the walk just as an unfinished one does, carrying its error
    // instead of being skipped.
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
    // When journal.json.set-aside and journal.json.set-aside-2 already exist, the journal becomes
    // journal.json.set-aside-3.
    for (int n = 2; root.entry(probe.folder() << name); ++n)
        name = kSetAsideName + '-' + QByteArray::number(n);
    root.move(probe.file(), probe.folder() << name);
    return root.shown(probe.folder() << name);
}

} // namespace vt::repair
