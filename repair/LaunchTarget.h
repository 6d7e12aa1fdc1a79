#pragma once

#include "repair/VolumeRoot.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vt::repair {

// The longest path from which Windows starts a program (MAX_PATH).
inline constexpr qsizetype kLongestProgramPath = 260;

// What a command line (of an autorun.inf key or a shortcut) starts, looked up on the drive.
struct LaunchTarget {
    QString program;                           // the program as written
    bool interpreter = false;                  // cmd.exe, wscript.exe and the like
    std::optional<VolumeEntry> programOnDrive; // the program when it is a file on the drive
    std::vector<VolumeEntry> startedFiles; // the program on the drive, or programs and scripts an interpreter is handed
    std::vector<VolumeEntry> openedFiles;  // documents of the drive an interpreter is handed (opened, not run)
    std::vector<VolumeEntry> openedFolders; // folders of the drive named in the arguments
    QStringList notOnDrive;                 // drive-relative paths named but absent
};

// The words of a command line as Windows splits them: blanks separate, double quotes group, and
// (for cmd.exe) '&', '|', '<', '>' and parentheses end a word as well.
QStringList splitCommandWords(const QString& line);

// Where a command line runs: the stick's own letter and the folder relative paths start from.
struct LaunchPlace {
    QChar driveLetter;  // the stick's letter ('E'); a null QChar when the drive has none
    QStringList folder; // the working folder below the root, empty for the root itself
};

// The place of a drive shown as "E:\" (its letter, the root as working folder).
LaunchPlace placeOfRoot(const VolumeRoot& root);

// The components of a path that can lie on the drive: "X:\a\b", "\a\b", ".\a\b", "a/b", with
// "%cd%" and "%~dp0" standing for the working folder and ".." that stays inside the root. A
// relative path starts from the place's folder. Nothing for an address, a network path, another
// drive's letter, a path with other environment variables or with ".." that leaves the root.
std::optional<QStringList> drivePathComponents(const QString& word, const LaunchPlace& place = {});

// Whether a program (a name or a path) is a command interpreter or script host that runs what its
// arguments name: cmd, command, wscript, cscript, powershell, pwsh, mshta, rundll32, regsvr32.
bool isInterpreter(const QString& program);

// Whether a file of the drive runs when started: a Windows program (it begins with "MZ") or a
// script or program by its extension (.exe, .com, .scr, .pif, .bat, .cmd, .vbs, .vbe, .js, .jse,
// .wsf, .wsh, .ps1, .hta, .cpl, .msi).
bool isRunnableFile(VolumeRoot& root, const VolumeEntry& entry);

// Looks up what a program with its arguments starts on the drive, following the whole chain:
// cmd's /c, /k and /r with start, call, "&", "&&", "|" and input redirected from a file ("<x",
// which cmd runs as commands); "rundll32 file,Entry" whatever the file's name; wscript and cscript
// with /e: or //e: engines whatever the script's extension; mshta; "regsvr32 /i:file"; powershell
// -File and -EncodedCommand. A file an interpreter is told to run counts as started whatever it
// holds; any other file an interpreter is handed is started when its bytes or extension say it runs.
LaunchTarget analyseLaunch(const QString& program, const QString& arguments, VolumeRoot& root,
                           const LaunchPlace& place = {});

// The same for a whole command line as autorun.inf holds it. An unquoted program with blanks in
// its path is found as Windows finds it: the shortest run of words that names a file on the drive.
LaunchTarget analyseCommandLine(const QString& commandLine, VolumeRoot& root, const LaunchPlace& place = {});

} // namespace vt::repair
