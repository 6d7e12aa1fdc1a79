#pragma once

#include "platform/drives/DriveTable.h"

#include <vector>

namespace vt {

// The drives the system has now, with their letters and types. On Windows they are the system's
// own letters (GetLogicalDrives) with the types GetDriveTypeW answers. On Linux they are the
// mounted volumes (MountTable.h) with the letters `shown` gave them last: those letters, and the
// ones kept for other runs (KeptLetters.h), stay with their volumes.
std::vector<DriveEntry> mountedDrives(const std::vector<DriveEntry>& shown);

} // namespace vt
