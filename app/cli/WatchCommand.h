#pragma once

#include <QStringList>
#include <QTextStream>

// `vantrel watch [--notify-clean] [--english]`: inspects every removable volume as it is mounted
// and raises a desktop notification for one that holds anything malicious or suspicious; runs
// until the session ends. `--enable` / `--disable` turn on and off its start with the session.
namespace vt::cli {

int runWatch(const QStringList& arguments, QTextStream& out, QTextStream& err);
// Whether a run with these arguments shows windows: the watch itself does (its reports); turning
// it on or off and usage errors do not.
bool watchShowsWindows(const QStringList& arguments);

} // namespace vt::cli
