#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel undo <root> [<stamp>] [--yes] [--set-aside]`: takes back a repair (the newest one
// without a stamp) from its journal, a cut-off one included. The journal lies on the drive, where
// anyone may have written it, so its steps are shown and the user asked first, unless --yes.
// --set-aside keeps a journal under another name instead, so that a damaged one no longer holds up
// the next repair. Exit status: 0 undone (or set aside), 3 no repair to undo or the user said no,
// 1 a failure or a step that could not be taken back (the reasons on `err`), 2 a usage error.
namespace vt::cli {

int runUndo(const QStringList& arguments);
int runUndo(const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same, with the user's answer read from `in`.
int runUndo(const QStringList& arguments, QTextStream& in, QTextStream& out, QTextStream& err);

} // namespace vt::cli
