#include "app/RepairRoot.h"

#include "platform/RuntimeError.h"
#include "platform/drives/DrivePath.h"
#include "platform/drives/DriveTable.h"
#include "platform/drives/DriveType.h"
#include "platform/services/Services.h"

namespace vt {

namespace {
repair::EntryAttributes* g_attributes = nullptr;
} // namespace

bool isRootArgument(const QString& text)
{
    return driveLetterOfRoot(text).has_value() || text.startsWith(QLatin1Char('/'));
}

RepairRoot openRepairRoot(const QString& text, repair::EntryAttributes& attributes)
{
    RepairRoot root;
    if (const auto letter = driveLetterOfRoot(text)) {
        root.shown = driveRoot(*letter);
        if (GetDriveTypeA(root.shown) == DriveNoRootDir)
            throw RuntimeError(RuntimeError::PathNotFound, QStringLiteral("Drive %1 is not in use").arg(root.shown));
        root.folder = services().drives().folderOf(*letter);
    } else {
        root.shown = text;
        root.folder = text;
    }
    root.volume = repair::VolumeRoot::open(root.folder, root.shown, attributes);
    return root;
}

repair::EntryAttributes& repairAttributes()
{
    static const std::unique_ptr<repair::EntryAttributes> native = repair::makeNativeEntryAttributes();
    return g_attributes ? *g_attributes : *native;
}

void setRepairAttributes(repair::EntryAttributes* attributes)
{
    g_attributes = attributes;
}

} // namespace vt
