#pragma once

#include "repair/RepairJournal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vt::repair {

class VolumeRoot;

// One item a repair put into VANTREL.QUARANTINE and that is still there.
struct QuarantinedItem {
    QString stamp;      // the repair that put it there
    EntryPath stored;   // VANTREL.QUARANTINE\<stamp>\<name>.quarantined
    EntryPath original; // where it was
    bool isFolder = false;
    qint64 size = 0;
    QString why; // the repair step's reason

    // How people name it to restore it: "<stamp>\<name>.quarantined".
    QString id() const;
};

// What the quarantine holds, found from the repairs' journals (an item is listed only when a
// journal moved it there and it is still there). A journal that cannot be read is named in
// `problems` and the rest goes on.
std::vector<QuarantinedItem> quarantinedItems(VolumeRoot& root, QStringList* problems);

// The item that `wanted` names among `items`: its id, or the path it was at when only one item
// came from there (names compared as Windows compares them, '/' read as '\'). Raises a RuntimeError
// that says why otherwise.
const QuarantinedItem& pickItem(const std::vector<QuarantinedItem>& items, const QString& wanted, const QString& drive);

// The journal of putting one item back where it was: one move out of the quarantine, in a quarantine
// folder of its own (stamp from `now`, as a repair's), so that DriveRepair::run carries it out and
// undo takes it back like any repair. Attributes stay as the quarantine left them: cleared, so the
// item is visible. Raises a RuntimeError when its place is taken or its folder is gone.
RepairJournal planRestore(VolumeRoot& root, const QuarantinedItem& item, const QDateTime& now);

// What emptying the quarantine did.
struct EmptyOutcome {
    int removed = 0;      // entries deleted, items and journals and everything inside them
    QStringList problems; // entries that could not be deleted; the rest went on
};

// Deletes the whole quarantine, every repair's items and journals; those repairs can no longer be
// undone. Refuses a read-only drive and one with an unfinished repair (undo completes it first).
// Locks the drive and works as the drive's owner, like repair and undo.
EmptyOutcome emptyQuarantine(VolumeRoot& root);

} // namespace vt::repair
