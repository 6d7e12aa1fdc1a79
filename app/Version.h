#pragma once

#include <QString>

namespace vt {

// The program's version, "0.1.0": set once, in project() of the top CMakeLists.txt. --version, the
// man page, the metainfo, the Debian package and the footer of the main window's artwork show it.
QString versionNumber();

} // namespace vt
