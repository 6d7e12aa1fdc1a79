#pragma once

#include "app/DriveList.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vt {

class Folder;

// One autorun.inf found in the root (a volume that tells case apart may hold several).
struct UnlockedEntry {
    // How the entry was dealt with.
    enum class Handling {
        Cleared,     // its attributes were reset and the file deleted
        HardLink,    // it had other names: only this one was unlinked, its mode left as it was
        Unreachable, // the volume gives no way to read its attributes: deleted without clearing them
        Folder,      // a folder: left as it is
        Failed,      // a step failed; the outcome's stage, errorCode and detail say which and why
        NotReached,  // a step failed for an entry before it, but the press went on with this one
    };
    QString name; // as stored on the drive, e.g. "AUTORUN.INF"
    Handling handling = Handling::NotReached;
    int links = 1;             // the names the file had before it was unlinked
    int attributesBefore = -1; // what the reset cleared, to be put back should the file stay; -1: no reset
};

// What one run of reparaautorun did.
struct UnlockOutcome {
    enum class Result {
        NoSelection,  // no entry selected: nothing was touched
        NothingFound, // the root holds no autorun.inf: nothing was changed
        Removed,      // every autorun.inf was removed and none is left
        Failed,       // something is left or a step failed; see stage, errorCode and detail
        OtherVolume,  // the letter no longer names the volume that was selected: nothing was touched
    };
    // The step that failed.
    enum class Stage { None, OpenRoot, Query, ReadOnly, IsFolder, ResetAttributes, Delete, StillThere };

    Result result = Result::NoSelection;
    QString root;      // the selected entry, e.g. "E:\"
    QString path;      // root + "autorun.inf", or root + the stored name of the entry that failed or is left
    QString foundName; // the first name found, as stored on the drive, e.g. "AUTORUN.INF"
    Stage stage = Stage::None;
    int errorCode = 0;                  // the RuntimeError number of the failure
    QString detail;                     // the platform's description of the failure (names path and reason)
    QString spanishDetail;              // the same whole in Spanish, for the window's messages
    std::vector<UnlockedEntry> entries; // every autorun.inf found, in name order
    QString fileSystem;                 // the volume's file system, as VolumeFacts names it
    QStringList leftOver;               // names still there after the press (Stage::StillThere)
    QString selectedFolder;             // OtherVolume: where the selected volume was mounted
    QString currentFolder;              // OtherVolume: what the letter names now (empty: nothing)

    // The entries that went, and whether the press had anything to say beyond "removed": several
    // names, a hard link, or attributes that could not be read.
    int removedCount() const;
    bool hasExtraFacts() const;
};

// The working core of the main window frmindex: the drive list built when the window loads and
// the unlock action of cmd_desbloquear. It reaches the window only through a DriveList and uses
// the services' message box, command launcher, file system and drive table (services()), so it runs
// without a window. The window calls Load from its Load event and unlockClicked from the Click
// event of cmd_desbloquear; the command line calls reparaautorun directly.
//
// Decisions beyond the plain steps:
// - With no entry selected nothing on any drive is touched; the user is asked to pick a drive
//   ("Seleccione primero una unidad de la lista.", style 0) and neither the result message nor
//   the question about the Brenvax site follows.
// - The root is opened once per press; the query, the attribute reset and the deletion all work
//   relative to that open root, so nothing outside the selected root is ever touched and a link
//   named autorun.inf is removed as a link, its target never opened or changed.
// - Every entry whose name equals autorun.inf without regard to case is handled in the same press
//   (a volume that tells case apart may hold AUTORUN.INF and autorun.inf side by side), and the
//   press counts as done only when the root holds none of them afterwards.
// - A file with more than one name (hard link) is unlinked without a reset: on a volume without
//   FAT or NTFS attributes the read-only attribute is the owner's write bit of the shared file, and
//   unlinking needs no write permission on the file itself.
// - On a volume that keeps attributes but gives no way to read them (exfat-fuse) the file is
//   deleted without a reset, and the result says so rather than claiming they were cleared.
// - The list holds the volume that was selected, not only its letter. At the press the drive
//   table is read again and, once the root is open, the mount it is on is asked for too: when the
//   letter no longer names that volume (it was unmounted, or another took its place) nothing is
//   touched and the press is refused with a message that says so ("OtherVolume").
// - A volume mounted read-only is reported as such before anything is tried on it.
// - An autorun.inf that is a folder is reported and left as it is, attributes included.
// - The result message is shown exactly as written whenever one file was cleared and removed.
//   When the press has more to say (several names, a hard link, attributes not read) those facts
//   come first in a message of their own (style 0), then the result message as usual; a failure
//   lists what was removed before it in its own message.
// - A failure of any step (drive not ready or gone, access denied, file in use) is reported in a
//   critical message box (style 16) naming the drive and the reason, instead of the result
//   message; the window stays usable. A browser that cannot be started is reported the same way.
class DriveUnlock {
public:
    // The list's text colour: red 51, green 153, blue 204.
    static constexpr std::uint32_t kListColour = 13408563;

    explicit DriveUnlock(DriveList& list);
    ~DriveUnlock();
    DriveUnlock(const DriveUnlock&) = delete;
    DriveUnlock& operator=(const DriveUnlock&) = delete;

    // Fills the list with the root of every letter in use, B to Z ("X:\", in letter order).
    void Load();
    // The roots Load would list now, in its order, without touching the list.
    QStringList rootsInUse() const;
    // The Click of cmd_desbloquear: reparaautorun, then the result message and the offer of the
    // Brenvax site, or the report of what went wrong.
    void unlockClicked();
    // Removes autorun.inf from the root selected in the list and says what happened.
    UnlockOutcome reparaautorun();
    // The name the directory query with mask 22 finds for `path`, blanks trimmed; empty text when
    // it finds none.
    QString existearchivo(const QString& path) const;

    // The window-level variables: the root last enumerated, its type code, and the result of the
    // last existence test (empty until the first test).
    QString unidad;
    std::int32_t tipo = 0;
    std::optional<std::int16_t> existe;

private:
    // Every name in the open root that stands for autorun.inf.
    QStringList foundVariants();

    DriveList& m_list;
    std::unique_ptr<Folder> m_root; // the selected root while a press is being handled
    QString m_rootPath;
    QString m_foundName;
};

} // namespace vt
