#pragma once

#include <QString>

#include <memory>

namespace vt {

// Drive letters and their types, as GetDriveTypeA answers them: 0 unknown, 1 no root directory
// (letter not in use), 2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk.
class DriveTable {
public:
    virtual ~DriveTable() = default;
    virtual int driveType(const QString& root) = 0;     // root such as "E:\"
    virtual QString folderOf(QChar letter) = 0;          // the native folder of a letter, or empty
};

std::unique_ptr<DriveTable> makeNativeDriveTable();

} // namespace vt
