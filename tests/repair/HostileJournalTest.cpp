/*
 * Plants forged, damaged, oversized or oddly named journals and quarantine entries on a drive
 * folder and checks that undo or repair refuses them with exact messages. Only portable calls are
 * used, apart from a few Linux-only plantings. As in HostileDriveTest, SetUp records a file
 * outside the drive, here by modification time and bytes, and TearDown compares it again after
 * every test. Each case plants through the support helpers, then plans and runs a repair or calls
 * undoFailure, and finally checks the message and that the user's files are still in place.
 */
#include "platform/files/EntryAttributes.h"
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"
#include "repair/JournalFile.h"
#include "repair/VolumeRoot.h"

#include "platform/RuntimeError.h"
#include "support/InfectedDrive.h"
#include "support/PlantedJournal.h"
#include "support/SourceTree.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vt::repair {
namespace {

using test::infected::put;
// The fixed time makes the plan's stamp repeatable.
const QDateTime kNow(QDate(2026, 12, 13), QTime(2, 19, 55), Qt::UTC);
// Inspection takes this autorun.inf for a worm's, so a plan made on it has steps to run.
const QByteArray kVirus = "[AutoRun]\r\nopen=RECYCLER\\x.exe\r\nshellexecute=RECYCLER\\x.exe\r\n";
const QByteArray kOutsideBytes = "the user's own file, outside the drive\n";

// A drive that is a folder with the system's own attributes, on any system, beside a file of the
// user's that nothing a journal on the drive says may change: its bytes and modification time are
// compared after every case. What only Linux can plant (hard links, permissions, FIFOs, owners) is
// in HostileDriveTest.
class HostileJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_drive = m_base.filePath(QStringLiteral("drive"));
        m_outside = m_base.filePath(QStringLiteral("outside.txt"));
        QDir().mkpath(m_drive);
        put(m_outside, kOutsideBytes);
        m_before = outsideState();
        m_root = VolumeRoot::open(m_drive, QStringLiteral("E:\\"), *m_attributes);
    }
    void TearDown() override { EXPECT_EQ(outsideState(), m_before); }

    QString at(const QString& name) const { return m_drive + QLatin1Char('/') + name; }
    QString outsideState() const
    {
        // Milliseconds are the finest resolution the check uses here, kept the same on every
        // system.
        const QFileInfo file(m_outside);
        return QStringLiteral("modified %1 bytes %2")
            .arg(file.lastModified().toMSecsSinceEpoch())
            .arg(QString::fromLatin1(test::fileContents(m_outside)));
    }
    RepairJournal plan() { return DriveRepair(*m_root).plan(DriveInspector(*m_root).inspect(), false, kNow); }
    // The defaults plant a journal with no folders and no state lines; the helper writes it under
    // VANTREL.QUARANTINE/1.
    void plantJournal(const QByteArray& steps, const QByteArray& folders = "[]", const QByteArray& states = {})
    {
        test::plantJournal(m_drive, steps, folders, states);
    }
    QString undoFailure() { return test::undoFailure(*m_root); }

    QTemporaryDir m_base;
    QString m_drive, m_outside, m_before;
    std::unique_ptr<EntryAttributes> m_attributes = makeNativeEntryAttributes();
    std::unique_ptr<VolumeRoot> m_root;
};

