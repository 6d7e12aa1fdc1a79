#pragma once

#include <QString>

namespace vt {

// Raises the RuntimeError for a failed system call: the number follows the reason (53 file not
// found, 76 path not found, 70 permission denied, 75 any other access failure) and the description
// reads "<what> <path>: <reason>".
[[noreturn]] void throwFileError(int error, const QString& what, const QString& path, bool aboutFolder = false);

} // namespace vt
