#include "platform/drives/MountedDrives.h"

#include "platform/drives/DrivePath.h"

#include <windows.h>

namespace vt {

std::vector<DriveEntry> mountedDrives(const std::vector<DriveEntry>&)
{
    std::vector<DriveEntry> drives;
    const DWORD letters = GetLogicalDrives();
    for (int bit = 0; bit < 26; ++bit) {
        if (!(letters & (DWORD {1} << bit)))
            continue;
        const QChar letter(char16_t(u'A' + bit));
        const QString root = driveRoot(letter);
        const int type = static_cast<int>(GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.utf16())));
        if (type != DriveNoRootDir)
            drives.push_back({letter, root, type, {}});
    }
    return drives;
}

} // namespace vt
