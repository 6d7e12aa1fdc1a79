/*
 * Gives the version from VANTREL_VERSION, a macro that must expand to a string literal.
 */
#include "app/Version.h"

namespace vt {

QString versionNumber()
{
    return QStringLiteral(VANTREL_VERSION);
}

} // namespace vt
