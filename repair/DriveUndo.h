#pragma once

#include "repair/RepairJournal.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vt::repair {

class VolumeRoot;

// What undo did.
struct UndoOutcome {
    QString stamp;
    QStringList done;     // one line per step taken back
    QStringList problems; // steps it could not take back; the journal and quarantine then stay
    bool complete() const { return problems.isEmpty(); }
};

// What undo would do, for people to agree to before it acts on a journal found on the drive.
struct UndoPreview {
    QString stamp;
    QStringList steps;             // one line per step it takes back, in the order it takes them
    std::vector<RepairStep> taken; // the same steps, for texts in another language
};

// Takes a repair back by replaying its journal backwards: every moved entry returns where it was
// and gets its original attributes and permissions, then the quarantine folder and its journal go
// and the folders' times are set back. It works from the state of the drive, not only from the
// journal: a step the journal holds as started is checked on the drive (was the entry moved or
// not), so a repair cut off part-way is completed backwards, and running undo twice does no harm.
// The journal is read as untrusted input: only the changes repair makes are taken back, and no
// permission, attribute or time of a file with other names (hard links) is changed.
class DriveUndo {
public:
    explicit DriveUndo(VolumeRoot& root);
    // The steps undo would take for `stamp` (the newest repair when empty); nothing is changed.
    // Raises a RuntimeError when the drive holds no such journal or it cannot be read.
    UndoPreview preview(const QString& stamp = {});
    // Undoes the repair of `stamp`, or the newest one when `stamp` is empty. Raises a RuntimeError
    // when the drive is read-only, busy, or holds no such journal. `stopAfter` (a count of changes,
    // or -1) ends the run right after that many changes to the drive, as a pulled stick would: the
    // tests use it to cut an undo at every point.
    UndoOutcome undo(const QString& stamp = {}, int stopAfter = -1);
    // Removes what an undo cut off after it removed its journal leaves behind: empty folders in
    // the quarantine, and the quarantine when it is empty then (undo does this first as well).
    void tidyLeftovers();

    // The steps of a journal in the order undo takes them back (indices into its steps): backwards,
    // with each run of moves put in the entries' former order in their folders (parents first).
    static std::vector<std::size_t> order(const RepairJournal& journal);

private:
    QString pick(const QString& stamp);
    void tidy();

    VolumeRoot& m_root;
};

} // namespace vt::repair