TEST_F(HostileJournalTest, APlantedJournalIsRefusedWithNothingChanged)
{
    struct Case {
        const char* what;
        QByteArray steps, folders, states;
        QString message;
    };
    // Every damaged-journal message starts with this prefix, followed by the reason for the
    // refusal.
    const QString damaged = QStringLiteral("The repair journal E:\\VANTREL.QUARANTINE\\1\\journal.json is damaged: ");
    const std::vector<Case> cases {
        {"moves the user's file into the quarantine",
         R"([{"action":"move","path":["VANTREL.QUARANTINE","1","x"],"to":["thesis.docx"],"state":"done"}])",
         "[]",
         {},
         damaged + "the journal moves VANTREL.QUARANTINE\\1\\x to thesis.docx, which is no change a repair makes"},
        {"moves into the quarantine under a name that would start",
         R"([{"action":"move","path":["thesis.docx"],"to":["VANTREL.QUARANTINE","1","thesis.docx"],"state":"done"}])",
         "[]",
         {},
         damaged
             + "the journal moves thesis.docx to VANTREL.QUARANTINE\\1\\thesis.docx, which is no change a repair "
               "makes"},
        {"brings an item out of another repair's quarantine under another name",
         R"([{"action":"move","path":["VANTREL.QUARANTINE","0","x.exe.quarantined"],"to":["thesis.docx"],)"
         R"("state":"done"}])",
         "[]",
         {},
         damaged
             + "the journal moves VANTREL.QUARANTINE\\0\\x.exe.quarantined to thesis.docx, which is no change a "
               "repair makes"},
        {"brings an item out of the quarantine beside other steps",
         R"([{"action":"move","path":["VANTREL.QUARANTINE","0","thesis.docx.quarantined"],"to":["thesis.docx"],)"
         R"("state":"done"},{"action":"move","path":["notes.txt"],"to":["VANTREL.QUARANTINE","1",)"
         R"("notes.txt.quarantined"],"state":"done"}])",
         "[]",
         {},
         damaged
             + "the journal moves VANTREL.QUARANTINE\\0\\thesis.docx.quarantined to thesis.docx, which is no change "
               "a repair makes"},
        {"moves between two folders of the user",
         R"([{"action":"move","path":["Documents","thesis.docx"],"to":["thesis.docx"],"state":"done"}])",
         "[]",
         {},
         damaged + "the journal moves Documents\\thesis.docx to thesis.docx, which is no change a repair makes"},
        {"makes a file read-only",
         R"([{"action":"set-attributes","path":["thesis.docx"],"before":1,"after":0,"state":"done"}])",
         "[]",
         {},
         damaged
             + "the journal sets the attributes of thesis.docx from R---- to -----, which is no change a repair "
               "makes"},
        {"sets the times of a file",
         R"([])",
         R"([{"path":["outside.txt"],"accessed":[0,0],"modified":[0,0]}])",
         {},
         damaged + "the journal sets the times of outside.txt, which a repair never changes"},
        {"marks a step that is not there", R"([])", "[]", "{\"step\":0,\"state\":\"done\"}\n",
         damaged + "line 2 of the journal is damaged"},
        {"has a damaged line before the last", R"([])", "[]", "{\"finished\":tru\n{\"finished\":true}\n",
         damaged + "line 2 of the journal is damaged"},
    };
    // Both files exist before each case, and the checks after undo prove that no planted step
    // touched them.
    put(at(QStringLiteral("thesis.docx")), "chapter one");
    put(at(QStringLiteral("Documents/thesis.docx")), "chapter two");
    for (const Case& c : cases) {
        plantJournal(c.steps, c.folders, c.states);
        EXPECT_EQ(undoFailure(), c.message) << c.what;
        EXPECT_TRUE(QFile::exists(at(QStringLiteral("thesis.docx")))) << c.what;
        EXPECT_TRUE(QFile::exists(at(QStringLiteral("Documents/thesis.docx")))) << c.what;
    }
}


// A damaged journal left by an earlier repair blocks a new repair until it is set aside.
TEST_F(HostileJournalTest, AJournalNoUndoCanReplayIsSetAsideInsteadOfHoldingUpTheRepair)
{
    put(at(QStringLiteral("autorun.inf")), kVirus);
    put(at(QStringLiteral("VANTREL.QUARANTINE/1/journal.json")), "{ damaged");
    RepairJournal journal = plan();
    try {
        DriveRepair(*m_root).run(journal);
        FAIL() << "a repair ran past the damaged journal";
    } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.description().startsWith(
            QStringLiteral("The repair journal E:\\VANTREL.QUARANTINE\\1\\journal.json is damaged: ")))
            << error.description().toStdString();
        // The message ends by naming the command that sets the journal aside.
        EXPECT_TRUE(error.description().endsWith(QStringLiteral("set it aside (it is kept, renamed) to repair the "
                                                                "drive again (vantrel undo --set-aside)")));
    }
    // Setting the journal aside renames it and returns the new name in the drive's own notation.
    EXPECT_EQ(setJournalAside(*m_root, QStringLiteral("1")),
              QStringLiteral("E:\\VANTREL.QUARANTINE\\1\\journal.json.set-aside"));
    // The same plan now runs, because the blocking journal no longer has the journal's name.
    DriveRepair(*m_root).run(journal);
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("autorun.inf"))));
    // The set-aside file keeps the damaged bytes exactly.
    EXPECT_EQ(test::fileContents(at(QStringLiteral("VANTREL.QUARANTINE/1/journal.json.set-aside"))),
              QByteArray("{ damaged"));
}


