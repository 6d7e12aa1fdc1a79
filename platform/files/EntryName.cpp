/*
 * Checks that a name is one entry of a folder, and builds the path text that messages show for an
 * entry.
 */
#include "platform/files/EntryName.h"

#include "platform/RuntimeError.h"

namespace vt {

void checkEntryName(const QString& name, const QString& shownPath)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        throw RuntimeError(RuntimeError::InvalidArgument, QStringLiteral("Not a file name: %1").arg(shownPath));
}

QString entryShownPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    // A ':' as second character marks a drive path such as "E:" or "E:Themes", which is joined
    // with '\'.
    const bool drivePath = folder.size() >= 2 && folder[1] == QLatin1Char(':');
    return folder + (drivePath ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

} // namespace vt
