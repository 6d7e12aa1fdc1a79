/*
 * Describes the volume a folder lies on. It first finds the volume's root path, then asks that
 * root for its file-system name, serial number and flags. If either call fails, a default
 * VolumeFacts comes back and nothing is thrown.
 */
#include "platform/files/VolumeFacts.h"

#include "platform/files/windows/WindowsError.h"

#include <QDir>

namespace vt {

VolumeFacts volumeFactsOfFolder(const QString& folder)
{
    VolumeFacts facts;
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(wide(QDir::toNativeSeparators(folder)), root, MAX_PATH))
        return facts;
    wchar_t fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0;
    DWORD flags = 0;
    if (!GetVolumeInformationW(root, nullptr, 0, &serial, nullptr, &flags, fileSystem, MAX_PATH))
        return facts;
    facts.fileSystem = QString::fromWCharArray(fileSystem);
    facts.readOnly = flags & FILE_READ_ONLY_VOLUME;
    if (facts.readOnly)
        facts.options << QStringLiteral("ro");
    facts.store = AttributeStore::Native;
    // The serial number as upper-case hex, e.g. 0x1A2B3C4D gives "1A2B3C4D".
    facts.device = QString::number(serial, 16).toUpper();
    facts.mountPoint = QString::fromWCharArray(root);
    return facts;
}

} // namespace vt
