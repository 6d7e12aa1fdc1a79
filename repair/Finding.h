#pragma once

#include "repair/AutorunFile.h"
#include "repair/EntryPath.h"
#include "repair/ShortcutFile.h"
#include "repair/SignatureScanner.h"

#include <QString>

#include <optional>
#include <vector>

namespace vt::repair {

// How much harm an item does.
enum class Verdict { Harmless, Suspicious, Malicious };

enum class FindingKind {
    Autorun,       // the root's autorun.inf
    Program,       // a file autorun.inf or a planted shortcut starts, or a payload told by what it holds
    MissingTarget, // a drive path autorun.inf names that is not there
    Shortcut,      // a .lnk file in the root
    BlankFolder,   // a root folder with a blank or control-character name
    HiddenEntry,   // a user's item with hidden and system set
    WindowsEntry,  // the systems' own entries: System Volume Information, boot files, macOS metadata
    AutorunFolder, // a folder named autorun.inf
    Unreadable,    // an entry that cannot be inspected: a link, a FIFO, a device, a socket, no permission
};

// What repair does about a finding.
enum class RepairAction {
    None,
    Quarantine,      // into VANTREL.QUARANTINE\<timestamp>\, attributes cleared
    Unhide,          // hidden and system cleared
    MoveContentBack, // the folder's content moved back to the root
};

// Where a verdict comes from; a finding may have several.
enum VerdictSource : int {
    FromChain = 1,      // what starts it or what it starts: autorun.inf, shortcuts
    FromContent = 2,    // what its bytes are: a program, a script, a shortcut
    FromSignature = 4,  // a ClamAV signature matched its bytes
    FromAttributes = 8, // hidden and system, as the worm leaves the user's items
    FromName = 16,      // its name: a blank folder, a system's own entry
};

// One thing inspection found, with its verdict and the reason in one line.
struct Finding {
    FindingKind kind = FindingKind::Autorun;
    EntryPath path; // empty for a missing target
    QString shown;  // the path as shown ("RECYCLER\S-1-5-21-1\x.exe")
    Verdict verdict = Verdict::Harmless;
    QString reason;
    RepairAction action = RepairAction::None;
    bool actionNeedsAll = false; // repair acts only when asked to act on everything (--all)

    bool found = true;
    bool isFolder = false;
    int attributes = 0;
    qint64 size = 0;
    bool executable = false; // begins with the "MZ" of a Windows program

    std::optional<AutorunContents> autorun;
    std::optional<ShortcutInfo> shortcut;
    std::vector<EntryPath> starts; // files of the drive it starts

    int sources = 0;                // VerdictSource bits
    std::optional<ScanResult> scan; // what ClamAV said, for the files given to it
};

QString verdictName(Verdict verdict);    // "malicious", "suspicious", "harmless"
QString kindName(FindingKind kind);      // "autorun", "program", ... (the JSON names)
QString actionName(RepairAction action); // "none", "quarantine", "unhide", "move-content-back"
// The sources as the JSON names them, in the order chain, content, signature, attributes, name.
QStringList sourceNames(int sources);
// What a scan came to: "clean", "known", "too-large", "timed-out", "failed", "not-scanned".
QString scanOutcomeName(ScanResult::Outcome outcome);
// Attributes as letters in the order R H S D A, "-" for each one not set.
QString attributeLetters(int attributes);

} // namespace vt::repair
