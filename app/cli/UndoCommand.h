#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel undo <root> [<stamp>]`: takes back a repair (the newest one without a stamp) from its
// journal, a cut-off one included. Exit status: 0 undone, 3 no repair to undo, 1 a failure or a
// step that could not be taken back (the reasons on `err`), 2 a usage error.
namespace vt::cli {

int runUndo(const QStringList& arguments);
int runUndo(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
