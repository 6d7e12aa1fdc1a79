#pragma once

#include <QString>

#include <windows.h>

namespace vt {

// The error number (errno) a Windows error code stands for, so that a failure reads and numbers the
// same on both systems: not found, access denied, write-protected, in use, full, ...
int errnoOfWindowsError(DWORD error);

// throwFileError for a failed Windows call: the error code is translated as above.
[[noreturn]] void throwWindowsError(DWORD error, const QString& what, const QString& path, bool aboutFolder = false);

// Whether a Windows error code means that nothing is at the path (the entry or a folder on the way).
bool meansMissing(DWORD error);

// A path as the wide-character Windows calls take it.
inline const wchar_t* wide(const QString& path)
{
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

} // namespace vt
