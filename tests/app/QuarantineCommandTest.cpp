/*
 * Tests the quarantine command on a temporary folder mapped as drive E: through ScopedDrives, with
 * file attributes held by a fake installed as a service. Most tests infect the folder with the
 * shared fixture and run the repair command so items land in VANTREL.QUARANTINE. They then drive
 * the list, restore and empty subcommands and check the exit status, the printed text and a full
 * listing of the drive. Undo runs over the journals that repair and restore leave, which also
 * shows the order in which undo takes them back.
 */
#include "app/cli/QuarantineCommand.h"
#include "app/cli/CliCommand.h"
#include "app/cli/RepairCommand.h"
#include "app/cli/UndoCommand.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include "CommandRun.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::cli {
namespace {

class QuarantineCommandTest : public ::testing::Test {
protected:
    // m_drives is built from m_e.path(), which works only because m_e is declared before m_drives;
    // members are initialized in declaration order, so the temporary folder exists when the
    // mapping text is formed.
    QuarantineCommandTest()
        : m_drives(QStringLiteral("E=%1:2").arg(m_e.path()))
    {
    }
    RunResult run(CliRun runner, const QStringList& arguments) { return runCommand(runner, arguments); }
    // Each call names the test drive first, so quarantine({"list"}) runs the command with {"E:",
    // "list"}.
    RunResult quarantine(const QStringList& arguments) { return run(&runQuarantine, QStringList {"E:"} + arguments); }
    // Names, attributes and bytes of everything on the drive.
    QStringList listing() const { return test::driveListing(m_e.path(), m_attributes); }
    // Builds the identifier the list prints for an item. For a stamp folder S and the name
    // "autorun.inf", it gives "S\autorun.inf.quarantined". It gives an empty string when no repair
    // has made a stamp folder yet.
    QString stored(const QString& name) const
    {
        const QStringList stamps
            = QDir(m_e.filePath(QStringLiteral("VANTREL.QUARANTINE"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return stamps.isEmpty() ? QString()
                                : stamps.first() + QLatin1Char('\\') + name + QStringLiteral(".quarantined");
    }

    test::ScopedServices m_services;
    ScopedService<test::FakeEntryAttributes> m_installedAttributes;
    // A reference into the installed fake. It has to be declared after m_installedAttributes so
    // that it binds to an object that is already constructed.
    test::FakeEntryAttributes& m_attributes = m_installedAttributes.get();
    QTemporaryDir m_e;
    test::ScopedDrives m_drives;
};

TEST_F(QuarantineCommandTest, ListsWhatRepairPutThereWithWhereItCameFromAndWhy)
{
    // Before any repair there is no quarantine on the drive, so even the default subcommand
    // reports nothing.
    EXPECT_EQ(quarantine({}).status, kExitNothing);
    test::infected::make(m_e.path(), m_attributes);
    ASSERT_EQ(run(&runRepair, {"E:"}).status, kExitOk);
    const RunResult listed = quarantine({"list"});
    EXPECT_EQ(listed.status, kExitOk) << listed.err.toStdString();
    // Every fixture item must appear under its stored identifier, followed by the path it came
    // from.
    for (const QString& name :
         {QStringLiteral("autorun.inf"), QStringLiteral("Photos.lnk"), QStringLiteral("notes.txt.lnk")})
        EXPECT_TRUE(listed.out.contains(QStringLiteral("  %1\n      from %2 (").arg(stored(name), name)))
            << name.toStdString() << "\n"
            << listed.out.toStdString();
    EXPECT_TRUE(
        listed.out.contains(QStringLiteral("\n      from ") + test::infected::kProgramShown + QStringLiteral(" (")))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("\n      malicious: "))) << listed.out.toStdString();
    // With no subcommand the output must equal that of list.
    EXPECT_EQ(quarantine({}).out, listed.out); // list is the default
}

TEST_F(QuarantineCommandTest, RestoresOneItemAndUndoPutsItBack)
{
    test::infected::make(m_e.path(), m_attributes);
    // The listing is taken before the repair so that the second undo can be checked against it.
    const QStringList original = listing();
    const QByteArray shortcut = test::infected::planted(QStringLiteral("Photos"));
    ASSERT_EQ(run(&runRepair, {"E:"}).status, kExitOk);
    const QStringList repaired = listing();

    // Named by the path it came from, as Windows compares names.
    const RunResult restored = quarantine({"restore", "photos.LNK"});
    ASSERT_EQ(restored.status, kExitOk) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.startsWith(QStringLiteral("Restored Photos.lnk from "))) << restored.out.toStdString();
    {
        QFile back(m_e.filePath(QStringLiteral("Photos.lnk"))); // closed before undo moves it again
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), shortcut);
        // The restored shortcut must carry no attributes, the state it had inside the quarantine.
        EXPECT_EQ(m_attributes.get(back.fileName()), 0); // visible, as the quarantine left it
    }
    EXPECT_FALSE(quarantine({"list"}).out.contains(QStringLiteral("from Photos.lnk")));
    // The item left the quarantine with the first restore, so the same name now fails.
    const RunResult again = quarantine({"restore", "Photos.lnk"});
    EXPECT_EQ(again.status, kExitFailure);
    EXPECT_TRUE(again.err.contains(QStringLiteral("holds no item Photos.lnk"))) << again.err.toStdString();

    // The restore is the newest journal: undo takes it back first, then the repair.
    const RunResult undone = run(&runUndo, {"E:", "--yes"});
    ASSERT_EQ(undone.status, kExitOk) << undone.err.toStdString();
    EXPECT_EQ(listing(), repaired);
    // The second undo takes back the repair itself and brings back the infected drive exactly.
    ASSERT_EQ(run(&runUndo, {"E:", "--yes"}).status, kExitOk);
    EXPECT_EQ(listing(), original);
}

