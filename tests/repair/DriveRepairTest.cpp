/*
 * Drives the whole cycle on a temporary folder shown as E:\: inspect, plan a RepairJournal at the
 * fixed time kNow, run it, then take it back with DriveUndo. snapshot() records every entry's
 * attributes, modification time and bytes, plus the root's time, so an undo must restore all of
 * these exactly. The run and undo calls take a cut argument that throws a RuntimeError partway
 * through; tests use it to check that a later undo completes an interrupted repair or an
 * interrupted undo. Other tests cover the drive lock, refusing a second repair while one is
 * unfinished, a failing attribute change, damaged journals and names that are not UTF-8.
 */
#include "repair/DriveRepair.h"
#include "repair/DriveInspector.h"
#include "repair/DriveUndo.h"
#include "repair/JournalFile.h"
#include "repair/VolumeRoot.h"

#include "platform/RuntimeError.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vt::repair {
namespace {

using test::infected::put;
// With a fixed clock the quarantine folder's stamp, its date and time in UTC as yyyyMMdd-hhmmss,
// is known in advance.
const QDateTime kNow(QDate(2026, 12, 13), QTime(2, 19, 55), Qt::UTC);
const QString kQuarantine = QStringLiteral("VANTREL.QUARANTINE/20261213-021955/");

class DriveRepairTest : public ::testing::Test {
protected:
    void SetUp() override { useRoot(m_dir.path()); }
    // Swapping roots lets one test repeat on fresh subfolders; mkpath creates the folder first,
    // and the old root is released when m_root is reassigned.
    void useRoot(const QString& path)
    {
        m_path = path;
        QDir().mkpath(path);
        m_root = VolumeRoot::open(m_path, QStringLiteral("E:\\"), m_attributes);
    }

    // Every entry below the root with its attributes, modification time and bytes.
    std::map<QString, QString> snapshot() const
    {
        std::map<QString, QString> entries;
        const auto root = test::statusOfPath(m_path).value_or(EntryStatus {});
        // The root itself is recorded under ".", because repair and undo change its modification
        // time as well.
        entries["."] = QString::number(root.modified.tv_sec) + '.' + QString::number(root.modified.tv_nsec);
        QDirIterator it(m_path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // An entry whose status cannot be read is recorded with a default EntryStatus instead
            // of failing the snapshot.
            const auto status = test::statusOfPath(path).value_or(EntryStatus {});
            QString line = QStringLiteral("attributes %1 modified %2.%3")
                               .arg(m_attributes.get(path))
                               .arg(status.modified.tv_sec)
                               .arg(status.modified.tv_nsec);
            QFile file(path);
            if (status.isFile() && file.open(QIODevice::ReadOnly))
                line += QStringLiteral(" bytes ") + QString::fromLatin1(file.readAll().toHex());
            // Keys are relative to the root, so snapshots of different roots can be compared.
            entries[QDir(m_path).relativeFilePath(path)] = line;
        }
        return entries;
    }
    // Inspects anew on each call; all asks the plan to include the actions that findings mark as
    // needing everything.
    RepairJournal plan(bool all = false)
    {
        const InspectionReport report = DriveInspector(*m_root).inspect();
        return DriveRepair(*m_root).plan(report, all, kNow);
    }
    QString at(const QString& path) const { return m_path + QLatin1Char('/') + path; }
    int attributes(const QString& path) const { return m_attributes.get(at(path)); }
    bool exists(const QString& path) const { return QFileInfo::exists(at(path)); }

