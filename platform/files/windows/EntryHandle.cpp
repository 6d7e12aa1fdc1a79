/*
 * Wraps the NT calls that open, rename and delete entries relative to an open folder handle, and
 * the Win32 queries that read an entry's status or a folder's names. openAt builds a counted
 * string rooted at the folder so the name is resolved there alone, and renameAt and deleteOpened
 * act on handles it gave. descriptorOf and handleOf move between handles and C runtime
 * descriptors. unixTime and windowsTime convert 100 ns ticks since 1601 to and from Unix time.
 */
#include "platform/files/windows/EntryHandle.h"

#include <winternl.h>

#include <io.h>

#include <fcntl.h>

#include <algorithm>
#include <vector>

namespace vt {

namespace {

constexpr qint64 kTicksPerSecond = 10000000;
constexpr qint64 kSecondsFrom1601To1970 = 11644473600;

} // namespace

UniqueHandle openAt(HANDLE folder, const QString& name, const OpenAt& how, DWORD& error)
{
    // A counted string holds at most 32767 characters; a longer name is no name of a volume.
    if (name.size() > 32767) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return {};
    }
    UNICODE_STRING text;
    text.Buffer = const_cast<PWSTR>(reinterpret_cast<const wchar_t*>(name.utf16()));
    // Length counts bytes, not characters: a 10-character name gives 20, and 32767 characters give
    // 65534, which still fits the 16-bit field.
    text.Length = static_cast<USHORT>(name.size() * 2);
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &text, 0, folder, nullptr);
    IO_STATUS_BLOCK io {};
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status = NtCreateFile(&handle, how.access, &object, &io, nullptr, how.attributes, how.share,
                                         how.disposition,
                                         how.options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT,
                                         nullptr, 0);
    // Any negative NTSTATUS, warning or error, counts as a failure and is turned into the Win32
    // code.
    if (status < 0) {
        error = RtlNtStatusToDosError(status);
        return {};
    }
    error = ERROR_SUCCESS;
    return UniqueHandle(handle);
}

bool renameAt(HANDLE entry, HANDLE folder, const QString& name, DWORD& error)
{
    if (name.size() > 32767) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    // The name is not null-terminated; FileNameLength gives its length in bytes, and the buffer
    // has room for it after the structure's header.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFORMATION) + std::size_t(name.size()) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    // With ReplaceIfExists false the rename fails when the new name is taken.
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::copy_n(reinterpret_cast<const wchar_t*>(name.utf16()), name.size(), rename->FileName);
    IO_STATUS_BLOCK io {};
    const NTSTATUS status
        = NtSetInformationFile(entry, &io, rename, static_cast<ULONG>(buffer.size()), FileRenameInformation);
    if (status < 0) {
        error = RtlNtStatusToDosError(status);
        return false;
    }
    return true;
}

bool deleteOpened(HANDLE entry, DWORD& error)
{
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = TRUE;
    // The entry goes when its last handle closes; on a handle opened as the link itself, the link
    // is what goes.
    if (SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition))
        return true;
    error = GetLastError();
    return false;
}

bool statusOfHandle(HANDLE handle, EntryStatus& status)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (!GetFileInformationByHandle(handle, &information))
        return false;
    status = {};
    // A reparse point counts as a link even when it is also a directory.
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        status.kind = EntryStatus::Kind::Link;
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        status.kind = EntryStatus::Kind::Folder;
    else
        status.kind = EntryStatus::Kind::File;
    // Folders and links report size 0.
    status.size = status.isFile()
        ? static_cast<qint64>((quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow)
        : 0;
    status.links = information.nNumberOfLinks;
    status.device = information.dwVolumeSerialNumber;
    status.identity = (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    LARGE_INTEGER time;
    time.LowPart = information.ftLastAccessTime.dwLowDateTime;
    time.HighPart = static_cast<LONG>(information.ftLastAccessTime.dwHighDateTime);
    status.accessed = unixTime(time);
    time.LowPart = information.ftLastWriteTime.dwLowDateTime;
    time.HighPart = static_cast<LONG>(information.ftLastWriteTime.dwHighDateTime);
    status.modified = unixTime(time);
    return true;
}

bool listNames(HANDLE folder, std::vector<QString>& names, DWORD& error)
{
    alignas(8) char buffer[64 * 1024];
    bool restart = true;
    for (;;) {
        // The first call asks for the listing from its start and later calls continue from where
        // the last stopped; ERROR_NO_MORE_FILES ends a complete listing.
        const FILE_INFO_BY_HANDLE_CLASS kind = restart ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
        restart = false;
        if (!GetFileInformationByHandleEx(folder, kind, buffer, sizeof buffer)) {
            error = GetLastError();
            if (error == ERROR_NO_MORE_FILES) {
                error = ERROR_SUCCESS;
                return true;
            }
            return false;
        }
        for (std::size_t at = 0;;) {
            const auto* item = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer + at);
            // FileNameLength is in bytes, so halving gives UTF-16 units; the name is not
            // null-terminated.
            const QString name = QString::fromWCharArray(item->FileName, item->FileNameLength / 2);
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                names.push_back(name);
            if (item->NextEntryOffset == 0)
                break;
            // An offset of 0 marks the buffer's last record; records lie at 8-byte-aligned
            // offsets, hence the buffer's alignas.
            at += item->NextEntryOffset;
        }
    }
}

UniqueFd descriptorOf(UniqueHandle handle)
{
    if (!handle)
        return {};
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_BINARY);
    if (fd < 0)
        return {}; // the handle is closed with `handle`
    // From here the descriptor owns the handle, so release keeps UniqueHandle from closing it a
    // second time.
    handle.release();
    return UniqueFd(fd);
}

HANDLE handleOf(int fd)
{
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

struct timespec unixTime(LARGE_INTEGER time)
{
    const qint64 ticks = time.QuadPart;
    qint64 seconds = ticks / kTicksPerSecond;
    qint64 rest = ticks % kTicksPerSecond;
    // Ticks before 1601 leave a negative rest, which borrowing a second moves into range. For
    // example, -1 tick becomes second -1 plus 9999999 ticks, so tv_nsec is never negative.
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    struct timespec made { };
    // For example, 116444736000000000 ticks is the start of 1970 and gives tv_sec 0.
    made.tv_sec = static_cast<time_t>(seconds - kSecondsFrom1601To1970);
    made.tv_nsec = static_cast<long>(rest * 100);
    return made;
}

LARGE_INTEGER windowsTime(const struct timespec& time)
{
    LARGE_INTEGER made;
    // Parts of tv_nsec below 100 ns are dropped: tv_sec 0 with tv_nsec 150 gives
    // 116444736000000001 ticks.
    made.QuadPart = (qint64(time.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond + time.tv_nsec / 100;
    return made;
}

} // namespace vt
