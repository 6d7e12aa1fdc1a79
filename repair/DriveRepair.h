#pragma once

#include "repair/JournalFile.h"
#include "repair/RepairJournal.h"

#include <QDateTime>

namespace vt::repair {

struct InspectionReport;
class VolumeRoot;

// Acts on what inspection found, reversibly:
// - autorun.inf (unless harmless), the files it or a planted shortcut starts when they are
//   malicious, and malicious shortcuts go into VANTREL.QUARANTINE\<stamp>\ on the same drive,
//   attributes cleared first, each renamed <name>.quarantined so that nothing there starts by a
//   double click; with `all`, harmless and suspicious ones of these go too;
// - hidden and system are cleared on the user's own items at any depth; the systems' own entries
//   keep theirs;
// - the content of a blank-named folder moves back to the root where no name collides (a
//   colliding item stays and is reported); the emptied folder goes into the quarantine, a folder
//   that keeps items is made visible instead.
// Every step is written to the journal before it starts and after it is done. The drive is locked
// while it runs, and the work is done as the user who owns the drive.
class DriveRepair {
public:
    explicit DriveRepair(VolumeRoot& root);

    // The steps for a report, in order; nothing is changed. The stamp is made from `now` (UTC,
    // yyyyMMdd-HHmmss) and gets a suffix when a quarantine folder of that name exists.
    RepairJournal plan(const InspectionReport& report, bool all, const QDateTime& now);

    // Carries a plan out. Refuses a read-only drive and a drive with an unfinished repair (which
    // undo completes first). A failing step raises its RuntimeError; the journal then holds the
    // step as started. `stopAfter` (a step index, or -1) ends the run right after that step's
    // change, before it is marked done, as a pulled stick would: tests use it to show that undo
    // completes a repair cut off part-way.
    void run(RepairJournal& journal, int stopAfter = -1);

private:
    VolumeRoot& m_root;
};

} // namespace vt::repair
