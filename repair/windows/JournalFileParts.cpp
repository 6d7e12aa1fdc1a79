#include "repair/JournalFileParts.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileError.h"
#include "platform/files/windows/EntryHandle.h"
#include "platform/files/windows/WindowsError.h"

#include <winternl.h>

#include <cerrno>
#include <vector>

namespace vt::repair::native {

namespace {

constexpr ACCESS_MASK kWriteAccess = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

} // namespace

void writeAll(int fd, const QByteArray& bytes, const QString& failure, const QString& shown)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        DWORD put = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<qsizetype>(bytes.size() - written, 1 << 30));
        if (!WriteFile(handleOf(fd), bytes.constData() + written, wanted, &put, nullptr))
            throwWindowsError(GetLastError(), failure, shown);
        if (put == 0)
            throwFileError(ENOSPC, failure, shown);
        written += put;
    }
}

void syncFile(int fd, bool, const QString& failure, const QString& shown)
{
    if (!FlushFileBuffers(handleOf(fd)))
        throwWindowsError(GetLastError(), failure, shown);
}

void syncFolder(int, const QString&, const QString&)
{
    // Windows syncs a folder's entries with the volume's own metadata; a folder cannot be flushed.
}

UniqueFd createAfresh(int folder, const QByteArray& name, const QString& failure, const QString& shown)
{
    const QString text = QString::fromUtf8(name);
    DWORD error = ERROR_SUCCESS;
    // A stale one goes first: opened as itself (a link is removed, never followed) and deleted.
    if (UniqueHandle stale = openAt(handleOf(folder), text, {DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE}, error)) {
        FILE_DISPOSITION_INFO disposition {};
        disposition.DeleteFile = TRUE;
        if (!SetFileInformationByHandle(stale.get(), FileDispositionInfo, &disposition, sizeof disposition))
            throwWindowsError(GetLastError(), failure, shown);
    } else if (!meansMissing(error)) {
        throwWindowsError(error, failure, shown);
    }
    UniqueHandle made
        = openAt(handleOf(folder), text, {kWriteAccess, FILE_NON_DIRECTORY_FILE, FILE_CREATE, FILE_ATTRIBUTE_NORMAL},
                 error);
    if (!made)
        throwWindowsError(error, failure, shown);
    return descriptorOf(std::move(made));
}

void renameNew(int folder, const QByteArray& from, const QByteArray& to, const QString& failure, const QString& shown)
{
    DWORD error = ERROR_SUCCESS;
    const UniqueHandle source
        = openAt(handleOf(folder), QString::fromUtf8(from), {DELETE | SYNCHRONIZE, FILE_NON_DIRECTORY_FILE}, error);
    if (!source)
        throwWindowsError(error, failure, shown);
    const QString name = QString::fromUtf8(to);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFORMATION) + std::size_t(name.size()) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = handleOf(folder);
    rename->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::copy_n(reinterpret_cast<const wchar_t*>(name.utf16()), name.size(), rename->FileName);
    IO_STATUS_BLOCK io {};
    const NTSTATUS status
        = NtSetInformationFile(source.get(), &io, rename, static_cast<ULONG>(buffer.size()), FileRenameInformation);
    if (status < 0)
        throwWindowsError(RtlNtStatusToDosError(status), failure, shown);
}

void removeQuietly(int folder, const QByteArray& name)
{
    DWORD error = ERROR_SUCCESS;
    if (const UniqueHandle stale = openAt(handleOf(folder), QString::fromUtf8(name),
                                          {DELETE | SYNCHRONIZE, FILE_NON_DIRECTORY_FILE}, error)) {
        FILE_DISPOSITION_INFO disposition {};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(stale.get(), FileDispositionInfo, &disposition, sizeof disposition);
    }
}

UniqueFd openToAppend(int folder, const QByteArray& name, const QString& shown)
{
    const QString failure = QStringLiteral("Cannot write");
    DWORD error = ERROR_SUCCESS;
    UniqueHandle handle
        = openAt(handleOf(folder), QString::fromUtf8(name), {FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE},
                 error);
    if (!handle)
        throwWindowsError(error, failure, shown);
    EntryStatus status;
    if (!statusOfHandle(handle.get(), status))
        throwWindowsError(GetLastError(), failure, shown);
    if (!status.isFile() || status.links != 1)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 is not a file this program wrote (%2); nothing was "
                                          "changed")
                               .arg(shown, status.isFile() ? QStringLiteral("it has other names too")
                                                           : QStringLiteral("it is no regular file")));
    return descriptorOf(std::move(handle));
}

UniqueFd lockFolder(int root, const QString& shown)
{
    // The root opened again, for adding files, with that kind of access not shared: a second lock
    // is refused with a sharing violation, while every other open of the root (for listing it,
    // for reading its attributes, relative to it) goes on.
    DWORD error = ERROR_SUCCESS;
    UNICODE_STRING none {};
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &none, 0, handleOf(root), nullptr);
    IO_STATUS_BLOCK io {};
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status
        = NtCreateFile(&handle, FILE_ADD_FILE | SYNCHRONIZE, &object, &io, nullptr, 0,
                       FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_OPEN,
                       FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (status >= 0)
        return descriptorOf(UniqueHandle(handle));
    error = RtlNtStatusToDosError(status);
    if (error == ERROR_SHARING_VIOLATION)
        throw RuntimeError(RuntimeError::PermissionDenied,
                           QStringLiteral("Drive %1 is being repaired or undone already; nothing was changed. Try "
                                          "again when that has finished")
                               .arg(shown));
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
        return {}; // nothing can be added to the drive, so nothing is repaired either: no lock is needed
    throwWindowsError(error, QStringLiteral("Cannot lock"), shown, true);
}

} // namespace vt::repair::native
