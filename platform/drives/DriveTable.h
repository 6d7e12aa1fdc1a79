#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace vt {

// Drive type codes as GetDriveTypeA answers them.
enum DriveType : int {
    DriveUnknown = 0,   // the type cannot be determined
    DriveNoRootDir = 1, // the letter is not in use
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4, // network file system
    DriveCdRom = 5,  // optical medium (iso9660, udf)
    DriveRamDisk = 6,
};

// One letter in use: the native folder it stands for and its type code.
struct DriveEntry {
    QChar letter;   // upper case, 'A' to 'Z'
    QString folder; // native folder, absolute
    int type = DriveFixed;
    // Which volume it is: its st_dev as "major:minor" on Linux, its volume name
    // ("\\?\Volume{GUID}\") on Windows; empty for a folder VANTREL_DRIVES names.
    QString device {};

    // Whether both stand for the same volume: the same folder and, where both know it, the same
    // device. The letter and type are not compared.
    bool sameVolume(const DriveEntry& other) const
    {
        return !folder.isEmpty() && folder == other.folder
            && (device.isEmpty() || other.device.isEmpty() || device == other.device);
    }
};

// Drive letters and their types, as GetDriveTypeA answers them: 0 unknown, 1 no root directory
// (letter not in use), 2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk.
class DriveTable {
public:
    virtual ~DriveTable() = default;
    // The type code of a root such as "E:\" (also "E:", "E:/", lower-case letters); 1 for a letter
    // not in use and for text that names no drive root.
    virtual int driveType(const QString& root) = 0;
    // The native folder of a letter (either case), or empty text when the letter is not in use.
    virtual QString folderOf(QChar letter) = 0;
    // The whole entry of a letter (either case); an entry with empty folder when it is not in use.
    virtual DriveEntry entryOf(QChar letter) = 0;
    // Forgets what was read about the mounted volumes, so that the next query reads them again;
    // a table that reads nothing ignores it.
    virtual void refresh() { }
};

// The machine's drive table. On Linux the letters come from the mounted volumes (see MountTable.h);
// the environment variable VANTREL_DRIVES ("E=/some/folder:2;F=/other:4", see DriveOverride.h)
// replaces that table whenever it is set and not empty. The variable is read again on every query,
// so a test or a script may change it while the program runs; the mounted volumes are read once,
// and again after refresh().
//
// The letters of mounted volumes stay with them across refreshes (see lettersForMounts), and across
// programs too: the letters given are kept in the file "drive-letters" of the folder
// $XDG_RUNTIME_DIR/vantrel (or /run/user/<uid>/vantrel), which every run reads and writes back, so
// the window and each command line run name a volume by the same letter for as long as it stays
// mounted. Without either folder the letters are kept only for the life of the table.
std::unique_ptr<DriveTable> makeNativeDriveTable();

// A table of exactly the entries given; every other letter answers 1.
std::unique_ptr<DriveTable> makeFixedDriveTable(const std::vector<DriveEntry>& entries);

} // namespace vt
