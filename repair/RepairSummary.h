#pragma once

#include "repair/RepairJournal.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vt::repair {

struct InspectionReport;

// An item repair left where it was, and why.
struct LeftItem {
    QString shown;         // the item's path as shown, or empty for a line of its own
    QString reason;        // inspection's reason, or repair's own line when `shown` is empty
    bool wantsAll = false; // "vantrel repair --all" would quarantine it
};

// What one repair did, told to the person who asked for it: what went into the quarantine, what
// became visible, what came back out of a blank-named folder, what was left and why.
struct RepairSummary {
    QString root;  // the drive as named ("E:\")
    QString stamp; // the quarantine folder's name, for undo
    QStringList quarantined;
    QStringList madeVisible;
    QStringList movedBack;
    std::vector<LeftItem> left;
};

RepairSummary summarize(const InspectionReport& report, const RepairJournal& journal, bool all);

// The summary as the command line prints it, ending in what to do next: open no shortcuts on
// sticks, scan the computer the stick was last used on, and how to take the repair back.
QString summaryText(const RepairSummary& summary, const QString& drive);
// Only its "Left in place:" part (empty when nothing was left), for a repair that had nothing to do.
QString leftText(const RepairSummary& summary, const QString& drive);

} // namespace vt::repair
