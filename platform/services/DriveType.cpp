/*
 * Looks up a root's drive type code in the services' drive table.
 */
#include "platform/services/DriveType.h"

#include "platform/drives/DriveTable.h"
#include "platform/services/Services.h"

namespace vt {

int GetDriveTypeA(const QString& root)
{
    return services().drives().driveType(root);
}

} // namespace vt
