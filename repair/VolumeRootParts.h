#pragma once

#include "platform/RuntimeError.h"
#include "repair/EntryPath.h"

#include <QString>

namespace vt::repair {

// Refuses a path with a component that is not one plain name.
inline void checkPath(const EntryPath& path, const QString& shown)
{
    for (const QByteArray& component : path)
        if (!isSafeComponent(component))
            throw RuntimeError(RuntimeError::InvalidArgument,
                               QStringLiteral("Not a path within the drive: %1").arg(shown));
}

[[noreturn]] inline void throwOtherNames(const QString& failure, const QString& shown)
{
    throw RuntimeError(
        RuntimeError::PermissionDenied,
        QStringLiteral("%1 %2: the file has other names (hard links) too, so it is left as it is").arg(failure, shown));
}

// At most `size` bytes (at most 64 KiB) of an open file from `at` on; 0 at its end. Raises the
// RuntimeError of `failure` naming `shown` when the system cannot read them (each system's own side).
qint64 readAt(int fd, char* into, qint64 size, qint64 at, const QString& failure, const QString& shown);

} // namespace vt::repair
