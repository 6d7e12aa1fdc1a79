#include "platform/drives/MountedDrives.h"

#include "platform/drives/DrivePath.h"

#include <windows.h>

namespace vt {

namespace {

// The volume's own name ("\\?\Volume{GUID}\"), which stays with the volume whatever letter it
// gets: a stick taken out and another put in under the same letter is another volume. Empty where
// the drive holds no volume (a card reader without a card).
QString volumeName(const QString& root)
{
    wchar_t name[64] = {};
    if (!GetVolumeNameForVolumeMountPointW(reinterpret_cast<const wchar_t*>(root.utf16()), name, 64))
        return {};
    return QString::fromWCharArray(name);
}

} // namespace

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
            drives.push_back({letter, root, type, volumeName(root)});
    }
    return drives;
}

} // namespace vt
