#pragma once

#include <QByteArrayView>
#include <QString>

namespace vt::repair {

class VolumeRoot;
struct VolumeEntry;

// What a file holds, told by its first bytes and never by its name.
enum class ContentKind {
    Other,            // data, documents, pictures, plain text
    WindowsProgram,   // "MZ" with a "PE" header: a program or a DLL
    DosProgram,       // "MZ" whose PE header lies beyond the bytes read or is missing
    EncodedScript,    // a script encoded by the script encoder ("#@~^"), VBScript or JScript
    VbScript,         // VBScript text
    JScript,          // JScript text
    BatchScript,      // a command file for cmd.exe
    PowerShellScript, // PowerShell text
    HtmlApplication,  // an HTML application that mshta runs with full rights
    Shortcut,         // a shell link (.lnk)
    InternetShortcut, // an [InternetShortcut] (.url) file
};

// How many bytes from a file's start are enough to tell its kind.
inline constexpr qint64 kContentHeadSize = 4096;

// The kind of content that begins with `head` (at most kContentHeadSize bytes are looked at).
ContentKind contentKind(QByteArrayView head);

// Whether content of this kind runs or starts something when opened: programs, scripts,
// shortcuts.
bool isExecutableKind(ContentKind kind);

// The kind in a few words for a reason ("Windows program", "encoded script").
QString contentKindWords(ContentKind kind);

// The kind of a file of the drive; Other for a folder or anything that is not a plain file or
// cannot be read.
ContentKind contentKindOf(VolumeRoot& root, const VolumeEntry& entry);

// Whether a file of the drive holds executable content, whatever its name.
bool isExecutableContent(VolumeRoot& root, const VolumeEntry& entry);

// Whether a name says it is a document, picture, sound or film (".doc", ".jpg", ".pdf" ...), the
// names a payload takes to be opened by the user.
bool nameSaysDocument(const QString& name);

} // namespace vt::repair
