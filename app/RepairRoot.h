#pragma once

#include "platform/drives/DriveTable.h"
#include "repair/VolumeRoot.h"

#include <QString>

#include <memory>

namespace vt {

// The drive root a repair command works on: a drive root as the unlock takes it ("E:\", "E:",
// "e"), resolved through the drive table, or an absolute folder such as a mount point. Opened once;
// every later operation is relative to it.
struct RepairRoot {
    QString shown;  // "E:\" or the folder as given
    QString folder; // the native folder
    std::unique_ptr<repair::VolumeRoot> volume;
};

// Whether the text names a root at all (else it is a usage error).
bool isRootArgument(const QString& text);

// Opens the root, its entries' attributes read and written through the registry's; raises a
// RuntimeError for a letter not in use or a root that cannot be opened.
RepairRoot openRepairRoot(const QString& text);

// The volume a drive root ("E:\\") names now, for a window that acts on that drive later; an entry
// with empty folder for any other text.
DriveEntry volumeOfRoot(const QString& root);

// Opens the root as openRepairRoot does once the letter is known to name `volume` still (read
// again from the mounts at this moment): otherwise raises a RuntimeError that says so, and
// nothing is opened. A volume with empty folder is not checked.
RepairRoot openHeldRoot(const QString& text, const DriveEntry& volume);

} // namespace vt
