#pragma once

#include <QString>

namespace vt {

// The drive type code of a root such as "E:\" from the registry's drive table: 0 unknown,
// 1 letter not in use, 2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk.
int GetDriveTypeA(const QString& root);

} // namespace vt
