#include "app/watch/StickInspector.h"

#include "app/RepairRoot.h"

namespace vt {

repair::InspectionReport StickInspector::inspect(const QString& folder) const
{
    const RepairRoot root = openRepairRoot(folder, repairAttributes());
    return repair::DriveInspector(*root.volume).inspect();
}

} // namespace vt
