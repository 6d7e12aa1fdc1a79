/*
 * Reads a whole data file into memory on Windows. It refuses anything that is not a disk file, is
 * a folder, or is or grows larger than the given limit.
 */
#include "platform/files/DataFile.h"

#include "platform/files/DataFileParts.h"
#include "platform/files/FileError.h"
#include "platform/files/FileReader.h"
#include "platform/files/windows/UniqueHandle.h"
#include "platform/files/windows/WindowsError.h"

#include <QDir>

#include <cerrno>

namespace vt {

namespace {

const QString kFailure = QStringLiteral("Cannot read");

} // namespace

QByteArray readDataFile(const QString& path, std::int64_t limit)
{
    // Backup semantics let a folder open here, so it is turned away below with EISDIR; sharing
    // write allows reading while another process writes the file.
    UniqueHandle file(CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        throwWindowsError(GetLastError(), kFailure, path);
    BY_HANDLE_FILE_INFORMATION information {};
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        refuseDataFile(path, QStringLiteral("it is not a regular file (a device, a pipe or a console)"));
    if (!GetFileInformationByHandle(file.get(), &information))
        throwWindowsError(GetLastError(), kFailure, path);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throwFileError(EISDIR, kFailure, path);
    const std::int64_t size = (std::int64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    // The size is checked before reading and again as bytes arrive, because the file can grow
    // while it is read.
    if (size > limit)
        refuseLargeDataFile(path, limit);

    QByteArray bytes;
    // The reserve uses the stated size, already known to be within the limit.
    bytes.reserve(static_cast<qsizetype>(size));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr))
            throwWindowsError(GetLastError(), kFailure, path);
        // A successful read of zero bytes marks the end of the file.
        if (got == 0)
            return bytes;
        if (bytes.size() + got > limit)
            refuseLargeDataFile(path, limit);
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
}

} // namespace vt
