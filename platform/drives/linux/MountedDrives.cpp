#include "platform/drives/MountedDrives.h"

#include "platform/drives/linux/KeptLetters.h"
#include "platform/drives/linux/MountTable.h"

#include <QFile>

namespace vt {

std::vector<DriveEntry> mountedDrives(const std::vector<DriveEntry>& shown)
{
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly))
        return {{QLatin1Char('C'), QStringLiteral("/"), DriveFixed, {}}};
    const std::vector<MountEntry> mounts = parseMountInfo(mountInfo.readAll());
    return updateKeptLetters(keptLettersPath(), [&](std::vector<DriveEntry> kept) {
        // What this table shows comes first; another run's letters count where they claim neither
        // a letter nor a volume this table holds.
        std::vector<DriveEntry> known = shown;
        known.insert(known.end(), kept.begin(), kept.end());
        return lettersForMounts(mounts, systemMountProbes(), known);
    });
}

} // namespace vt
