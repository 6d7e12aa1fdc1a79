/*
 * Translates Windows error codes into errno values, so that failures reach throwFileError numbered
 * as on other systems. throwWindowsError and meansMissing both go through the one table in
 * errnoOfWindowsError. Any code it does not list becomes EIO.
 */
#include "platform/files/windows/WindowsError.h"

#include "platform/files/FileError.h"

#include <cerrno>

namespace vt {

int errnoOfWindowsError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
        // A malformed name, drive or network path is reported as not found, not as a separate
        // error.
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_SHARING_VIOLATION:
        return EBUSY;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENODEV;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

void throwWindowsError(DWORD error, const QString& what, const QString& path, bool aboutFolder)
{
    throwFileError(errnoOfWindowsError(error), what, path, aboutFolder);
}

bool meansMissing(DWORD error)
{
    // ERROR_DIRECTORY maps to ENOTDIR, yet it also counts as missing. openWindowsFolder sets it
    // for a path that is not a usable folder, so callers such as findWindowsEntry take that as no
    // entry instead of failing.
    return errnoOfWindowsError(error) == ENOENT || error == ERROR_DIRECTORY;
}

} // namespace vt
