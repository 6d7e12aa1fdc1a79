#include "repair/DriveUndo.h"

#include "platform/RuntimeError.h"
#include "repair/DriveInspector.h"
#include "repair/JournalFile.h"
#include "repair/MountOwner.h"
#include "repair/RootTimesNote.h"
#include "repair/VolumeRoot.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace vt::repair {

namespace {

QString undoText(const RepairStep& step)
{
    if (step.kind == RepairStep::Kind::Move)
        return QStringLiteral("move %1 back to %2").arg(shownPath(step.to), shownPath(step.path));
    return QStringLiteral("set the attributes of %1 back to %2")
        .arg(shownPath(step.path), attributeLetters(step.before));
}

} // namespace

DriveUndo::DriveUndo(VolumeRoot& root)
    : m_root(root)
{
}

std::vector<std::size_t> DriveUndo::order(const RepairJournal& journal)
{
    std::vector<std::size_t> order;
    for (std::size_t i = journal.steps.size(); i-- > 0;)
        order.push_back(i);
    const auto isMove = [&](std::size_t i) { return journal.steps[i].kind == RepairStep::Kind::Move; };
    // Items go back into a blank-named folder before the quarantined ones come back, so that the
    // entries they free in the root are there for the latter to take again.
    const auto fromQuarantine
        = [](const RepairStep& step) { return !step.to.isEmpty() && step.to.front() == QByteArray(kQuarantineFolder); };
    for (auto run = order.begin(); run != order.end();) {
        auto end = std::find_if_not(run, order.end(), isMove);
        std::stable_sort(run, end, [&](std::size_t a, std::size_t b) {
            const RepairStep& x = journal.steps[a];
            const RepairStep& y = journal.steps[b];
            return std::tuple(fromQuarantine(x), x.path.size(), x.position)
                < std::tuple(fromQuarantine(y), y.path.size(), y.position);
        });
        run = end == run ? end + 1 : end;
    }
    return order;
}

QString DriveUndo::pick(const QString& wanted)
{
    if (!wanted.isEmpty())
        return wanted;
    const QStringList stamps = journalStamps(m_root);
    if (stamps.isEmpty())
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("Drive %1 holds no repair to undo").arg(m_root.shown()));
    return stamps.last();
}

UndoPreview DriveUndo::preview(const QString& wanted)
{
    UndoPreview preview;
    preview.stamp = pick(wanted);
    const RepairJournal journal = loadJournal(m_root, preview.stamp);
    for (std::size_t i : order(journal)) {
        const RepairStep& step = journal.steps[i];
        if (step.state == RepairStep::State::Started || step.state == RepairStep::State::Done) {
            preview.steps.append(undoText(step));
            preview.taken.push_back(step);
        }
    }
    return preview;
}

// What an undo cut off after it removed its journal leaves: empty folders in the quarantine, and
// the quarantine itself when it is empty. Only an empty folder is ever removed.
void DriveUndo::tidy()
{
    const EntryPath quarantineRoot {QByteArray(kQuarantineFolder)};
    // A run cut off between changing the quarantine folder and setting the root's times back left
    // them in a note; otherwise they are the drive's own whenever no journal is in place.
    const std::optional<VolumeRoot::Times> noted = RootTimesNote::takeLeft(m_root);
    const auto quarantine = m_root.entry(quarantineRoot);
    if (!quarantine || !quarantine->isFolder()) {
        if (noted)
            skipOnError([&] { m_root.setTimes({}, *noted); });
        return;
    }
    // The removals below keep the root's times.
    const VolumeRoot::Times rootTimes = noted ? *noted : m_root.times({});
    bool empty = true;
    for (const VolumeEntry& entry : m_root.list(quarantineRoot)) {
        if (entry.isFolder()) {
            // A journal's temporary with no journal beside it is what a repair cut before its first
            // journal write leaves.
            EntryPath journal = entry.path;
            journal.append("journal.json");
            EntryPath unfinishedWrite = entry.path;
            unfinishedWrite.append("journal.json.new");
            const auto left = m_root.entry(unfinishedWrite);
            if (left && left->isFile() && !m_root.entry(journal))
                skipOnError([&] { m_root.removeFile(unfinishedWrite); });
            if (m_root.list(entry.path).empty() && skipOnError([&] { m_root.removeFolder(entry.path); }))
                continue;
        }
        empty = false;
    }
    if (empty && skipOnError([&] { m_root.removeFolder(quarantineRoot); }))
        skipOnError([&] { m_root.setTimes({}, rootTimes); });
}

void DriveUndo::tidyLeftovers()
{
    if (m_root.readOnly())
        return;
    const DriveLock lock(m_root);
    const MountOwner owner(m_root);
    tidy();
}

