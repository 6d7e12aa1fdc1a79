#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel drives`: prints one line per root the main window would list: the root, a tab, the
// drive type code, a tab and the native folder the letter stands for. Takes no arguments (exit 2
// otherwise) and exits 0.
namespace vt::cli {

int runDrives(const QStringList& arguments);
int runDrives(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
