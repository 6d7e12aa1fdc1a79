#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vt::repair {

// What a Windows shortcut (.lnk) points at, read with liblnk from bytes already read from the drive:
// the shortcut is not opened again by its path and nothing it names is started.
struct ShortcutInfo {
    QString localPath;    // the target's full path, from the link information
    QString relativePath; // the target relative to the shortcut
    QString arguments;
    QString workingDirectory;
    QString environmentPath; // the target with environment variables, e.g. %windir%\system32\cmd.exe
    QString iconLocation;
    QString description;

    // The program the shortcut starts: the local path, else the path with environment variables,
    // else the relative path.
    QString program() const;
};

// The size of a shell link's header.
inline constexpr qsizetype kShortcutHeaderSize = 76;
// The reasons a shortcut cannot be read that its first bytes give.
inline constexpr char kNotAShortcutHeader[] = "it does not begin as a shortcut does";
inline constexpr char kCutInTheHeader[] = "it ends within a shortcut's header";

// Reads a shortcut's bytes; nothing when they are no shortcut liblnk can read (the reason then goes
// to `error` when given: the header's damage or a part larger than the file in our own words,
// otherwise liblnk's own words for the first fault it met).
std::optional<ShortcutInfo> readShortcut(const QByteArray& bytes, QString* error = nullptr);

} // namespace vt::repair
