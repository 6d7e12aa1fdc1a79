#include "platform/files/FileError.h"

#include "platform/RuntimeError.h"
#include "platform/SystemErrorText.h"

#include <cerrno>

namespace vt {

void throwFileError(int error, const QString& what, const QString& path, bool aboutFolder)
{
    int code = RuntimeError::PathFileAccess;
    if (error == ENOENT || error == ENOTDIR)
        code = aboutFolder ? RuntimeError::PathNotFound : RuntimeError::FileNotFound;
    else if (error == EACCES || error == EPERM || error == EROFS)
        code = RuntimeError::PermissionDenied;
    // In English whatever the locale: a window in another language words the reason itself from
    // the number (see RuntimeError::descriptionIn).
    const QString reason = error == EISDIR ? QStringLiteral("it is a folder") : systemErrorText(error, true);
    throw RuntimeError(code, QStringLiteral("%1 %2: %3").arg(what, path, reason)).fromSystem(error, path);
}

} // namespace vt