UndoOutcome DriveUndo::undo(const QString& wanted, int stopAfter)
{
    if (m_root.readOnly())
        throw RuntimeError(
            RuntimeError::PermissionDenied,
            QStringLiteral("Drive %1 is read-only (mounted read-only or write-protected); nothing was changed")
                .arg(m_root.shown()));
    const DriveLock lock(m_root);
    const MountOwner owner(m_root);
    int changes = 0;
    const auto changed = [&] {
        if (++changes == stopAfter)
            throw RuntimeError(RuntimeError::PathFileAccess,
                               QStringLiteral("The undo was cut off after change %1").arg(changes));
    };
    tidy();
    UndoOutcome outcome;
    outcome.stamp = pick(wanted);
    RepairJournal journal = loadJournal(m_root, outcome.stamp);
    std::optional<JournalFile> file = JournalFile::open(m_root, journal);

    for (std::size_t index : order(journal)) {
        RepairStep* step = &journal.steps[index];
        if (step->state == RepairStep::State::Planned || step->state == RepairStep::State::Undone)
            continue;
        try {
            if (step->kind == RepairStep::Kind::Move) {
                const bool atTarget = m_root.entry(step->to).has_value();
                const bool atSource = m_root.entry(step->path).has_value();
                if (atTarget && !atSource) {
                    m_root.move(step->to, step->path);
                    changed();
                    outcome.done.append(
                        QStringLiteral("moved %1 back to %2").arg(shownPath(step->to), shownPath(step->path)));
                } else if (atTarget && atSource) {
                    outcome.problems.append(QStringLiteral("%1 cannot go back: %2 exists again")
                                                .arg(shownPath(step->to), shownPath(step->path)));
                    continue;
                } else if (!atSource) {
                    outcome.problems.append(QStringLiteral("%1 is gone from the drive").arg(shownPath(step->to)));
                    continue;
                }
                // Only at its source: the step was cut off before the move happened.
            } else {
                const bool movedBack
                    = std::all_of(journal.steps.begin(), journal.steps.end(), [&](const RepairStep& s) {
                          return s.kind != RepairStep::Kind::Move || s.path != step->path
                              || s.state == RepairStep::State::Undone || s.state == RepairStep::State::Planned;
                      });
                if (!movedBack) {
                    // The item it belongs to is not back in its place (an item put there since): leave that alone.
                    outcome.problems.append(
                        QStringLiteral("the attributes of %1 stay: the item the repair moved is not back")
                            .arg(shownPath(step->path)));
                    continue;
                }
                if (!m_root.entry(step->path)) {
                    outcome.problems.append(QStringLiteral("%1 is gone from the drive").arg(shownPath(step->path)));
                    continue;
                }
                m_root.setAttributes(step->path, step->before);
                if (step->mode >= 0)
                    m_root.setWriteBits(step->path, step->mode);
                changed();
                outcome.done.append(QStringLiteral("set the attributes of %1 back to %2")
                                        .arg(shownPath(step->path), attributeLetters(step->before)));
            }
            step->state = RepairStep::State::Undone;
            file->mark(index, step->state);
        } catch (const RuntimeError& error) {
            if (stopAfter >= 0 && changes == stopAfter)
                throw;
            outcome.problems.append(error.description());
        }
    }

    if (!outcome.complete()) {
        // Keep the journal and what is left in the quarantine, with the steps taken back marked.
        file->markFinished();
        return outcome;
    }
    const EntryPath quarantineRoot {QByteArray(kQuarantineFolder)};
    const bool quarantineWasThere = std::any_of(journal.folders.begin(), journal.folders.end(),
                                                [&](const FolderTimes& f) { return f.path == quarantineRoot; });
    // The times of the folders the removals below do not touch go back first, while the journal
    // still holds them; only the root's and the quarantine's follow the removals.
    const auto touchedByRemoval = [&](const EntryPath& path) { return path.isEmpty() || path == quarantineRoot; };
    for (const FolderTimes& folder : journal.folders)
        if (!touchedByRemoval(folder.path) && m_root.entry(folder.path)) {
            skipOnError([&] { m_root.setTimes(folder.path, folder.times); });
            changed();
        }
    // The root's times go back while the journal still holds them, so that an undo cut off after
    // removing it leaves them as they were for the next undo to keep.
    for (const FolderTimes& folder : journal.folders)
        if (folder.path.isEmpty())
            skipOnError([&] { m_root.setTimes(folder.path, folder.times); });
    EntryPath unfinishedWrite = journal.file();
    unfinishedWrite.last() += ".new";
    if (m_root.entry(unfinishedWrite))
        skipOnError([&] { m_root.removeFile(unfinishedWrite); });
    // Closed before it goes: a FUSE volume (ntfs-3g, exfat-fuse) keeps a removed file that is still
    // open as a hidden file in its folder, and the folder could not be removed.
    file.reset();
    m_root.removeFile(journal.file());
    changed();
    skipOnError([&] { m_root.removeFolder(journal.folder()); });
    changed();
    std::optional<RootTimesNote> note;
    if (!quarantineWasThere) {
        for (const FolderTimes& folder : journal.folders)
            if (folder.path.isEmpty())
                note.emplace(m_root, folder.times);
        skipOnError([&] { m_root.removeFolder(quarantineRoot); }); // only when empty
        changed();
    }
    for (const FolderTimes& folder : journal.folders)
        if (touchedByRemoval(folder.path) && m_root.entry(folder.path))
            skipOnError([&] { m_root.setTimes(folder.path, folder.times); });
    return outcome;
}

} // namespace vt::repair
