#pragma once

#include "app/DriveList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace vt {

class Folder;

// What one run of reparaautorun did.
struct UnlockOutcome {
    enum class Result {
        NoSelection,    // no entry selected: nothing was touched
        NothingFound,   // the root holds no autorun.inf: nothing was changed
        Removed,        // autorun.inf was found, its attributes reset and the file deleted
        Failed,         // an operation failed; see stage, errorCode and detail
    };
    // The step that failed.
    enum class Stage { None, OpenRoot, Query, IsFolder, ResetAttributes, Delete };

    Result result = Result::NoSelection;
    QString root;           // the selected entry, e.g. "E:\"
    QString path;           // root + "autorun.inf"
    QString foundName;      // the name as stored on the drive, e.g. "AUTORUN.INF"
    Stage stage = Stage::None;
    int errorCode = 0;      // the RuntimeError number of the failure
    QString detail;         // the platform's description of the failure (names path and reason)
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
// - An autorun.inf that is a folder is reported and left as it is, attributes included.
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
    // The Click of cmd_desbloquear: reparaautorun, then the result message and the offer of the
    // Brenvax site, or the report of what went wrong.
    void unlockClicked();
    // Removes autorun.inf from the root selected in the list and says what happened.
    UnlockOutcome reparaautorun();
    // Sets existe to 1 when the directory query with mask 22 finds `path`, else to 0.
    void existearchivo(const QString& path);

    // The window-level variables: the root last enumerated, its type code, and the result of the
    // last existence test (empty until the first test).
    QString unidad;
    std::int32_t tipo = 0;
    std::optional<std::int16_t> existe;

private:
    DriveList& m_list;
    std::unique_ptr<Folder> m_root;     // the selected root while a press is being handled
    QString m_rootPath;
    QString m_foundName;
};

} // namespace vt
