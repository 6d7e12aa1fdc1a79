#include "platform/files/FileError.h"

#include "platform/RuntimeError.h"

#include <cerrno>
#include <cstring>

namespace vt {

void throwFileError(int error, const QString& what, const QString& path, bool aboutFolder)
{
    int code = RuntimeError::PathFileAccess;
    if (error == ENOENT || error == ENOTDIR)
        code = aboutFolder ? RuntimeError::PathNotFound : RuntimeError::FileNotFound;
    else if (error == EACCES || error == EPERM || error == EROFS)
        code = RuntimeError::PermissionDenied;
    const QString reason
        = error == EISDIR ? QStringLiteral("it is a folder") : QString::fromLocal8Bit(std::strerror(error));
    throw RuntimeError(code, QStringLiteral("%1 %2: %3").arg(what, path, reason));
}

} // namespace vt
