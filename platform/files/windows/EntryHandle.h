#pragma once

#include "platform/UniqueFd.h"
#include "platform/files/EntryStatus.h"
#include "platform/files/windows/UniqueHandle.h"

#include <QString>

#include <vector>

namespace vt {

// Opening entries relative to an open folder, as openat does on Linux: the name is looked up in
// that folder alone (no path is parsed, no drive letter or device name means anything), and a link
// (a symbolic link, a junction, any reparse point) is opened as itself, never followed.
struct OpenAt {
    ACCESS_MASK access = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    ULONG options = 0; // FILE_DIRECTORY_FILE, FILE_NON_DIRECTORY_FILE, ...
    ULONG disposition = FILE_OPEN; // or FILE_CREATE
    ULONG attributes = 0; // for a new entry
    // Every sharing, as an open descriptor on Linux shares, unless a caller holds some back.
    ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
};

// The handle of `name` in the open folder (the folder itself for an empty name), or none with
// `error` set to the Windows error code.
UniqueHandle openAt(HANDLE folder, const QString& name, const OpenAt& how, DWORD& error);

// Gives the open entry (opened with DELETE) the name `name` in the open folder `folder`, never over
// an entry that exists there; false with `error` set when it cannot.
bool renameAt(HANDLE entry, HANDLE folder, const QString& name, DWORD& error);
// Deletes the open entry (opened with DELETE): a link goes, never its target; false with `error`
// set when it cannot.
bool deleteOpened(HANDLE entry, DWORD& error);

// What the file system says of an open entry; false with the Windows error code in GetLastError.
bool statusOfHandle(HANDLE handle, EntryStatus& status);

// The names of an open folder (opened with FILE_LIST_DIRECTORY) without "." and "..", in the
// order the volume stores them; false with `error` set when it cannot be listed.
bool listNames(HANDLE folder, std::vector<QString>& names, DWORD& error);

// The handle's descriptor: the descriptor owns it from then on. An empty descriptor for none.
UniqueFd descriptorOf(UniqueHandle handle);
// The handle a descriptor owns; INVALID_HANDLE_VALUE for none.
HANDLE handleOf(int fd);

// A time as Windows keeps it (100 ns since 1601) and as the journal keeps it (since 1970).
struct timespec unixTime(LARGE_INTEGER time);
LARGE_INTEGER windowsTime(const struct timespec& time);

} // namespace vt
