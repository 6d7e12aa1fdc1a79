/*
 * Tests the inspect, repair and undo commands end to end on a temporary folder mapped as drive E:,
 * with G: mapped to a "gone" subfolder that is never created. Each test builds the infected
 * fixture and compares exit statuses, printed reports, JSON output and a listing of names,
 * attributes and bytes. The listing shows that a dry run changes nothing and that undo brings the
 * drive back exactly. Later tests call DriveRepair directly to cut a repair short. Others check
 * that names from the drive are printed escaped and that a damaged journal can be set aside.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/InspectCommand.h"
#include "app/cli/RepairCommand.h"
#include "app/cli/UndoCommand.h"
#include "platform/RuntimeError.h"
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/VolumeRoot.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CommandRun.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::cli {
namespace {

class RepairCommandsTest : public ::testing::Test {
protected:
    // G: points at a folder that does not exist, so it is a mapped letter whose drive cannot be
    // opened, while F: is not mapped at all; the cases below tell these two failures apart.
    RepairCommandsTest()
        : m_drives(QStringLiteral("E=%1:2;G=%2:2").arg(m_e.path(), m_e.filePath(QStringLiteral("gone"))))
    {
    }
    RunResult run(CliRun runner, const QStringList& arguments) { return runCommand(runner, arguments); }
    // Names, attributes and bytes of everything on the drive.
    QStringList listing() const { return test::driveListing(m_e.path(), m_attributes); }

    test::ScopedServices m_services;
    ScopedService<test::FakeEntryAttributes> m_installedAttributes;
    test::FakeEntryAttributes& m_attributes = m_installedAttributes.get();
    QTemporaryDir m_e;
    test::ScopedDrives m_drives;
};

TEST_F(RepairCommandsTest, InspectTellsCleanFindingsFailureAndUsageApart)
{
    struct Case {
        CliRun runner;
        QStringList arguments;
        int status;
    };
    // A clean drive inspects with status OK, and so does a drive holding only a label autorun.inf,
    // since that file starts nothing.
    EXPECT_EQ(run(&runInspect, {"E:"}).status, kExitOk);
    test::infected::makeLabelOnly(m_e.path(), m_attributes);
    const RunResult labelOnly = run(&runInspect, {"e"});
    EXPECT_EQ(labelOnly.status, kExitOk);
    EXPECT_TRUE(labelOnly.out.contains(
        QStringLiteral("HARMLESS    ----A  autorun.inf\n            starts nothing: only a label and an icon\n")))
        << labelOnly.out.toStdString();

    test::infected::make(m_e.path(), m_attributes);
    const std::vector<Case> cases {
        {&runInspect, {"E:\\"}, kExitFindings},
        {&runInspect, {m_e.path(), "--json"}, kExitFindings},
        {&runInspect, {"F:"}, kExitFailure},
        {&runInspect, {"G:"}, kExitFailure},
        {&runInspect, {}, kExitUsage},
        {&runInspect, {"E:", "F:"}, kExitUsage},
        {&runInspect, {"relative/folder"}, kExitUsage},
        {&runRepair, {"F:"}, kExitFailure},
        {&runRepair, {"E:", "--bogus"}, kExitUsage},
        {&runUndo, {"E:"}, kExitNothing},
        {&runUndo, {"E:", "20000101-000000"}, kExitFailure},
        {&runUndo, {}, kExitUsage},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.runner, c.arguments).status, c.status) << c.arguments.join(' ').toStdString();
    const RunResult gone = run(&runInspect, {"G:"});
    // The failure for G: names the drive as E:-style root text, followed by the reason.
    EXPECT_TRUE(gone.err.startsWith(QStringLiteral("vantrel inspect: Cannot open drive G:\\: ")))
        << gone.err.toStdString();
}

TEST_F(RepairCommandsTest, InspectWritesItsJsonSchema)
{
    test::infected::make(m_e.path(), m_attributes);
    const RunResult result = run(&runInspect, {"E:", "--json"});
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(json.value("schema").toString(), QStringLiteral("vantrel-inspect/1"));
    // The fixture yields ten findings in the JSON array.
    EXPECT_EQ(json.value("findings").toArray().size(), 10);
}

TEST_F(RepairCommandsTest, ScansWithTheDatabaseNamedAndQuarantinesWhatItKnows)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build has no ClamAV engine";
#endif
    // The shortcut virus's program, known to a database of one hash written here.
    test::infected::make(m_e.path(), m_attributes);
    QFile program(QDir(m_e.path()).filePath(test::infected::kProgram));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    // The database folder sits beside the temporary folder and is named after it, so it lies
    // outside m_e and is removed by hand at the end.
    const QString database = m_e.filePath(QStringLiteral("../signatures-%1").arg(QFileInfo(m_e.path()).fileName()));
    QDir().mkpath(database);
    QFile hashes(QDir(database).filePath(QStringLiteral("fixture.hdb")));
    ASSERT_TRUE(hashes.open(QIODevice::WriteOnly));
    // A ClamAV .hdb line has the form MD5 hex, then file size, then signature name, separated by
    // colons. It matches exactly the fixture program's bytes.
    hashes.write(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() + ':'
                 + QByteArray::number(bytes.size()) + ":Win.Worm.Fixture-1\n");
    hashes.close();

    const RunResult named = run(&runInspect, {"E:", "--clamav-db", database});
    EXPECT_EQ(named.status, kExitFindings);
    // ClamAV adds .UNOFFICIAL to names from databases it does not ship, so the report shows
    // Win.Worm.Fixture-1.UNOFFICIAL.
    EXPECT_TRUE(named.out.contains(QStringLiteral("; ClamAV: Win.Worm.Fixture-1.UNOFFICIAL\n")))
        << named.out.toStdString();
    EXPECT_TRUE(named.out.contains(QStringLiteral("\nScanned with ClamAV "))) << named.out.toStdString();
    // The same folder through the environment, and the test programs' own folder that does not exist.
    qputenv("VANTREL_CLAMAV_DB", QFile::encodeName(database));
    EXPECT_TRUE(run(&runInspect, {"E:", "--json"}).out.contains(QStringLiteral("Win.Worm.Fixture-1.UNOFFICIAL")));
    // A database path that does not exist turns scanning off, and the report says so instead of
    // failing.
    qputenv("VANTREL_CLAMAV_DB", "/nonexistent/vantrel-test-signatures");
    const RunResult off = run(&runInspect, {"E:"});
    EXPECT_FALSE(off.out.contains(QStringLiteral("ClamAV:")));
    EXPECT_TRUE(off.out.contains(
        QStringLiteral("\nSignature scanning is off: no database at /nonexistent/vantrel-test-signatures\n")));

    // A --clamav-db without a value, with an empty value after =, or placed before the drive is a
    // usage error.
    for (const QStringList& arguments :
         {QStringList {"E:", "--clamav-db"}, QStringList {"E:", "--clamav-db="}, QStringList {"--clamav-db", "E:"}})
        EXPECT_EQ(run(&runInspect, arguments).status, kExitUsage) << arguments.join(' ').toStdString();

    const RunResult repaired = run(&runRepair, {"E:", "--clamav-db=" + database});
    EXPECT_EQ(repaired.status, kExitOk);
    EXPECT_TRUE(repaired.out.contains(QStringLiteral("ClamAV: Win.Worm.Fixture-1.UNOFFICIAL)\n")))
        << repaired.out.toStdString();
    // The program the signature matched must be gone from its place after the repair.
    EXPECT_FALSE(QFile::exists(QDir(m_e.path()).filePath(test::infected::kProgram)));
    QDir(database).removeRecursively();
}

TEST_F(RepairCommandsTest, ADryRunChangesNothingRepairAndUndoRoundTrip)
{
    test::infected::make(m_e.path(), m_attributes);
    const QStringList before = listing();
    const RunResult dry = run(&runRepair, {"E:", "--dry-run"});
    EXPECT_EQ(dry.status, kExitOk);
    // The dry run numbers its steps, and the first step lists autorun.inf attributes as before and
    // after.
    EXPECT_TRUE(dry.out.startsWith(
        QStringLiteral("Dry run: repair of drive E:\\ would take these steps (nothing was changed):\n"
                       "  1. set the attributes of autorun.inf from RHS-A to -----\n")))
        << dry.out.toStdString();
    EXPECT_EQ(listing(), before);

    const RunResult repaired = run(&runRepair, {"E:"});
    EXPECT_EQ(repaired.status, kExitOk) << repaired.err.toStdString();
    EXPECT_NE(listing(), before);
    // A second repair right after the first finds nothing left to do.
    EXPECT_EQ(run(&runRepair, {"E:"}).status, kExitNothing);

    const RunResult undone = run(&runUndo, {"E:", "--yes"});
    EXPECT_EQ(undone.status, kExitOk) << undone.err.toStdString();
    EXPECT_TRUE(undone.out.endsWith(QStringLiteral("Done: every step of the repair is taken back.\n")));
    EXPECT_EQ(listing(), before);
}

TEST_F(RepairCommandsTest, RepairSaysWhatItDidWhatItLeftAndWhatToDoNext)
{
    test::infected::make(m_e.path(), m_attributes);
    // A damaged shortcut: suspicious, so only --all takes it.
    test::infected::put(m_e.filePath(QStringLiteral("broken.lnk")), "not a shortcut at all");
    const RunResult repaired = run(&runRepair, {"E:"});
    ASSERT_EQ(repaired.status, kExitOk) << repaired.err.toStdString();
    const QString& out = repaired.out;
    // The report sections must come in the order quarantined, made visible, left in place, what to
    // do next; a missing section gives -1 and fails the check.
    const qsizetype quarantined = out.indexOf(QStringLiteral("\nQuarantined (moved into VANTREL.QUARANTINE\\"));
    const qsizetype visible = out.indexOf(QStringLiteral("\nMade visible again:\n"));
    // The damaged shortcut is only suspicious, so a repair without --all leaves it and names it
    // here.
    const qsizetype left = out.indexOf(QStringLiteral("\nLeft in place:\n  broken.lnk: "));
    const qsizetype next = out.indexOf(QStringLiteral("\nWhat to do next:\n"));
    EXPECT_TRUE(quarantined > 0 && quarantined < visible && visible < left && left < next) << out.toStdString();
    for (const QString& line :
         {QStringLiteral("\n  autorun.inf\n"), QStringLiteral("\n  ") + test::infected::kProgramShown,
          QStringLiteral("\n  Photos\n"), QStringLiteral("\n  notes.txt\n"),
          QStringLiteral(" (vantrel repair E:\\ --all quarantines it)\n"),
          QStringLiteral("Do not open shortcuts on sticks"),
          QStringLiteral("last used on is probably infected. Scan it with an up-to-date antivirus; "
                         "turning off AutoRun does not remove the virus."),
          QStringLiteral("vantrel quarantine E:\\ list\n"), QStringLiteral("vantrel undo E:\\ 2")})
        EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << out.toStdString();

    // Nothing left to do without --all: the report still says what stays and how to take it.
    const RunResult again = run(&runRepair, {"E:"});
    // The second run has nothing to do but still lists broken.lnk and how --all would take it.
    EXPECT_EQ(again.status, kExitNothing);
    EXPECT_TRUE(
        again.out.startsWith(QStringLiteral("Nothing to repair on drive E:\\.\nLeft in place:\n  broken.lnk: ")))
        << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("--all quarantines it)"))) << again.out.toStdString();
}

TEST_F(RepairCommandsTest, UndoShowsTheJournalsStepsAndActsOnlyWhenTheUserAgrees)
{
    test::infected::make(m_e.path(), m_attributes);
    const QStringList before = listing();
    ASSERT_EQ(run(&runRepair, {"E:"}).status, kExitOk);
    const QStringList repaired = listing();
    struct Case {
        QString answer;
        int status;
        QStringList listing;
    };
    // An empty input (end of stream) and "n" both decline, so the status is nothing and the drive
    // stays repaired; only "yes" undoes.
    for (const Case& c :
         {Case {QString(), kExitNothing, repaired}, Case {QStringLiteral("n\n"), kExitNothing, repaired},
          Case {QStringLiteral("yes\n"), kExitOk, before}}) {
        SCOPED_TRACE(c.answer.toStdString());
        QString answer = c.answer, out, err;
        QTextStream in(&answer), outStream(&out), errStream(&err);
        EXPECT_EQ(runUndo({"E:"}, in, outStream, errStream), c.status) << err.toStdString();
        // QTextStream buffers, so out is read only after the flush.
        outStream.flush();
        EXPECT_TRUE(out.startsWith(QStringLiteral("Undoing repair 2")));
        EXPECT_TRUE(out.contains(QStringLiteral("  move VANTREL.QUARANTINE\\")));
        EXPECT_TRUE(out.contains(QStringLiteral("\\autorun.inf.quarantined back to autorun.inf\n")));
        EXPECT_TRUE(out.contains(QStringLiteral("Take these steps back? [y/N] ")));
        EXPECT_EQ(listing(), c.listing);
    }
}

TEST_F(RepairCommandsTest, NamesFromTheStickCannotForgeLinesOrTerminalCodesInRepairAndUndo)
{
    // The shortcut worm hides the user's folder; this one is named so that printed raw it would
    // clear the terminal and add a line that looks like the end of the repair.
    test::infected::make(m_e.path(), m_attributes);
#ifdef _WIN32
    GTEST_SKIP() << "a Windows volume holds no names with control characters";
#endif
    const QString forged = QStringLiteral("Fotos\x1b[2J\nDone.");
    ASSERT_TRUE(QDir(m_e.path()).mkdir(forged));
    m_attributes.set(QDir(m_e.path()).filePath(forged), 6);

    // Neither output may hold a raw escape character or the forged line, and stdout must show the
    // name with its control characters written out.
    const auto expectEscaped = [](const RunResult& result) {
        for (const QString& text : {result.out, result.err}) {
            EXPECT_FALSE(text.contains(QChar(0x1b))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("\nDone.\n"))) << text.toStdString();
        }
        EXPECT_TRUE(result.out.contains(QStringLiteral("Fotos\\x1b[2J\\nDone."))) << result.out.toStdString();
    };
    // Dry run, repair and undo each print the name, so all three are checked.
    expectEscaped(run(&runRepair, {"E:", "--dry-run"}));
    const RunResult repaired = run(&runRepair, {"E:"});
    ASSERT_EQ(repaired.status, kExitOk) << repaired.err.toStdString();
    expectEscaped(repaired);
    const RunResult undone = run(&runUndo, {"E:", "--yes"});
    EXPECT_EQ(undone.status, kExitOk) << undone.err.toStdString();
    expectEscaped(undone);
}

TEST_F(RepairCommandsTest, ADamagedJournalIsSetAsideSoTheDriveCanBeRepairedAgain)
{
    test::infected::make(m_e.path(), m_attributes);
    // A journal under a stamp folder that is not valid JSON.
    test::infected::put(m_e.filePath(QStringLiteral("VANTREL.QUARANTINE/20250101-000000/journal.json")), "{ damaged");
    const RunResult refused = run(&runRepair, {"E:"});
    EXPECT_EQ(refused.status, kExitFailure);
    // The repair refuses while that journal exists and points to --set-aside.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("(vantrel undo --set-aside)"))) << refused.err.toStdString();
    const RunResult undo = run(&runUndo, {"E:", "--yes"});
    EXPECT_EQ(undo.status, kExitFailure);
    EXPECT_TRUE(undo.err.endsWith(QStringLiteral(
        "vantrel undo: to keep it under another name and repair the drive again: vantrel undo E: --set-aside\n")))
        << undo.err.toStdString();
    const RunResult aside = run(&runUndo, {"E:", "--set-aside"});
    EXPECT_EQ(aside.status, kExitOk) << aside.err.toStdString();
    // Set-aside renames only the journal by adding .set-aside and reports that nothing else
    // changed.
    EXPECT_EQ(aside.out,
              QStringLiteral("The journal of repair 20250101-000000 is set aside as "
                             "E:\\VANTREL.QUARANTINE\\20250101-000000\\journal.json.set-aside; nothing "
                             "else was changed.\n"));
    // With the damaged journal out of the way, the drive can be repaired again.
    EXPECT_EQ(run(&runRepair, {"E:"}).status, kExitOk);
}

TEST_F(RepairCommandsTest, ARepairCutOffAfterItsFourthStepIsCompletedByUndo)
{
    test::infected::make(m_e.path(), m_attributes);
    const QStringList before = listing();
    {
        // The repair the command makes, cut off right after its fourth step as a pulled stick would.
        const auto root = repair::VolumeRoot::open(m_e.path(), QStringLiteral("E:\\"), m_attributes);
        repair::DriveRepair cutRepair(*root);
        repair::RepairJournal journal
            = cutRepair.plan(repair::DriveInspector(*root).inspect(), false, QDateTime::currentDateTimeUtc());
        try {
            // With the argument 3 the run stops and throws a RuntimeError reporting step 4 of 10;
            // reaching the next line means it was not cut off.
            cutRepair.run(journal, 3);
            ADD_FAILURE() << "the repair was not cut off";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.description(), QStringLiteral("The repair was cut off after step 4 of 10"));
        }
    }
    EXPECT_EQ(run(&runRepair, {"E:"}).status, kExitFailure); // not while that one is unfinished
    // Undo of the unfinished journal takes back the four steps that ran, and the listing matches
    // the infected drive again.
    EXPECT_EQ(run(&runUndo, {"E:", "--yes"}).status, kExitOk);
    EXPECT_EQ(listing(), before);
}

} // namespace
} // namespace vt::cli
