/*
 * Windows versions of the journal's file operations for the repair code: writing, flushing,
 * creating, renaming, removing and opening a journal file by name relative to an open folder, and
 * locking the drive root. Descriptors come in as C runtime file numbers and are turned into
 * handles with handleOf. Each name is opened relative to its folder's handle through openAt. New
 * handles go back to the caller as descriptors through descriptorOf. Failures throw with the
 * caller's failure text and shown name, except that removeQuietly ignores them and lockFolder
 * returns no lock on a drive that cannot be written.
 */
#include "repair/JournalFileParts.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileError.h"
#include "platform/files/windows/EntryHandle.h"
#include "platform/files/windows/WindowsError.h"

#include <algorithm>
#include <cerrno>

namespace vt::repair::native {

namespace {

constexpr ACCESS_MASK kWriteAccess = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

} // namespace

void writeAll(int fd, const QByteArray& bytes, const QString& failure, const QString& shown)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        DWORD put = 0;
        // Each WriteFile call asks for at most 1 << 30 bytes so the count fits a DWORD; a 3 GiB
        // array fully written takes three calls.
        const DWORD wanted = static_cast<DWORD>(std::min<qsizetype>(bytes.size() - written, 1 << 30));
        if (!WriteFile(handleOf(fd), bytes.constData() + written, wanted, &put, nullptr))
            throwWindowsError(GetLastError(), failure, shown);
        // A call that succeeds yet writes nothing would loop forever, so it is reported as a full
        // disk.
        if (put == 0)
            throwFileError(ENOSPC, failure, shown);
        written += put;
    }
}

// The bool is ignored here: every call flushes the file with FlushFileBuffers.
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
        if (!deleteOpened(stale.get(), error))
            throwWindowsError(error, failure, shown);
    } else if (!meansMissing(error)) {
        throwWindowsError(error, failure, shown);
    }
    // FILE_CREATE fails if the name exists again by now, so the handle returned is one this call
    // made.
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
    if (!renameAt(source.get(), handleOf(folder), QString::fromUtf8(to), error))
        throwWindowsError(error, failure, shown);
}

void removeQuietly(int folder, const QByteArray& name)
{
    DWORD error = ERROR_SUCCESS;
    // A missing name or a failed delete is ignored.
    if (const UniqueHandle stale = openAt(handleOf(folder), QString::fromUtf8(name),
                                          {DELETE | SYNCHRONIZE, FILE_NON_DIRECTORY_FILE}, error))
        deleteOpened(stale.get(), error);
}

UniqueFd openToAppend(int folder, const QByteArray& name, const QString& shown)
{
    const QString failure = QStringLiteral("Cannot write");
    DWORD error = ERROR_SUCCESS;
    // Append access only, so every write lands at the end of the file.
    UniqueHandle handle
        = openAt(handleOf(folder), QString::fromUtf8(name), {FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE},
                 error);
    if (!handle)
        throwWindowsError(error, failure, shown);
    EntryStatus status;
    if (!statusOfHandle(handle.get(), status))
        throwWindowsError(GetLastError(), failure, shown);
    // A folder, any other kind of entry, or a file with more than one link is refused, since
    // appending to a linked file changes its other names too.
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
    UniqueHandle held = openAt(handleOf(root), QString(),
                               {FILE_ADD_FILE | SYNCHRONIZE, FILE_DIRECTORY_FILE, FILE_OPEN, 0,
                                FILE_SHARE_READ | FILE_SHARE_DELETE},
                               error);
    if (held)
        return descriptorOf(std::move(held));
    // Another lockFolder already holds the root with this access unshared.
    if (error == ERROR_SHARING_VIOLATION)
        throw RuntimeError(RuntimeError::PermissionDenied,
                           QStringLiteral("Drive %1 is being repaired or undone already; nothing was changed. Try "
                                          "again when that has finished")
                               .arg(shown));
    // An empty descriptor means no lock, not an error.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
        return {}; // nothing can be added to the drive, so nothing is repaired either: no lock is needed
    throwWindowsError(error, QStringLiteral("Cannot lock"), shown, true);
}

} // namespace vt::repair::native
