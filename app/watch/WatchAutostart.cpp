/*
 * Manages the user's own autostart entry for the watch: it finds the entry's path, tells whether
 * the entry switches the watch on, builds the watch command and writes or removes the entry.
 * `enable` chains the steps `watchCommand`, `entryText` and `commandLine`, so a word is first
 * quoted for the Exec line and then escaped again as the entry's string value. `enabled` and
 * `disable` only read or delete the file at `entryPath`, and share no state with the rest.
 */
#include "app/watch/WatchAutostart.h"

#include "platform/RuntimeError.h"
#include "platform/files/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vt::watchswitch {

namespace {

// A word that needs no quotes in an Exec line.
bool plainWord(const QString& word)
{
    // An empty word fails this match because of the `+`, so it is written as "" rather than
    // dropped.
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9_./+,:=@%-]+$"));
    return kPlain.match(word).hasMatch();
}

} // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + kEntryName;
}

bool enabled()
{
    QFile entry(entryPath());
    // A folder of that name, or a file that cannot be opened, counts as off.
    if (!QFileInfo(entry.fileName()).isFile() || !entry.open(QIODevice::ReadOnly))
        return false;
    // An entry the user or a desktop's settings marked hidden or not to be started is off.
    for (const QByteArray& line : entry.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // Each line is compared whole after trimming, and in any group of the file, so one such
        // line anywhere turns the entry off.
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

QStringList watchCommand(const QString& program, bool english, bool notifyClean)
{
    QStringList command {program, QStringLiteral("watch"), kAutostartOption};
    if (english)
        command << QStringLiteral("--english");
    if (notifyClean)
        command << QStringLiteral("--notify-clean");
    return command;
}

QString commandLine(const QStringList& command)
{
    QStringList words;
    for (const QString& word : command) {
        if (plainWord(word)) {
            words << word;
            continue;
        }
        // Inside double quotes the desktop entry spec escapes ", `, $ and \ with a backslash.
        QString quoted = word;
        // Backslashes are doubled first, so the backslashes added for the other characters are not
        // doubled again: a"b becomes "a\"b".
        quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
            .replace(QStringLiteral("\""), QStringLiteral("\\\""))
            .replace(QStringLiteral("`"), QStringLiteral("\\`"))
            .replace(QStringLiteral("$"), QStringLiteral("\\$"));
        words << QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return words.join(QLatin1Char(' '));
}

QByteArray entryText(const QStringList& command)
{
    // An Exec value is a string of the entry, whose own escapes double each backslash again.
    QString exec = commandLine(command);
    // For example, the word a b\c is quoted as "a b\\c" by `commandLine` and written in the entry
    // as "a b\\\\c".
    exec.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vantrel watch\n"
                          "Name[es]=Vigilancia de Vantrel\n"
                          "Comment=Checks USB sticks for the autorun and shortcut virus when they are plugged in\n"
                          "Comment[es]=Revisa las memorias USB al conectarlas en busca del virus de autorun y "
                          "accesos directos\n"
                          "Exec=%1\n"
                          "Icon=vantrel\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec)
        .toUtf8();
}

void enable(const QString& program, bool english, bool notifyClean)
{
    const QString path = entryPath();
    // `mkpath` also succeeds when the folder already exists, so only a folder that cannot be made
    // raises.
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw RuntimeError(RuntimeError::PathNotFound,
                           QStringLiteral("Cannot make the folder %1").arg(QFileInfo(path).path()))
            .inSpanish(QStringLiteral("No se puede crear la carpeta %1").arg(QFileInfo(path).path()));
    writeOutputFile(path, entryText(watchCommand(program, english, notifyClean)));
}

void disable()
{
    QFile entry(entryPath());
    // A missing entry is already off, so removing it twice raises nothing.
    if (entry.exists() && !entry.remove())
        throw RuntimeError(RuntimeError::PermissionDenied,
                           QStringLiteral("Cannot remove %1: %2").arg(entry.fileName(), entry.errorString()))
            .inSpanish(QStringLiteral("No se puede borrar %1: %2").arg(entry.fileName(), entry.errorString()));
}

} // namespace vt::watchswitch
