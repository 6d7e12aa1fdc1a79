/*
 * Formats volume facts as the file system name followed by its comma-joined options, or "unknown"
 * when no file system was found.
 */
#include "platform/files/VolumeFacts.h"

namespace vt {

QString describeVolume(const VolumeFacts& facts)
{
    if (facts.fileSystem.isEmpty())
        return QStringLiteral("unknown");
    return facts.options.isEmpty() ? facts.fileSystem
                                   : facts.fileSystem + QLatin1Char(' ') + facts.options.join(QLatin1Char(','));
}

} // namespace vt