TEST_F(QuarantineCommandTest, NamesABlankNamedFolderVisiblyAndRestoresItByThatName)
{
    const QString blank = QString(QChar(0x00A0));
    test::infected::put(m_e.filePath(blank + QStringLiteral("/Informe.txt")), "informe");
    m_attributes.set(m_e.filePath(blank), test::infected::H | test::infected::S);
    ASSERT_EQ(run(&runRepair, {"E:"}).status, kExitOk);
    // The stored identifier is built from the escaped name, so the restore names the item the same
    // way the list shows it.
    const QString id = stored(QStringLiteral("\\u00a0"));
    const RunResult listed = quarantine({"list"});
    EXPECT_TRUE(listed.out.contains(QStringLiteral("  %1\n      from \\u00a0 (folder)\n").arg(id)))
        << listed.out.toStdString();

    const RunResult restored = quarantine({"restore", id});
    ASSERT_EQ(restored.status, kExitOk) << restored.err.toStdString();
    EXPECT_TRUE(QFileInfo(m_e.filePath(blank)).isDir());
    // Informe.txt is expected at the drive root after the restore, next to the folder that came
    // back.
    EXPECT_TRUE(QFileInfo::exists(m_e.filePath(QStringLiteral("Informe.txt"))));
}

TEST_F(QuarantineCommandTest, RefusesToRestoreOverAnItemOrIntoAFolderThatIsGone)
{
    test::infected::make(m_e.path(), m_attributes);
    ASSERT_EQ(run(&runRepair, {"E:"}).status, kExitOk);
    // An uppercase AUTORUN.INF now takes the place of the quarantined autorun.inf. Removing
    // RECYCLER takes away the folder the fixture program came from.
    test::infected::put(m_e.filePath(QStringLiteral("AUTORUN.INF")), "[autorun]\r\nlabel=New\r\n");
    QDir(m_e.filePath(QStringLiteral("RECYCLER"))).removeRecursively();
    const QStringList before = listing();
    struct Case {
        QString item;
        QString message;
    };
    const std::vector<Case> cases {
        {QStringLiteral("autorun.inf"), QStringLiteral(" cannot go back: autorun.inf exists again")},
        {test::infected::kProgramShown, QStringLiteral(" is no longer on the drive")},
        {QStringLiteral("nothing.txt"), QStringLiteral("holds no item nothing.txt")},
    };
    for (const Case& c : cases) {
        const RunResult result = quarantine({"restore", c.item});
        EXPECT_EQ(result.status, kExitFailure) << c.item.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    // None of the three refusals may touch the drive.
    EXPECT_EQ(listing(), before);
}

TEST_F(QuarantineCommandTest, EmptiesOnlyWhenToldYes)
{
    test::infected::make(m_e.path(), m_attributes);
    ASSERT_EQ(run(&runRepair, {"E:"}).status, kExitOk);
    // Whatever the stick planted in the quarantine, nothing outside the drive goes with it.
    QTemporaryDir outside;
    test::infected::put(outside.filePath(QStringLiteral("keep.txt")), "not on the stick");
    // A symlink inside the quarantine that points outside the drive; emptying must remove the link
    // without following it into the outside folder.
    ASSERT_TRUE(QFile::link(outside.path(), m_e.filePath(QStringLiteral("VANTREL.QUARANTINE/planted"))));
    const QStringList repaired = listing();
    const RunResult refused = quarantine({"empty"});
    // Without --yes the command stops with a usage status and leaves the drive as it was.
    EXPECT_EQ(refused.status, kExitUsage);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("add --yes"))) << refused.err.toStdString();
    EXPECT_EQ(listing(), repaired);

    const RunResult emptied = quarantine({"empty", "--yes"});
    EXPECT_EQ(emptied.status, kExitOk) << emptied.err.toStdString();
    EXPECT_TRUE(emptied.out.contains(QStringLiteral("can no longer be undone"))) << emptied.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_e.filePath(QStringLiteral("VANTREL.QUARANTINE"))));
    EXPECT_TRUE(QFileInfo::exists(m_e.filePath(QStringLiteral("readme.txt"))));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));
    // Once the quarantine is gone, a second empty and a list both find nothing.
    EXPECT_EQ(quarantine({"empty", "--yes"}).status, kExitNothing);
    EXPECT_EQ(quarantine({"list"}).status, kExitNothing);
}

TEST_F(QuarantineCommandTest, RejectsWhatItDoesNotUnderstand)
{
    // No drive, restore with no item, extra words after list, an unknown subcommand, --yes where
    // it has no meaning, and two items to restore must all be usage errors.
    const std::vector<QStringList> cases {
        {},
        {"E:", "restore"},
        {"E:", "list", "x"},
        {"E:", "burn"},
        {"E:", "list", "--yes"},
        {"E:", "restore", "a", "b"},
    };
    for (const QStringList& arguments : cases)
        EXPECT_EQ(run(&runQuarantine, arguments).status, kExitUsage) << arguments.join(' ').toStdString();
}

} // namespace
} // namespace vt::cli
