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
    const QString native = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    UniqueHandle handle(CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    EntryStatus status;
    if (!handle || !statusOfHandle(handle.get(), status))
        return std::nullopt;
    return status;
#else
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return entryStatusOf(status);
#endif
}

} // namespace vt::test
