// Writes the journal harness's seed corpus: the journals real repairs leave on drives made as the
// shortcut worm leaves them (finished, cut off after a step, partly undone), with and without a
// blank-named folder, plus journals as an attacker would plant them. Usage: gen_journal_seeds <folder>
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"
#include "repair/VolumeRoot.h"

#include "platform/RuntimeError.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace vt;
using namespace vt::repair;

QByteArray journalOf(const QString& drive, const RepairJournal& journal)
{
    QFile file(drive + QStringLiteral("/VANTREL.QUARANTINE/") + journal.stamp + QStringLiteral("/journal.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void save(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// One worm drive, optionally with a blank-named folder holding the user's items, repaired with a
// cut after `stop` (-1: none); the journal as the repair left it.
QByteArray repaired(bool blankFolder, int stop, bool undoAfter)
{
    QTemporaryDir dir;
    test::FakeEntryAttributes attributes;
    test::infected::make(dir.path(), attributes);
    if (blankFolder) {
        const QString blank = QString(QChar(0x00A0));
        test::infected::put(dir.filePath(blank + QStringLiteral("/Photos/a.jpg")), "jpg");
        test::infected::put(dir.filePath(blank + QStringLiteral("/thesis.docx")), "chapter one");
        attributes.set(dir.filePath(blank), 6);
        attributes.set(dir.filePath(blank + QStringLiteral("/thesis.docx")), 2 | 32);
    }
    const auto root = VolumeRoot::open(dir.path(), QStringLiteral("E:\\"), attributes);
    RepairJournal journal = DriveRepair(*root).plan(DriveInspector(*root).inspect(), true,
                                                    QDateTime(QDate(2026, 12, 13), QTime(2, 19, 55), Qt::UTC));
    skipOnError([&] { DriveRepair(*root).run(journal, stop); });
    if (undoAfter) {
        // An undo that cannot finish: one item is put back by hand first.
        test::infected::put(dir.filePath(QStringLiteral("autorun.inf")), "[autorun]\nlabel=new\n");
        skipOnError([&] { DriveUndo(*root).undo(); });
    }
    return journalOf(dir.path(), journal);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: gen_journal_seeds <folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    save(folder, QStringLiteral("finished.json"), repaired(false, -1, false));
    save(folder, QStringLiteral("cut_after_3.json"), repaired(false, 3, false));
    save(folder, QStringLiteral("blank_folder.json"), repaired(true, -1, false));
    save(folder, QStringLiteral("blank_folder_cut.json"), repaired(true, 8, false));
    save(folder, QStringLiteral("undo_unfinished.json"), repaired(false, -1, true));
    const QByteArray head = R"({"format":"vantrel-repair-journal/2","stamp":"1","folders":[],"steps":)";
    save(folder, QStringLiteral("planted_move_out.json"),
         head
             + R"([{"action":"move","path":["VANTREL.QUARANTINE","1","x"],"to":["thesis.docx"],"state":"done"}]})"
               "\n");
    save(folder, QStringLiteral("planted_attributes.json"),
         head
             + R"([{"action":"set-attributes","path":["link.txt"],"before":3,"after":1,"mode":420,"state":"done"}]})"
               "\n{\"step\":0,\"state\":\"done\"}\n{\"finished\":true}\n");
    save(
        folder, QStringLiteral("planted_times.json"),
        R"({"format":"vantrel-repair-journal/2","stamp":"1","folders":[{"path":["outside.txt"],"accessed":[0,0],"modified":[0,0]}],"steps":[]})"
        "\n");
    save(folder, QStringLiteral("torn_line.json"), head + "[]}\n{\"fini");
    return 0;
}
