#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel repair <root> [--dry-run] [--all]`: acts on what inspect finds, into a quarantine on the
// same drive with a journal (see repair/DriveRepair.h); --dry-run prints the same plan and changes
// nothing; --all also quarantines what is harmless or only suspicious (a label-only autorun.inf).
// Exit status: 0 repaired (or the plan shown), 3 nothing to repair, 1 a failure (the reason on
// `err`), 2 a usage error.
namespace vt::cli {

int runRepair(const QStringList& arguments);
int runRepair(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
