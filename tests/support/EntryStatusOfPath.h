#pragma once

#include "platform/files/EntryStatus.h"

#include <QFile>
#include <QString>

#include <optional>

#ifdef _WIN32
#include "platform/files/windows/EntryHandle.h"
#endif

namespace vt::test {

// What the file system says of the entry at a native path itself (a link is not followed).
inline std::optional<EntryStatus> statusOfPath(const QString& path)
{
#ifdef _WIN32
    return statusOfNativePath(path);
#else
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return entryStatusOf(status);
#endif
}

} // namespace vt::test
