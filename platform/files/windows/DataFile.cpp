#include "platform/files/DataFile.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileError.h"
#include "platform/files/FileReader.h"
#include "platform/files/windows/UniqueHandle.h"
#include "platform/files/windows/WindowsError.h"

#include <QDir>

#include <cerrno>

namespace vt {

namespace {

const QString kFailure = QStringLiteral("Cannot read");

[[noreturn]] void refuse(const QString& path, const QString& why)
{
    throw RuntimeError(RuntimeError::PathFileAccess, QStringLiteral("%1 %2: %3").arg(kFailure, path, why));
}

QString tooLarge(std::int64_t limit)
{
    return QStringLiteral("it is larger than %1 MB, the limit for a file read as data").arg(limit / (1024 * 1024));
}

} // namespace

QByteArray readDataFile(const QString& path, std::int64_t limit)
{
    UniqueHandle file(CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr));
    if (!file)
        throwWindowsError(GetLastError(), kFailure, path);
    BY_HANDLE_FILE_INFORMATION information {};
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        refuse(path, QStringLiteral("it is not a regular file (a device, a pipe or a console)"));
    if (!GetFileInformationByHandle(file.get(), &information))
        throwWindowsError(GetLastError(), kFailure, path);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throwFileError(EISDIR, kFailure, path);
    const std::int64_t size = (std::int64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (size > limit)
        refuse(path, tooLarge(limit));

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(size));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr))
            throwWindowsError(GetLastError(), kFailure, path);
        if (got == 0)
            return bytes;
        if (bytes.size() + got > limit)
            refuse(path, tooLarge(limit));
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
}

} // namespace vt
