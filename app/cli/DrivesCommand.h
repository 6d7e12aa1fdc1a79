#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel drives`: prints one line per root the main window would list: the root, a tab, the
// drive type code, a tab, the native folder the letter stands for, a tab and the volume: its file
// system followed, after a blank, by the mount options that change what the unlock may do there
// ("vfat ro,sys_immutable"; see VolumeFacts), or "unknown" when it cannot be opened. A volume shown
// with "ro" is one the unlock will not try to change. Takes no arguments (exit 2 otherwise) and
// exits 0.
namespace vt::cli {

int runDrives(const QStringList& arguments);
int runDrives(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace vt::cli
