#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel unlock <root>`: removes autorun.inf from the root of one drive ("E:\", "E:" or "e"),
// with the same steps and the same care as the unlock button, and says in English what it did.
// Exit status: 0 the file was removed, 3 there was none, 1 a failure (the reason on `err`; a
// letter not in use is one), 2 a usage error.
namespace vt::cli {

int runUnlock(const QStringList& arguments);
int runUnlock(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
