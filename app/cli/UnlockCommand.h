#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel unlock <root>`: removes autorun.inf from the root of one drive ("E:\", "E:" or "e"),
// with the same steps and the same care as the unlock button, and says in English what it did:
// one "Removed ..." line on `out` for each name that went (a volume that tells case apart may hold
// several), noting a hard link unlinked alone or attributes the volume would not let be read.
// Exit status: 0 every autorun.inf was removed and none is left, 3 there was none, 1 a failure (the
// reason on `err`, after the lines of what was removed before it; a letter not in use, a volume
// mounted read-only and a name still there afterwards are failures), 2 a usage error.
namespace vt::cli {

int runUnlock(const QStringList& arguments);
int runUnlock(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