TEST_F(HostileJournalTest, AJournalTooLargeIsReportedAsSuch)
{
    plantJournal("[]");
    QFile journal(at(QStringLiteral("VANTREL.QUARANTINE/1/journal.json")));
    // 32 << 20 is 33554432 bytes; one byte more makes 33554433. The message reports 33 MB, so the
    // size is rounded up to whole megabytes.
    ASSERT_TRUE(journal.resize((qint64(32) << 20) + 1));
    EXPECT_EQ(undoFailure(),
              QStringLiteral("The repair journal E:\\VANTREL.QUARANTINE\\1\\journal.json is too large: "
                             "33 MB, where a journal holds at most 32 MB"));
}


TEST_F(HostileJournalTest, AQuarantineThatIsNoFolderStopsTheRepairBeforeAnyChange)
{
    // A file where the folder goes; on Linux also a link to a folder outside and a FIFO.
    std::vector<std::function<void(const QString&)>> plantings {
        [](const QString& name) { put(name, "not a folder"); },
    };
#ifndef _WIN32
    // A symlink to the base folder, which holds the outside file, in the place where the
    // quarantine folder should be.
    plantings.push_back([this](const QString& name) {
        ASSERT_EQ(::symlink(QFile::encodeName(m_base.path()).constData(), QFile::encodeName(name).constData()), 0);
    });
    plantings.push_back(
        [](const QString& name) { ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0644), 0); });
#endif
    put(at(QStringLiteral("autorun.inf")), kVirus);
    // Each planting takes the quarantine's name in turn. The run must throw before any move, so
    // autorun.inf is still there afterwards.
    for (const auto& plant : plantings) {
        plant(at(QStringLiteral("VANTREL.QUARANTINE")));
        RepairJournal journal = plan();
        try {
            DriveRepair(*m_root).run(journal);
            FAIL() << "a repair ran with no quarantine folder";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.description(),
                      QStringLiteral("E:\\VANTREL.QUARANTINE is not a folder, so nothing can be put into the "
                                     "quarantine; nothing was changed. Rename or delete it, then repair the drive "
                                     "again"));
        }
        EXPECT_TRUE(QFile::exists(at(QStringLiteral("autorun.inf"))));
        // QFile::remove removes a file, a symlink itself (not its target) or a FIFO, which clears
        // the name for the next planting.
        QFile::remove(at(QStringLiteral("VANTREL.QUARANTINE")));
    }
}

// A name longer than any volume holds, and longer than a Windows call can carry (32767 characters):
// cut to what such a call's 16-bit length keeps, this one would read "a", a file beside it. The undo
// reports the name and nothing else is opened in its place.
TEST_F(HostileJournalTest, ANameLongerThanAnyVolumeHoldsIsReportedAndNothingElseIsOpened)
{
    // 1 + 32756 + 12 characters gives 32769. In UTF-16 that is 65538 bytes, and a 16-bit byte
    // length wraps it to 2 bytes: the single character a.
    const QByteArray name = "a" + QByteArray(32756, 'x') + ".quarantined"; // 32769 characters
    // The file that the cut-off name would land on; it must keep its bytes.
    put(at(QStringLiteral("VANTREL.QUARANTINE/1/a")), "the user's file named a");
    plantJournal(R"([{"action":"move","path":["thesis.docx"],"to":["VANTREL.QUARANTINE","1",")" + name
                 + R"("],"state":"done"}])");
    const QString failure = undoFailure();
    // Only the first 200 characters are printed, because the full name runs to tens of thousands.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Cannot look up E:\\VANTREL.QUARANTINE\\1\\axxx")))
        << failure.left(200).toStdString();
    EXPECT_EQ(test::fileContents(at(QStringLiteral("VANTREL.QUARANTINE/1/a"))), QByteArray("the user's file named a"));
    // Undo opened nothing in the long name's place, so the move back to thesis.docx never
    // happened.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("thesis.docx"))));
}

} // namespace
} // namespace vt::repair
