#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel quarantine <root> [list | restore <item> | empty --yes]`: what the repairs of a drive put
// into VANTREL.QUARANTINE. `list` (the default) names each item with where it came from and why;
// `restore` puts one item back where it was, journaled like a repair so that `vantrel undo` takes
// it back; `empty` deletes the quarantine with every journal in it, which no undo brings back, so it
// asks for --yes. Exit status: 0 done, 3 nothing in the quarantine, 1 a failure (the reason on
// `err`), 2 a usage error.
namespace vt::cli {

int runQuarantine(const QStringList& arguments);
int runQuarantine(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
