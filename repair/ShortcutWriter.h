#pragma once

#include <QByteArray>
#include <QString>

namespace vt::repair {

// The fields of a shortcut we write. Only the ones set are stored.
struct ShortcutFields {
    QString localPath; // the target, e.g. C:\Windows\System32\cmd.exe (code page text)
    QString relativePath;
    QString workingDirectory;
    QString arguments;
    QString iconLocation;
    QString description;
    int iconIndex = 0;
    int showCommand = 1; // 1 normal, 3 maximised, 7 minimised without activating
};

// A Windows shortcut (.lnk) in the published shell-link layout: the 76-byte header with the
// shell-link class identifier, link information with a volume (fixed drive) and the local base
// path, the string data in UTF-16 and the terminal block. No item list is written; readers take
// the target from the link information. Used to make test drives and fixtures.
QByteArray writeShortcut(const ShortcutFields& fields);

} // namespace vt::repair
