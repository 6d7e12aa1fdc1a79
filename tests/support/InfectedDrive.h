#pragma once

#include "repair/ShortcutWriter.h"
#include "support/FakeEntryAttributes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

namespace vt::test {

// A drive as the shortcut virus leaves it, made in a folder: autorun.inf starting a hidden system
// program under RECYCLER\S-1-5-21-...\ with open=, shellexecute= and shell\...\command=; two user
// folders and a user file set hidden and system, each with a shortcut of its name that starts the
// program through cmd.exe /c; a genuine System Volume Information; a visible user file.
namespace infected {

inline const QString kSid = QStringLiteral("S-1-5-21-1482476501-1644491937-682003330-1013");
inline const QString kProgram = QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/jwgkvsq.exe");
inline const QString kProgramShown = QStringLiteral("RECYCLER\\") + kSid + QStringLiteral("\\jwgkvsq.exe");
constexpr int R = 1, H = 2, S = 4, A = 32;

inline void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray planted(const QString& item)
{
    repair::ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    fields.arguments = QStringLiteral("/c start %1 & start explorer \"%2\" & exit").arg(kProgramShown, item);
    fields.iconLocation = QStringLiteral("%SystemRoot%\\System32\\shell32.dll");
    fields.showCommand = 7;
    return repair::writeShortcut(fields);
}

inline QByteArray autorunText()
{
    return QByteArrayLiteral("; generated\r\n[AutoRun]\r\nOpEn=") + kProgramShown.toUtf8()
        + QByteArrayLiteral("\r\nshellexecute=") + kProgramShown.toUtf8()
        + QByteArrayLiteral("\r\nshell\\open\\command=") + kProgramShown.toUtf8()
        + QByteArrayLiteral("\r\nshell\\explore\\Command=") + kProgramShown.toUtf8()
        + QByteArrayLiteral("\r\nUseAutoPlay=1\r\n");
}

// Fills `root` and sets the attributes in `attributes`.
inline void make(const QString& root, FakeEntryAttributes& attributes)
{
    const QDir dir(root);
    put(dir.filePath(QStringLiteral("autorun.inf")), autorunText());
    put(dir.filePath(kProgram), QByteArrayLiteral("MZ\x90\x00 this program cannot be run in DOS mode"));
    put(dir.filePath(QStringLiteral("Photos/holiday.jpg")), QByteArrayLiteral("\xFF\xD8\xFF\xE0 photo"));
    put(dir.filePath(QStringLiteral("Documents/letter.txt")), QByteArrayLiteral("Dear reader,\r\n"));
    put(dir.filePath(QStringLiteral("notes.txt")), QByteArrayLiteral("remember the milk\n"));
    put(dir.filePath(QStringLiteral("readme.txt")), QByteArrayLiteral("visible all along\n"));
    put(dir.filePath(QStringLiteral("System Volume Information/IndexerVolumeGuid")), QByteArrayLiteral("{guid}"));
    for (const QString& item : {QStringLiteral("Photos"), QStringLiteral("Documents"), QStringLiteral("notes.txt")})
        put(dir.filePath(item + QStringLiteral(".lnk")), planted(item));

    attributes.set(dir.filePath(QStringLiteral("autorun.inf")), R | H | S | A);
    attributes.set(dir.filePath(QStringLiteral("RECYCLER")), H | S);
    attributes.set(dir.filePath(QStringLiteral("RECYCLER/") + kSid), H | S);
    attributes.set(dir.filePath(kProgram), H | S | A);
    attributes.set(dir.filePath(QStringLiteral("Photos")), H | S);
    attributes.set(dir.filePath(QStringLiteral("Documents")), H | S);
    attributes.set(dir.filePath(QStringLiteral("notes.txt")), H | S | A);
    attributes.set(dir.filePath(QStringLiteral("readme.txt")), A);
    attributes.set(dir.filePath(QStringLiteral("System Volume Information")), H | S);
    attributes.set(dir.filePath(QStringLiteral("System Volume Information/IndexerVolumeGuid")), H | S | A);
}

// A bootable-media maker's stick: an autorun.inf with only a label and an icon.
inline void makeLabelOnly(const QString& root, FakeEntryAttributes& attributes)
{
    const QDir dir(root);
    put(dir.filePath(QStringLiteral("autorun.inf")),
        QByteArrayLiteral("[autorun]\nlabel=Rescue Stick\nicon=stick.ico\n"));
    put(dir.filePath(QStringLiteral("stick.ico")), QByteArrayLiteral("\x00\x00\x01\x00 icon"));
    attributes.set(dir.filePath(QStringLiteral("autorun.inf")), A);
}

} // namespace infected

// Names, attributes and bytes of everything below `root`, one sorted line each.
inline QStringList driveListing(const QString& root, const FakeEntryAttributes& attributes)
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(QDir(root).relativeFilePath(path))
                         .arg(attributes.get(path))
                         .arg(QString::fromLatin1(bytes.toHex())));
    }
    lines.sort();
    return lines;
}

} // namespace vt::test
