/*
 * Runs the inspect, repair and undo path with real Linux file-system objects planted on the drive:
 * hard links to a file outside it, FIFOs, unusual permission bits, a file-size limit and other
 * owners. The drive is a folder under a temporary base that also holds outside.txt. SetUp records
 * that file's mode, times and bytes, and TearDown compares them again after every test, so any
 * write through a planted link fails the test. Tests plant journals or infected files, call plan,
 * run and undo in that order, and check what undo reports through undoFailure.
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

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace vt::repair {
namespace {

using test::infected::put;
const QDateTime kNow(QDate(2026, 12, 13), QTime(2, 19, 55), Qt::UTC);
const QByteArray kVirus = "[AutoRun]\r\nopen=RECYCLER\\x.exe\r\nshellexecute=RECYCLER\\x.exe\r\n";
const QByteArray kOutsideBytes = "the user's own file, outside the drive\n";

// A drive that is a folder, beside a file of the user's on the same file system, which nothing the
// drive holds may change: its bytes, mode and times are compared after every case.
class HostileDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_drive = m_base.filePath(QStringLiteral("drive"));
        m_outside = m_base.filePath(QStringLiteral("outside.txt"));
        QDir().mkpath(m_drive);
        put(m_outside, kOutsideBytes);
        ::chmod(path(m_outside), 0444);
        // Both times have nonzero nanosecond parts, so a rewrite of the times that keeps only
        // whole seconds would still show up in the comparison.
        const struct timespec times[2] = {{1000000000, 5}, {1100000000, 7}};
        ::utimensat(AT_FDCWD, path(m_outside), times, AT_SYMLINK_NOFOLLOW);
        // This baseline is what TearDown compares against; a test that rewrites the outside file
        // on purpose must record it again.
        m_before = outsideState();
        m_root = VolumeRoot::open(m_drive, QStringLiteral("E:\\"), *m_attributes);
    }
    // Runs after every test, including failed ones, so every case is held to leaving the outside
    // file untouched.
    void TearDown() override { EXPECT_EQ(outsideState(), m_before); }

    // Turns a Qt path into the local 8-bit bytes that the POSIX calls below take.
    static QByteArray path(const QString& name) { return QFile::encodeName(name); }
    QString at(const QString& name) const { return m_drive + QLatin1Char('/') + name; }
    QString outsideState() const
    {
        // lstat reads the entry itself, so a symlink would be reported as a link rather than as
        // its target.
        struct stat status { };
        ::lstat(path(m_outside), &status);
        // Read without touching the access time, which is part of what is compared.
        QFile file;
        const int fd = ::open(path(m_outside), O_RDONLY | O_NOATIME | O_CLOEXEC);
        // The QFile takes over the descriptor and closes it when it goes out of scope.
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        return QStringLiteral("mode %1 accessed %2.%3 modified %4.%5 bytes %6")
            .arg(status.st_mode, 0, 8)
            .arg(status.st_atim.tv_sec)
            .arg(status.st_atim.tv_nsec)
            .arg(status.st_mtim.tv_sec)
            .arg(status.st_mtim.tv_nsec)
            .arg(QString::fromLatin1(file.readAll()));
    }
    void linkOutsideAs(const QString& name)
    {
        // Gives the outside file a second name inside the drive. This works only because the base
        // folder holds both, so they share one file system.
        ASSERT_EQ(::link(path(m_outside), path(at(name))), 0) << name.toStdString();
    }
    // Inspects and plans in one go, with false and the fixed kNow, so that the stamps are
    // repeatable.
    RepairJournal plan() { return DriveRepair(*m_root).plan(DriveInspector(*m_root).inspect(), false, kNow); }
    mode_t mode(const QString& name) const
    {
        struct stat status { };
        ::lstat(path(at(name)), &status);
        // 07777 drops the file-type bits and keeps the permission, set-ID and sticky bits, so
        // modes compare bit for bit.
        return status.st_mode & 07777;
    }
    void plantJournal(const QByteArray& steps, const QByteArray& folders = "[]", const QByteArray& states = {})
    {
        // The support helper writes the journal under VANTREL.QUARANTINE/1, the folder that every
        // expected message names.
        test::plantJournal(m_drive, steps, folders, states);
    }
    QString undoFailure() { return test::undoFailure(*m_root); }

    QTemporaryDir m_base;
    QString m_drive, m_outside, m_before;
    // Native attributes, so modes, links and times are the real ones on disk rather than faked.
    std::unique_ptr<EntryAttributes> m_attributes = makeNativeEntryAttributes();
    std::unique_ptr<VolumeRoot> m_root;
};

TEST_F(HostileDriveTest, NothingIsChangedThroughAHardLinkToAFileOutsideTheDrive)
{
    struct Case {
        const char* what;
        QString link;
        QByteArray steps, folders;
        // The empty string means undo finished with nothing to report.
        QString problem; // what undo reports, empty when it completes
    };
    // The first two cases expect undo to refuse the attribute change because the file has other
    // names. The last two expect undo to complete while leaving the linked file alone.
    const std::vector<Case> cases {
        {"a step that makes the link visible again", QStringLiteral("link.txt"),
         R"([{"action":"set-attributes","path":["link.txt"],"before":2,"after":0,"state":"done"}])", "[]",
         QStringLiteral("Cannot set the attributes of E:\\link.txt: the file has other names (hard links) too, so it "
                        "is left as it is")},
        {"a step that puts its permissions back", QStringLiteral("link.txt"),
         R"([{"action":"set-attributes","path":["link.txt"],"before":3,"after":1,"mode":420,"state":"done"}])", "[]",
         QStringLiteral("Cannot set the attributes of E:\\link.txt: the file has other names (hard links) too, so it "
                        "is left as it is")},
        {"a folder entry that names the link", QStringLiteral("link"),
         R"([{"action":"move","path":["link","x"],"to":["VANTREL.QUARANTINE","1","x.quarantined"],"state":"planned"}])",
         R"([{"path":["link"],"accessed":[0,0],"modified":[0,0]}])", QString()},
        {"the journal's temporary", QStringLiteral("VANTREL.QUARANTINE/1/journal.json.new"), "[]", "[]", QString()},
    };
    // plantJournal runs first because it creates the quarantine folder that the last case's link
    // goes into. The clean-up afterwards removes the link and the whole quarantine, so each case
    // starts on an empty drive.
    for (const Case& c : cases) {
        plantJournal(c.steps, c.folders);
        linkOutsideAs(c.link);
        EXPECT_EQ(undoFailure(), c.problem) << c.what;
        QFile::remove(at(c.link));
        QDir(at(QStringLiteral("VANTREL.QUARANTINE"))).removeRecursively();
    }
}

TEST_F(HostileDriveTest, AJournalThatIsNoFileOfOursIsNeitherWrittenNorWaitedOn)
{
    // A hard link as the journal: undo would append to the file outside.
    plantJournal("[]");
    // The planted journal is removed so that its name can become the hard link.
    QFile::remove(at(QStringLiteral("VANTREL.QUARANTINE/1/journal.json")));
    // The outside copy is a well-formed empty journal, so the refusal can only come from its extra
    // name and not from its content.
    put(m_base.filePath(QStringLiteral("journal.json")),
        R"({"format":"vantrel-repair-journal/2","stamp":"1","folders":[],"steps":[]})"
        "\n");
    ASSERT_EQ(::link(path(m_base.filePath(QStringLiteral("journal.json"))),
                     path(at(QStringLiteral("VANTREL.QUARANTINE/1/journal.json")))),
              0);
    EXPECT_EQ(undoFailure(),
              QStringLiteral("The repair journal E:\\VANTREL.QUARANTINE\\1\\journal.json is not a file "
                             "this program wrote (it has other names too); nothing was changed"));
    QFile::remove(at(QStringLiteral("VANTREL.QUARANTINE/1/journal.json")));

    // A FIFO as the journal, and one where its temporary goes: undo neither waits on them nor writes
    // through them.
    const QString journalFile = QStringLiteral("VANTREL.QUARANTINE/1/journal.json");
    // Opening a FIFO for reading blocks until a writer appears, so an undo that opened it in the
    // usual way would hang this test.
    ASSERT_EQ(::mkfifo(path(at(journalFile)).constData(), 0644), 0);
    EXPECT_TRUE(undoFailure().startsWith(QStringLiteral("Cannot read E:\\VANTREL.QUARANTINE\\1\\journal.json: ")));
    QDir(at(QStringLiteral("VANTREL.QUARANTINE"))).removeRecursively();
    put(at(QStringLiteral("autorun.inf")), kVirus);
    RepairJournal journal = plan();
    // The throw leaves the stamp's folder behind, which the mkfifo below relies on: it would fail
    // if that folder were missing.
    EXPECT_THROW(DriveRepair(*m_root).run(journal, 0), RuntimeError);
    // The temporary's name uses the plan's stamp, so the FIFO is placed exactly where the
    // journal's temporary would be written.
    const QString temporary = QStringLiteral("VANTREL.QUARANTINE/%1/journal.json.new").arg(journal.stamp);
    ASSERT_EQ(::mkfifo(path(at(temporary)).constData(), 0644), 0);
    // Undo completes, removes the whole quarantine FIFO included, and leaves autorun.inf where it
    // was.
    EXPECT_EQ(undoFailure(), QString());
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("autorun.inf"))));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("VANTREL.QUARANTINE"))));
}

TEST_F(HostileDriveTest, AHardLinkedAutorunIsQuarantinedWithItsPermissionsLeftAlone)
{
    // The outside file now reads like an autorun, so inspection finds it through the link.
    put(m_outside, kVirus); // a file of the user's that happens to read like a worm's autorun.inf
    ::chmod(path(m_outside), 0444);
    // The baseline is recorded again after the rewrite and chmod, so TearDown checks only what
    // happens from the repair onwards.
    m_before = outsideState();
    linkOutsideAs(QStringLiteral("autorun.inf"));
    RepairJournal journal = plan();
    ASSERT_FALSE(journal.steps.empty());
    // Every step must be a move. An attribute step would change the single file that both names
    // share, but a rename leaves its mode and bytes alone.
    for (const RepairStep& step : journal.steps)
        EXPECT_EQ(step.kind, RepairStep::Kind::Move) << stepText(step).toStdString();
    DriveRepair(*m_root).run(journal);
    EXPECT_EQ(outsideState(), m_before);
    EXPECT_TRUE(DriveUndo(*m_root).undo().complete());
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("autorun.inf"))));
}

TEST_F(HostileDriveTest, UndoPutsPermissionsBackBitForBit)
{
    // The modes differ in their owner, group and other bits, and several lack the owner's write
    // bit.
    const std::vector<mode_t> modes {0464, 0474, 0444, 0400, 0555, 0466};
    for (mode_t wanted : modes) {
        put(at(QStringLiteral("autorun.inf")), kVirus);
        ::chmod(path(at(QStringLiteral("autorun.inf"))), wanted);
        RepairJournal journal = plan();
        DriveRepair(*m_root).run(journal);
        EXPECT_TRUE(DriveUndo(*m_root).undo().complete());
        // std::oct prints the failing mode in octal, the way it is written in the list.
        EXPECT_EQ(mode(QStringLiteral("autorun.inf")), wanted) << std::oct << wanted;
        // The file is removed so that the next mode starts from a freshly written autorun.inf.
        QFile::remove(at(QStringLiteral("autorun.inf")));
    }
}

TEST_F(HostileDriveTest, ForgedPermissionsAreNeverPutOnAFile)
{
    put(at(QStringLiteral(".notes.txt")), "mine");
    ::chmod(path(at(QStringLiteral(".notes.txt"))), 0644);
    // Mode 3583 is 06777 in octal: set-user-ID, set-group-ID and every permission bit. None of it
    // may reach a file that the repair did not leave in the state the journal records.
    plantJournal(
        R"([{"action":"set-attributes","path":[".notes.txt"],"before":2,"after":0,"mode":3583,"state":"done"}])");
    EXPECT_EQ(undoFailure(),
              QStringLiteral("Cannot set the permissions of E:\\.notes.txt: it is not as the repair "
                             "left it"));
    // The refusal leaves the file's mode exactly as it was.
    EXPECT_EQ(mode(QStringLiteral(".notes.txt")), mode_t(0644));
}

TEST_F(HostileDriveTest, ARepairThatCannotWriteItsJournalLeavesNoTraceOnTheDrive)
{
    put(at(QStringLiteral("autorun.inf")), kVirus);
    const struct timespec times[2] = {{1200000000, 0}, {1300000000, 0}};
    ::utimensat(AT_FDCWD, path(m_drive), times, 0);
    // The plan is made before the limit is lowered, so that only run is affected by it.
    RepairJournal journal = plan();
    // A drive that takes no more than a few bytes per file, as a full one does.
    struct rlimit before { };
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would kill the process by default. Ignoring
    // it turns the overflow into a failed write that the repair can report.
    const auto handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit drops to 64 bytes; the hard limit is kept, so the old limit can be
    // restored below.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
        DriveRepair(*m_root).run(journal);
        ADD_FAILURE() << "a repair ran without its journal";
    } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Cannot write E:\\VANTREL.QUARANTINE\\")))
            << error.description().toStdString();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, handler);
    // Only autorun.inf is left, with no quarantine folder, half-written journal or temporary.
    EXPECT_EQ(QDir(m_drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("autorun.inf")});
    struct stat status { };
    ::stat(path(m_drive), &status);
    // Making and removing the quarantine would change the drive folder's modification time, so
    // finding it still at 1300000000.0 shows that the time was set back.
    EXPECT_EQ(status.st_mtim.tv_sec, 1300000000);
    EXPECT_EQ(status.st_mtim.tv_nsec, 0);
}

// What a repair killed after making its folders and before its journal was in place leaves: the
// quarantine with a half-written journal beside no journal, and the root's time already set back.
TEST_F(HostileDriveTest, TheNextUndoTidiesARepairKilledBeforeItsJournalWithTheRootsTimeKept)
{
    put(at(QStringLiteral("autorun.inf")), kVirus);
    // The folder is named with the stamp a plan at kNow would use, and it holds only a cut-off
    // temporary, as a repair killed mid-write would leave it.
    put(at(QStringLiteral("VANTREL.QUARANTINE/20261213-021955/journal.json.new")), R"({"finished":false,"fol)");
    const struct timespec times[2] = {{1200000000, 0}, {1300000000, 0}};
    ::utimensat(AT_FDCWD, path(m_drive), times, 0);
    // With no complete journal there is nothing to undo, yet the leftover quarantine is still
    // removed.
    EXPECT_EQ(undoFailure(), QStringLiteral("Drive E:\\ holds no repair to undo"));
    EXPECT_EQ(QDir(m_drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("autorun.inf")});
    struct stat status { };
    ::stat(path(m_drive), &status);
    EXPECT_EQ(status.st_mtim.tv_sec, 1300000000);
    EXPECT_EQ(status.st_mtim.tv_nsec, 0);
}

TEST_F(HostileDriveTest, TheQuarantineAndJournalBelongToTheDrivesOwner)
{
    // Changing a file's owner to another user needs root, so the test skips otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own a drive as another user";
    put(at(QStringLiteral("autorun.inf")), kVirus);
    ::chown(path(at(QStringLiteral("autorun.inf"))), 4321, 4322);
    ::chown(path(m_drive), 4321, 4322);
    RepairJournal journal = plan();
    DriveRepair(*m_root).run(journal);
    // The three entries that the repair itself creates: the quarantine, the stamp's folder and the
    // journal.
    for (const QString& made :
         {QStringLiteral("VANTREL.QUARANTINE"), QStringLiteral("VANTREL.QUARANTINE/") + journal.stamp,
          QStringLiteral("VANTREL.QUARANTINE/") + journal.stamp + QStringLiteral("/journal.json")}) {
        struct stat status { };
        ASSERT_EQ(::lstat(path(at(made)), &status), 0) << made.toStdString();
        EXPECT_EQ(status.st_uid, 4321u) << made.toStdString();
        EXPECT_EQ(status.st_gid, 4322u) << made.toStdString();
    }
    // The real user ID is still root after the run, so undo runs as the same user.
    EXPECT_EQ(::getuid(), 0u);
    EXPECT_TRUE(DriveUndo(*m_root).undo().complete());
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("autorun.inf"))));
}

} // namespace
} // namespace vt::repair
