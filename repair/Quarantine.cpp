/*
 * Lists, picks, plans the restore of and empties what repairs moved into the drive's quarantine
 * folder, all worked out from the repair journals. quarantinedItems rebuilds the items from each
 * journal's finished moves into that journal's own folder, and pickItem finds one of them by a
 * name a user typed. planRestore only builds a one-step journal that moves the item back; it does
 * not move anything. emptyQuarantine deletes the whole quarantine tree while holding the drive
 * lock and acting as the drive root's owner.
 */
#include "repair/Quarantine.h"

#include "platform/RuntimeError.h"
#include "repair/DriveInspector.h"
#include "repair/JournalFile.h"
#include "repair/MountOwner.h"
#include "repair/VolumeRoot.h"

namespace vt::repair {

namespace {

const EntryPath kQuarantineRoot {QByteArray(kQuarantineFolder)};

// Case folding matches names the way Windows does, so "A.EXE" and "a.exe" count as the same.
bool sameName(const QString& a, const QString& b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

// Deletes an entry and everything below it, going on past what cannot be deleted.
void removeTree(VolumeRoot& root, const VolumeEntry& entry, EmptyOutcome& outcome)
{
    const auto attempt = [&](auto&& step) {
        try {
            step();
            ++outcome.removed;
        } catch (const RuntimeError& error) {
            outcome.problems.append(error.description());
        }
    };
    if (!entry.isFolder()) {
        attempt([&] { root.removeFile(entry.path); });
        return;
    }
    // Children are deleted before their folder, because a folder can only go once it is empty. If
    // the listing fails, the folder is left as it is and only the failure is recorded.
    std::vector<VolumeEntry> children;
    try {
        children = root.list(entry.path);
    } catch (const RuntimeError& error) {
        outcome.problems.append(error.description());
        return;
    }
    for (const VolumeEntry& child : children)
        removeTree(root, child, outcome);
    // If a child could not be deleted, this attempt fails as well and adds its own problem.
    attempt([&] { root.removeFolder(entry.path); });
}

} // namespace

QString QuarantinedItem::id() const
{
    // Leaves out the first component, the quarantine folder, so the id reads as
    // "<stamp>\<name>.quarantined" below it.
    return shownPath(stored.mid(1));
}

std::vector<QuarantinedItem> quarantinedItems(VolumeRoot& root, QStringList* problems)
{
    std::vector<QuarantinedItem> items;
    // A journal that cannot be loaded is reported and skipped, so one damaged journal does not
    // hide the items of the others.
    for (const QString& stamp : journalStamps(root)) {
        RepairJournal journal;
        try {
            journal = loadJournal(root, stamp);
        } catch (const RuntimeError& error) {
            if (problems)
                problems->append(error.description());
            continue;
        }
        const EntryPath own = journal.folder();
        for (const RepairStep& step : journal.steps) {
            // Only finished moves into this journal's own folder put an item into the quarantine.
            // Other steps, and moves that did not finish, are skipped.
            if (step.kind != RepairStep::Kind::Move || step.state != RepairStep::State::Done
                || parentOf(step.to) != own)
                continue;
            const auto stored = root.entry(step.to);
            if (!stored)
                continue; // restored or taken out by hand
            QuarantinedItem item;
            item.stamp = stamp;
            item.stored = step.to;
            item.original = step.path;
            item.isFolder = stored->isFolder();
            // A folder gets a size of 0; only files report their size.
            item.size = stored->isFile() ? stored->status.size : 0;
            item.why = step.why;
            items.push_back(std::move(item));
        }
    }
    return items;
}

const QuarantinedItem& pickItem(const std::vector<QuarantinedItem>& items, const QString& wanted, const QString& drive)
{
    // Typed names are made comparable to shown paths: "/x/y.exe" becomes "x\y.exe".
    QString name = wanted;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    // A match on the quarantine name wins over the original path, since a quarantine name points
    // to exactly one item.
    for (const QuarantinedItem& item : items)
        if (sameName(item.id(), name) || sameName(shownPath(item.stored), name))
            return item;
    const QuarantinedItem* found = nullptr;
    int count = 0;
    for (const QuarantinedItem& item : items)
        if (sameName(shownPath(item.original), name)) {
            found = &item;
            ++count;
        }
    if (count == 1)
        return *found;
    // Several items that came from the same original path are ambiguous, so the caller has to give
    // the stamped name instead.
    if (count > 1)
        throw RuntimeError(RuntimeError::InvalidArgument,
                           QStringLiteral("%1 items in the quarantine of drive %2 came from %3; name one as "
                                          "vantrel quarantine %2 list shows it (<stamp>\\<name>.quarantined)")
                               .arg(count)
                               .arg(drive, wanted));
    throw RuntimeError(RuntimeError::FileNotFound,
                       QStringLiteral("The quarantine of drive %1 holds no item %2 (vantrel quarantine %1 list shows "
                                      "what it holds)")
                           .arg(drive, wanted));
}

RepairJournal planRestore(VolumeRoot& root, const QuarantinedItem& item, const QDateTime& now)
{
    const EntryPath folder = parentOf(item.original);
    const auto place = root.entry(folder);
    if (!place || !place->isFolder())
        throw RuntimeError(RuntimeError::PathNotFound,
                           QStringLiteral("%1 cannot go back to %2: the folder %3 is no longer on the drive")
                               .arg(item.id(), shownPath(item.original), shownPath(folder)));
    QStringList components;
    for (const QByteArray& name : item.original)
        components.append(decodeName(name));
    // Windows would see a name that differs only in case as the same item.
    if (root.entry(item.original) || root.find(components))
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 cannot go back: %2 exists again; rename or move it first")
                               .arg(item.id(), shownPath(item.original)));
    RepairJournal journal;
    journal.root = root.shown();
    const QString base = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    journal.stamp = base;
    // If a repair already has this second's stamp as its quarantine subfolder, a suffix "-2", then
    // "-3" and so on is added until the stamp is free.
    for (int n = 2; root.entry({QByteArray(kQuarantineFolder), journal.stamp.toUtf8()}); ++n)
        journal.stamp = QStringLiteral("%1-%2").arg(base).arg(n);
    RepairStep step;
    step.kind = RepairStep::Kind::Move;
    step.path = item.stored;
    step.to = item.original;
    step.why = QStringLiteral("restore %1 from the quarantine of repair %2").arg(shownPath(item.original), item.stamp);
    journal.steps.push_back(step);
    // The journal records both folders involved, the item's quarantine folder and its destination
    // folder.
    journal.folders.push_back({parentOf(item.stored), {}});
    journal.folders.push_back({folder, {}});
    return journal;
}

EmptyOutcome emptyQuarantine(VolumeRoot& root)
{
    // This check comes before the lock and the owner switch, so a read-only drive is refused
    // without touching anything.
    if (root.readOnly())
        throw RuntimeError(
            RuntimeError::PermissionDenied,
            QStringLiteral("Drive %1 is read-only (mounted read-only or write-protected); nothing was changed")
                .arg(root.shown()));
    // The lock is declared first, so it outlives the owner switch, which is undone first on the
    // way out.
    const DriveLock lock(root);
    const MountOwner owner(root);
    // An unfinished repair may still need what is in the quarantine for its undo, so emptying
    // waits until it is undone.
    if (const auto unfinished = unfinishedRepair(root); unfinished && !unfinished->damage)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair %1 of drive %2 did not finish; undo it first (vantrel undo)")
                               .arg(unfinished->stamp, root.shown()));
    EmptyOutcome outcome;
    const auto quarantine = root.entry(kQuarantineRoot);
    // When there is no quarantine folder there is nothing to delete, and the result reports zero
    // removals.
    if (!quarantine)
        return outcome;
    if (!quarantine->isFolder())
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 is not a folder; nothing was changed").arg(root.shown(kQuarantineRoot)));
    removeTree(root, *quarantine, outcome);
    return outcome;
}

} // namespace vt::repair
