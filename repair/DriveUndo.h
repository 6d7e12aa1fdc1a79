#pragma once

#include <QString>
#include <QStringList>

namespace vt::repair {

class VolumeRoot;

// What undo did.
struct UndoOutcome {
    QString stamp;
    QStringList done;     // one line per step taken back
    QStringList problems; // steps it could not take back; the journal and quarantine then stay
    bool complete() const { return problems.isEmpty(); }
};

// Takes a repair back by replaying its journal backwards: every moved entry returns where it was
// and gets its original attributes, then the quarantine folder and its journal go and the folders'
// times are set back, so that the drive lists as it did before the repair. It works from the state
// of the drive, not only from the journal: a step the journal holds as started is checked on the
// drive (was the entry moved or not), so a repair cut off part-way is completed backwards, and
// running undo twice does no harm.
class DriveUndo {
public:
    explicit DriveUndo(VolumeRoot& root);
    // Undoes the repair of `stamp`, or the newest one when `stamp` is empty. Raises a RuntimeError
    // when the drive is read-only or holds no such journal.
    UndoOutcome undo(const QString& stamp = {});

private:
    VolumeRoot& m_root;
};

} // namespace vt::repair
