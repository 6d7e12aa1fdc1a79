/*
 * Builds the one process-wide registry of default services. It lets the native file system resolve
 * drive letters through whichever drive table is installed at the time of each call.
 */
#include "platform/services/Services.h"

#include "platform/drives/DriveTable.h"
#include "platform/files/EntryAttributes.h"
#include "platform/files/FileSystem.h"
#include "platform/services/QtServices.h"

namespace vt {

// The arguments must follow the order of ServiceSlots, one per slot.
Services::Services()
    : m_slots(std::make_unique<ConsoleMessageBox>(), std::make_unique<QtCommandLauncher>(),
              std::make_unique<QtEventPump>(), std::make_unique<SystemClock>(), makeSystemSettingsStore(),
              std::make_unique<FixedScreen>(), std::make_unique<QtApplicationInfo>(),
              makeNativeFileSystem(registeredDriveFolder), makeNativeDriveTable(), makeNativeEntryAttributes())
{
}

Services::~Services() = default;

Services& services()
{
    static Services instance;
    return instance;
}

QString registeredDriveFolder(QChar letter)
{
    // The table is looked up on every call, so a table a test installs later is the one used.
    return services().drives().folderOf(letter);
}

} // namespace vt
