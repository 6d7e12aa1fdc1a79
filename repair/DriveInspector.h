#pragma once

#include "repair/Finding.h"

#include <vector>

namespace vt::repair {

class SignatureScanner;
class VolumeRoot;

// The name of the quarantine folder repair makes in the root.
inline constexpr char kQuarantineFolder[] = "VANTREL.QUARANTINE";

// Whether the inspection scanned with signatures, and with what; said once per report.
struct SignatureStatus {
    bool asked = false; // a scanner was given; without one the report says nothing of signatures
    bool on = false;
    QString folder;          // the database folder
    unsigned signatures = 0; // how many it holds
    QString engine;          // the engine's version
    QString offReason;       // why scanning is off ("no database at /var/lib/clamav")
};

// Everything inspection found on one drive.
struct InspectionReport {
    QString root; // the root as named ("E:\" or the folder)
    std::vector<Finding> findings;
    SignatureStatus signatures;

    // Whether anything is malicious or suspicious (harmless entries alone leave a drive clean).
    bool hasProblems() const;
    int count(Verdict verdict) const;
};

// Reads a drive and reports, changing nothing: the root's autorun.inf and what it starts, the
// shortcuts in the root and what they start, folders with blank names and their content, the
// user's hidden items at any depth, and the systems' own entries of the root. Nothing on the drive
// is started.
//
// Verdicts:
// - autorun.inf without a command (only label and icon, say), or a visible one whose every command
//   starts a visible Windows program of the drive (an installer's), is harmless and is left alone
//   by repair unless asked to act on everything; one whose command starts a hidden or system file
//   of the drive, or that is hidden or system itself, is malicious; any other command is
//   suspicious.
// - A file it or a shortcut starts is malicious when hidden or system or when what starts it is
//   malicious, suspicious otherwise.
// - A shortcut is malicious when it hands a file of the drive to cmd.exe, wscript.exe and the like,
//   or starts a hidden or system file of the drive; suspicious when it starts a visible program of
//   the drive or an interpreter with nothing of the drive; harmless otherwise.
// - A user's item, hidden by hidden and/or system at any depth with content that is not
//   executable, is suspicious (made visible by repair); a folder with a blank or
//   control-character name is suspicious (its content moved back by repair).
// - The entries Windows, boot tools and macOS keep for themselves (see SystemEntries) are harmless
//   and keep their attributes wherever they are; a recycle bin holding more than recycle data is
//   suspicious, and what in it is started is reported as a program.
// - Payloads are also told by what they hold (see ContentKind), whatever names them: a program or
//   script in a recycle bin, a hidden or system one that nothing starts any more (in the root or
//   a blank-named folder), a program named after the hidden folder beside it ("Docs.exe" next
//   to a hidden "Docs") and a program of the root that carries a folder's icon (see FolderIcon)
//   are malicious; a program or script under a document's name ("Invoice.pdf", "holiday.jpg.scr")
//   in plain sight is suspicious.
// - With a signature scanner that is on, every program and payload found above and every hidden
//   program or script (by name or content) is scanned, opened inside the root: a signature that
//   matches makes it malicious and names the signature ("ClamAV: Win.Worm.Gamarue-1"); no match
//   changes nothing, and a file past the scanner's bounds is said to be not scanned.
class DriveInspector {
public:
    explicit DriveInspector(VolumeRoot& root, const SignatureScanner* scanner = nullptr);
    InspectionReport inspect();

private:
    VolumeRoot& m_root;
    const SignatureScanner* m_scanner;
};

// How a name shows. One rule for every caller: a name holding any control character (C0, DEL, C1)
// is a control-character name, whatever else it holds; otherwise a name of only white space and
// invisible fillers (U+00A0, U+3164, format characters, the empty name) is blank.
enum class NameLook { Visible, Blank, ControlCharacters };
NameLook nameLook(const QString& name);

// Whether a name is blank or holds a control character (nameLook is not Visible).
bool isBlankOrControlName(const QString& name);

// Whether an entry is one of Windows' own: System Volume Information, the recycle bins,
// desktop.ini, Thumbs.db.
bool isWindowsOwnName(const QString& name);

} // namespace vt::repair
