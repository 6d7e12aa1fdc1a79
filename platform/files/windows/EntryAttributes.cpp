/*
 * Gives EntryAttributes on Windows by reading and setting the system's own attributes through the
 * handle behind a C runtime descriptor. Only read-only, hidden, system and archive are written,
 * and the status and name arguments are ignored.
 */
#include "platform/files/EntryAttributes.h"

#include "platform/files/windows/WindowsError.h"

#include <io.h>

namespace vt {

namespace {

constexpr DWORD kResetAttributes
    = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The system's own attributes of the entry a descriptor's handle is open on.
class NativeEntryAttributes final : public EntryAttributes {
public:
    int read(int fd, const EntryStatus&, const QByteArray&) override
    {
        FILE_BASIC_INFO basic {};
        // A descriptor without a handle, or a failed query, reads as no attributes rather than an
        // error.
        if (!basicInfo(fd, basic))
            return 0;
        return static_cast<int>(basic.FileAttributes & (kResetAttributes | FILE_ATTRIBUTE_DIRECTORY));
    }

    int write(int fd, const EntryStatus&, int attributes) override
    {
        FILE_BASIC_INFO basic {};
        if (!basicInfo(fd, basic))
            return errnoOfWindowsError(GetLastError());
        // The four settable bits come from the caller and every other bit stays as the system has
        // it. A file with only archive, asked for none, gets FILE_ATTRIBUTE_NORMAL, since 0 would
        // leave the attributes unchanged.
        DWORD wanted = (basic.FileAttributes & ~kResetAttributes) | (static_cast<DWORD>(attributes) & kResetAttributes);
        if (wanted == 0)
            wanted = FILE_ATTRIBUTE_NORMAL;
        // Times of 0 leave them as they are: only the attributes change.
        FILE_BASIC_INFO changed {};
        changed.FileAttributes = wanted;
        if (!SetFileInformationByHandle(handleOf(fd), FileBasicInfo, &changed, sizeof changed))
            return errnoOfWindowsError(GetLastError());
        return 0;
    }

private:
    static HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
    static bool basicInfo(int fd, FILE_BASIC_INFO& basic)
    {
        const HANDLE handle = handleOf(fd);
        return handle != INVALID_HANDLE_VALUE
            && GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic);
    }
};

} // namespace

std::unique_ptr<EntryAttributes> makeNativeEntryAttributes()
{
    return std::make_unique<NativeEntryAttributes>();
}

} // namespace vt