    QTemporaryDir m_dir;
    QString m_path;
    test::FakeEntryAttributes m_attributes;
    std::unique_ptr<VolumeRoot> m_root;
};

// Quarantined items keep their names with ".quarantined" added and lose all attributes. The user's
// folders come back as plain folders (16) and files as archive (32), while Windows' own entries
// keep hidden and system (6).
TEST_F(DriveRepairTest, QuarantinesTheMalwareUnhidesTheUserAndUndoPutsEverythingBack)
{
    test::infected::make(m_path, m_attributes);
    const auto before = snapshot();
    RepairJournal journal = plan();
    DriveRepair(*m_root).run(journal);

    for (const char* gone : {"autorun.inf", "Photos.lnk", "Documents.lnk", "notes.txt.lnk"}) {
        EXPECT_FALSE(exists(QLatin1String(gone))) << gone;
        EXPECT_EQ(attributes(kQuarantine + gone + QStringLiteral(".quarantined")), 0) << gone;
    }
    EXPECT_FALSE(exists(test::infected::kProgram));
    EXPECT_EQ(attributes(kQuarantine + QStringLiteral("jwgkvsq.exe.quarantined")), 0);
    EXPECT_EQ(attributes("Photos"), 16);
    EXPECT_EQ(attributes("Documents"), 16);
    EXPECT_EQ(attributes("notes.txt"), 32);
    EXPECT_EQ(attributes("readme.txt"), 32);
    EXPECT_EQ(attributes("System Volume Information"), 16 | 6);
    EXPECT_EQ(attributes("System Volume Information/IndexerVolumeGuid"), 32 | 6);
    EXPECT_EQ(attributes("RECYCLER"), 16 | 6);
    EXPECT_EQ(attributes("RECYCLER/" + test::infected::kSid), 16 | 6);

    QByteArray bytes;
    {
        QFile file(at(kQuarantine + "journal.json")); // closed before the undo removes it
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    QString error;
    // The stored journal must say finished, with the same number of steps, each one Done.
    const auto stored = parseJournal(bytes, &error);
    ASSERT_TRUE(stored) << error.toStdString();
    EXPECT_TRUE(stored->finished);
    EXPECT_EQ(stored->steps.size(), journal.steps.size());
    for (const RepairStep& step : stored->steps)
        EXPECT_EQ(step.state, RepairStep::State::Done) << stepText(step).toStdString();

    // Inspecting the repaired drive finds nothing left to do but Windows' own entries.
    const InspectionReport after = DriveInspector(*m_root).inspect();
    EXPECT_FALSE(after.hasProblems());

    // The undo reports the stamp of the repair it took back and leaves the drive identical to the
    // snapshot taken before the repair.
    const UndoOutcome undone = DriveUndo(*m_root).undo();
    EXPECT_TRUE(undone.complete()) << undone.problems.join('\n').toStdString();
    EXPECT_EQ(undone.stamp, QStringLiteral("20261213-021955"));
    EXPECT_EQ(snapshot(), before);
}

// A stick several worms passed over, whose shortcuts and autorun.inf the user already deleted: a
// program left in a fake recycle bin, one dressed as the folder it hid, a hidden VBScript, a DLL
// under an .ini name in the blank folder beside the user's letter. Every payload goes into the
// quarantine, every user's item comes back, and undo puts the stick back as it was.
TEST_F(DriveRepairTest, QuarantinesPayloadsNothingNamesAndUndoPutsThemBack)
{
    using test::infected::A;
    using test::infected::H;
    using test::infected::S;
    // The same minimal PE image as the content tests use: MZ, e_lfanew at 0x3C pointing to 0x80,
    // and the PE signature there.
    QByteArray program(0x100, '\0');
    program.replace(0, 2, "MZ");
    program[0x3C] = char(0x80);
    program.replace(0x80, 4, QByteArray("PE\0\0", 4));
    const QString blank(QChar(0x00A0));
    const QString bin = QStringLiteral("RECYCLER/") + test::infected::kSid;
    put(at(bin + QStringLiteral("/jwgkvsq.exe")), program);
    put(at(QStringLiteral("Docs/cv.odt")), QByteArray("PK\x03\x04", 4));
    put(at(QStringLiteral("Docs.exe")), program);
    put(at(QStringLiteral("sysdriver.vbs")), "on error resume next\r\nset sh = createobject(\"wscript.shell\")\r\n");
    put(at(blank + QStringLiteral("/~$WQPHBFG.ini")), program);
    put(at(blank + QStringLiteral("/letter.txt")), "Dear reader,\r\n");
    // The fake recycle bin, its SID folder, the hidden Docs folder and the blank folder get hidden
    // and system; the payloads and the letter also get archive.
    for (const QString& path : {QStringLiteral("RECYCLER"), bin, QStringLiteral("Docs"), blank})
        m_attributes.set(at(path), H | S);
    for (const QString& path : {bin + QStringLiteral("/jwgkvsq.exe"), QStringLiteral("sysdriver.vbs"),
                                blank + QStringLiteral("/~$WQPHBFG.ini"), blank + QStringLiteral("/letter.txt")})
        m_attributes.set(at(path), H | S | A);
    // Docs.exe is visible, with only archive set, and is quarantined all the same, as the check
    // below shows.
    m_attributes.set(at(QStringLiteral("Docs.exe")), A);
    const auto before = snapshot();

    RepairJournal journal = plan();
    DriveRepair(*m_root).run(journal);

    // The .ini in the blank folder is a PE program, so it goes into the quarantine instead of into
    // the root with the letter.
    for (const char* payload : {"jwgkvsq.exe", "Docs.exe", "sysdriver.vbs", "~$WQPHBFG.ini"})
        EXPECT_EQ(attributes(kQuarantine + payload + QStringLiteral(".quarantined")), 0) << payload;
    EXPECT_FALSE(exists(bin + QStringLiteral("/jwgkvsq.exe")));
    EXPECT_FALSE(exists(QStringLiteral("~$WQPHBFG.ini")));
    EXPECT_EQ(attributes("Docs"), 16);
    EXPECT_EQ(attributes("letter.txt"), 32);
    EXPECT_EQ(attributes("RECYCLER"), 16 | 6);
    EXPECT_FALSE(DriveInspector(*m_root).inspect().hasProblems());

    const UndoOutcome undone = DriveUndo(*m_root).undo();
    EXPECT_TRUE(undone.complete()) << undone.problems.join('\n').toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DriveRepairTest, UndoCompletesARepairCutOffAfterAnyStep)
{
    test::infected::make(m_path, m_attributes);
    // The plan is made only to count steps; each cut below repeats the whole setup on its own
    // subfolder.
    const std::size_t steps = plan().steps.size();
    // autorun.inf and the program: attributes cleared, then moved; three shortcuts moved; three
    // items made visible.
    ASSERT_EQ(steps, 10u);
    for (std::size_t cut = 0; cut < steps; ++cut) {
        useRoot(m_dir.filePath(QStringLiteral("cut%1").arg(cut)));
        test::infected::make(m_path, m_attributes);
        const auto before = snapshot();
        RepairJournal journal = plan();
        // Cut at index cut, the run throws, and the stored journal shows that step Started and the
        // repair unfinished.
        EXPECT_THROW(DriveRepair(*m_root).run(journal, static_cast<int>(cut)), RuntimeError) << cut;
        const RepairJournal stored = loadJournal(*m_root, journal.stamp);
        EXPECT_FALSE(stored.finished);
        EXPECT_EQ(stored.steps[cut].state, RepairStep::State::Started) << cut;
        // unfinishedRepair finds the interrupted repair by its stamp, and one undo then restores
        // the drive exactly.
        EXPECT_EQ(unfinishedRepair(*m_root).value_or(UnfinishedRepair {}).stamp, journal.stamp);

        const UndoOutcome undone = DriveUndo(*m_root).undo();
        EXPECT_TRUE(undone.complete()) << cut << undone.problems.join('\n').toStdString();
        EXPECT_EQ(snapshot(), before) << "cut after step " << cut;
    }
}

// The loop raises the cut by one until an undo runs through without throwing, which must take at
// least 14 changes. Each round uses its own subfolder.
TEST_F(DriveRepairTest, AnUndoCutOffAtAnyPointIsCompletedByTheNextUndo)
{
    // Every change an undo makes: ten steps taken back, the other folders' times set back, the
    // journal, its folder and the quarantine removed.
    for (int cut = 1;; ++cut) {
        useRoot(m_dir.filePath(QStringLiteral("undo-cut%1").arg(cut)));
        test::infected::make(m_path, m_attributes);
        const auto before = snapshot();
        RepairJournal journal = plan();
        DriveRepair(*m_root).run(journal);
        try {
            DriveUndo(*m_root).undo({}, cut);
        } catch (const RuntimeError& error) {
            // Changes are counted from 1 in the message.
            EXPECT_EQ(error.description(), QStringLiteral("The undo was cut off after change %1").arg(cut));
            const bool journalKept = exists(kQuarantine + "journal.json");
            // While the journal is still on the drive, a second undo can finish the job; without
            // it only tidyLeftovers can run, and the root's time is left out of the comparison.
            if (journalKept) {
                const UndoOutcome undone = DriveUndo(*m_root).undo();
                EXPECT_TRUE(undone.complete()) << cut << undone.problems.join('\n').toStdString();
                EXPECT_EQ(snapshot(), before) << "undo cut after change " << cut;
            } else {
                // Cut between removing its journal and setting the root's time back: the next undo
                // removes the empty folders left; the root's time is lost with the journal.
                DriveUndo(*m_root).tidyLeftovers();
                auto after = snapshot();
                after.erase(".");
                auto wanted = before;
                wanted.erase(".");
                EXPECT_EQ(after, wanted) << "undo cut after change " << cut;
            }
            continue;
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_GE(cut, 14);
        break;
    }
}

// A label-and-icon autorun.inf is left alone by default. Asked for everything, it takes two steps,
// like the infected autorun.inf: attributes cleared, then moved into the quarantine.
TEST_F(DriveRepairTest, KeepsALabelOnlyAutorunUnlessAskedForEverything)
{
    test::infected::makeLabelOnly(m_path, m_attributes);
    EXPECT_TRUE(plan().steps.empty());
    RepairJournal all = plan(true);
    ASSERT_EQ(all.steps.size(), 2u);
    DriveRepair(*m_root).run(all);
    EXPECT_FALSE(exists("autorun.inf"));
    EXPECT_TRUE(exists(kQuarantine + "autorun.inf.quarantined"));
}

TEST_F(DriveRepairTest, MovesABlankFoldersContentBackWhereNoNameCollides)
{
    const QString blank = QString(QChar(0x00A0));
    put(at(blank + "/Photos/a.jpg"), "jpg");
    put(at(blank + "/Notes.txt"), "wrapped notes");
    put(at("NOTES.TXT"), "another file of that name");
    m_attributes.set(at(blank), 6);
    m_attributes.set(at(blank + "/Photos"), 6);
    const auto before = snapshot();

    RepairJournal journal = plan();
    ASSERT_EQ(journal.leftAlone.size(), 1);
    EXPECT_EQ(journal.leftAlone[0],
              QStringLiteral("\\u00a0\\Notes.txt stays where it is: the root already holds an item named Notes.txt"));
    DriveRepair(*m_root).run(journal);
    EXPECT_EQ(attributes("Photos"), 16);
    EXPECT_TRUE(exists("Photos/a.jpg"));
    EXPECT_TRUE(exists(blank + "/Notes.txt"));
    EXPECT_EQ(attributes(blank), 16); // it keeps an item, so it stays, visible

    EXPECT_TRUE(DriveUndo(*m_root).undo().complete());
    EXPECT_EQ(snapshot(), before);

    // Without the collision the emptied folder goes into the quarantine.
    QFile::remove(at("NOTES.TXT"));
    RepairJournal second = plan();
    EXPECT_TRUE(second.leftAlone.isEmpty());
    DriveRepair(*m_root).run(second);
    EXPECT_FALSE(exists(blank));
    EXPECT_TRUE(exists("Notes.txt"));
    EXPECT_TRUE(exists(kQuarantine + blank + ".quarantined"));
}

TEST_F(DriveRepairTest, UndoEmptiesTheRootOfTheBlankFoldersItemsBeforeTheQuarantinedComeBack)
{
    // On FAT a name moved back takes the first free entries of its folder: the user's items that
    // repair moved into the root must leave it before the shortcuts and autorun.inf return, or
    // those land in other places of the directory.
    test::infected::make(m_path, m_attributes);
    const QString blank = QString(QChar(0x00A0));
    put(at(blank + "/Thesis.txt"), "chapter one");
    put(at(blank + "/Music/song.mp3"), "song");
    m_attributes.set(at(blank), 6);
    const RepairJournal journal = plan();
    // A move goes into the quarantine when the first component of its destination is the
    // quarantine folder.
    const auto intoQuarantine = [](const RepairStep& step) { return step.to.front() == QByteArray(kQuarantineFolder); };
    int blankMoves = 0, quarantineMoves = 0;
    // DriveUndo::order gives the step indices in the order the undo takes them back; every move of
    // a blank-folder item must come before the first quarantined item returns.
    for (const std::size_t i : DriveUndo::order(journal)) {
        const RepairStep& step = journal.steps[i];
        if (step.kind != RepairStep::Kind::Move)
            continue;
        if (step.path == EntryPath {blank.toUtf8()})
            continue; // the emptied folder itself comes back first, for its items to go into
        if (intoQuarantine(step))
            ++quarantineMoves;
        else {
            EXPECT_EQ(quarantineMoves, 0) << "a quarantined item comes back before " << step.to.join('/').toStdString();
            ++blankMoves;
        }
    }
    // The two moves back are Thesis.txt and the Music folder; the song inside travels with its
    // folder.
    EXPECT_EQ(blankMoves, 2);
    EXPECT_GT(quarantineMoves, 0);
}

// The lock is the drive's root itself (an exclusive lock of it on Linux, on Windows the root opened
// for adding files without sharing that), so it holds between processes as between these roots.
TEST_F(DriveRepairTest, ASecondRepairOrUndoIsRefusedWhileOneHoldsTheDrive)
{
    test::infected::make(m_path, m_attributes);
    const auto before = snapshot();
    RepairJournal journal = plan();
    const auto other = VolumeRoot::open(m_path, QStringLiteral("E:\\"), m_attributes);
    const QString busy
        = QStringLiteral("Drive E:\\ is being repaired or undone already; nothing was changed. Try again when that has "
                         "finished");
    // Returns the description of the RuntimeError the work throws, or an empty string when it
    // succeeds.
    const auto failureOf = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const RuntimeError& error) {
            return error.description();
        }
        return QString();
    };
    {
        // The lock lasts for this block only; while it holds, the run is refused before it changes
        // anything, as the snapshot shows.
        const DriveLock lock(*other);
        EXPECT_EQ(failureOf([&] { DriveRepair(*m_root).run(journal); }), busy);
        EXPECT_EQ(snapshot(), before);
    }
    DriveRepair(*m_root).run(journal);
    EXPECT_FALSE(exists("autorun.inf"));
    {
        const DriveLock lock(*other);
        EXPECT_EQ(failureOf([&] { DriveUndo(*m_root).undo(); }), busy);
    }
    EXPECT_TRUE(DriveUndo(*m_root).undo().complete());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DriveRepairTest, RefusesToStartWhileAnEarlierRepairIsUnfinished)
{
    test::infected::make(m_path, m_attributes);
    RepairJournal journal = plan();
    // Cut at its first step, this repair stays unfinished on the drive.
    EXPECT_THROW(DriveRepair(*m_root).run(journal, 0), RuntimeError);
    RepairJournal again = plan();
    // The second plan gets another stamp even though the clock is the same.
    EXPECT_NE(again.stamp, journal.stamp);
    try {
        DriveRepair(*m_root).run(again);
        FAIL() << "a second repair ran";
    } catch (const RuntimeError& error) {
        // The refusal names the unfinished repair's stamp and tells the user to undo it first.
        EXPECT_EQ(
            error.description(),
            QStringLiteral("The repair 20261213-021955 of drive E:\\ did not finish; undo it first (vantrel undo)"));
    }
}

TEST_F(DriveRepairTest, AFailingStepIsReportedAndUndoneLater)
{
    test::infected::make(m_path, m_attributes);
    const auto before = snapshot();
    RepairJournal journal = plan();
    // With refuse set, FakeEntryAttributes rejects attribute changes, so the first step, on
    // autorun.inf, fails.
    m_attributes.refuse = true;
    try {
        DriveRepair(*m_root).run(journal);
        FAIL() << "the refused attribute change went unnoticed";
    } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Cannot set the attributes of E:\\autorun.inf: ")))
            << error.description().toStdString();
    }
    // Attribute changes work again before the undo, which must then complete and restore the
    // snapshot.
    m_attributes.refuse = false;
    EXPECT_TRUE(DriveUndo(*m_root).undo().complete());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DriveRepairTest, ADamagedOrHostileJournalIsRefusedWithAClearMessage)
{
    struct Case {
        QByteArray text;
        QString message;
    };
    const QString journalPath = QStringLiteral("E:\\/VANTREL.QUARANTINE\\1\\journal.json").replace("\\/", "\\");
    // Steps are numbered from 1 in the message. A path component of ".." or one that holds a slash
    // makes the step damaged even when the JSON itself parses.
    const std::vector<Case> cases {
        {"{ not json", QStringLiteral("The repair journal %1 is damaged: ").arg(journalPath)},
        {R"({"format":"vantrel-repair-journal/2","stamp":"1","steps":[{"action":"move","path":[".."],"to":["x"],"state":"done"}]})"
         "\n",
         QStringLiteral("The repair journal %1 is damaged: step 1 of the journal is damaged").arg(journalPath)},
        {R"({"format":"vantrel-repair-journal/2","stamp":"1","steps":[{"action":"move","path":["a/b"],"to":["x"],"state":"done"}]})"
         "\n",
         QStringLiteral("The repair journal %1 is damaged: step 1 of the journal is damaged").arg(journalPath)},
    };
    for (const Case& c : cases) {
        put(at("VANTREL.QUARANTINE/1/journal.json"), c.text);
        try {
            DriveUndo(*m_root).undo();
            FAIL() << c.text.toStdString();
        } catch (const RuntimeError& error) {
            // Only the start is compared, because the JSON parser's own text follows the first
            // message.
            EXPECT_TRUE(error.description().startsWith(c.message)) << error.description().toStdString();
        }
    }
}

TEST_F(DriveRepairTest, JournalPathsKeepNamesThatAreNoUtf8)
{
    // The explicit length keeps the raw bytes A0 FF, which are not UTF-8, in the name; the
    // journal's JSON form must bring them back unchanged.
    const EntryPath path {QByteArray("RECYCLER"), QByteArray("\xA0\xFF name", 7)};
    EXPECT_EQ(pathFromJson(pathToJson(path)), path);
}

} // namespace
} // namespace vt::repair
