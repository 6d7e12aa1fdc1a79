#pragma once

#include <QString>
#include <QStringList>

namespace vt {

// The user's switch for the watch. The package installs a disabled autostart entry and a systemd
// user unit, so that the watch never starts unless asked; turning it on writes the user's own
// entry of the same name in $XDG_CONFIG_HOME/autostart (~/.config/autostart), which the desktop
// then prefers, and turning it off removes it again.
namespace watchswitch {

inline const QString kEntryName = QStringLiteral("vantrel-watch.desktop");
// The option the entry starts the watch with: such a watch ends when the entry is removed.
inline const QString kAutostartOption = QStringLiteral("--autostart");

// The user's entry: $XDG_CONFIG_HOME/autostart/vantrel-watch.desktop.
QString entryPath();
// Whether the user's entry exists and is not hidden.
bool enabled();
// The words the entry starts: `program watch --autostart`, with --english for an English watch
// and --notify-clean for one that also tells a clean stick.
QStringList watchCommand(const QString& program, bool english, bool notifyClean);
// The entry's text for that command.
QByteArray entryText(const QStringList& command);
// Writes the entry; raises a RuntimeError that names the file when it cannot.
void enable(const QString& program, bool english, bool notifyClean = false);
// Removes the entry; raises a RuntimeError when it is there and cannot be removed.
void disable();
// The command as one line, each word quoted as a desktop entry's Exec and QProcess read it.
QString commandLine(const QStringList& command);

} // namespace watchswitch

} // namespace vt
