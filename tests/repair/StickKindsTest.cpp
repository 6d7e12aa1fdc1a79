#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"
#include "repair/InspectionText.h"
#include "repair/ShortcutWriter.h"
#include "repair/VolumeRoot.h"

#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// Sticks as people carry them: cards out of cameras, boot sticks, installer sticks and sticks that
// went through a Mac, which a careful cleaner leaves exactly as they are; and sticks on which a
// worm hid the user's items with hidden alone or deep inside folders, which repair brings back.
namespace vt::repair {
namespace {

using namespace test::infected; // put, R, H, S, A
constexpr int D = 16;
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 0, 0), Qt::UTC);

// One entry of a stick: a folder when the path ends in "/", otherwise a file with these bytes.
struct Item {
    QString path;
    QByteArray bytes;
    int attributes = A;
};

QByteArray shortcutTo(const QString& program, const QString& arguments = {})
{
    ShortcutFields fields;
    fields.localPath = program;
    fields.arguments = arguments;
    return writeShortcut(fields);
}

const QByteArray kJpeg = QByteArrayLiteral("\xFF\xD8\xFF\xE1\x00\x10") + "Exif" + QByteArray(8, '\0');
const QByteArray kOle = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(24, '\0');
const QByteArray kProgramBytes = QByteArrayLiteral("MZ\x90\x00\x03\x00") + "This program cannot be run in DOS mode";

// A camera's card as Windows XP leaves it after the pictures were looked at: Explorer's picture
// cache, hidden and system, in each folder of pictures, and the camera's print order.
const std::vector<Item> kCameraCard {
    {"DCIM/", {}, D},
    {"DCIM/100CANON/", {}, D},
    {"DCIM/100CANON/IMG_0001.JPG", kJpeg},
    {"DCIM/100CANON/IMG_0002.JPG", kJpeg},
    {"DCIM/100CANON/Thumbs.db", kOle, A | H | S},
    {"MISC/", {}, D},
    {"MISC/AUTPRINT.MRK", "[HDR]\r\nGEN REV = 01.00\r\n"},
    {"System Volume Information/", {}, D | H | S},
    {"System Volume Information/IndexerVolumeGuid", "{9F0A5C1E}", A | H | S},
};

// A live-Linux stick made with SYSLINUX: its loader and core module read-only, hidden and system.
const std::vector<Item> kSyslinuxStick {
    {"ldlinux.sys", QByteArrayLiteral("\xEB\x58\x90SYSLINUX") + QByteArray(32, '\0'), A | R | H | S},
    {"ldlinux.c32",
     QByteArrayLiteral("\x7F"
                       "ELF\x01\x01\x01")
         + QByteArray(32, '\0'),
     A | R | H | S},
    {"syslinux.cfg", "DEFAULT live\r\nLABEL live\r\n  KERNEL vmlinuz\r\n  APPEND initrd=initrd.gz\r\n"},
    {"vmlinuz", QByteArrayLiteral("\xEB\x00HdrS") + QByteArray(16, '\0')},
    {"initrd.gz", QByteArrayLiteral("\x1F\x8B\x08\x00")},
    {"menu.c32",
     QByteArrayLiteral("\x7F"
                       "ELF")},
};

// The files of a DOS boot disk copied to a stick: the start-up files read-only, hidden and system
// (Windows 98's IO.SYS is itself a program starting with "MZ"), the shell and the start-up scripts
// visible.
const std::vector<Item> kDosBootStick {
    {"IO.SYS", kProgramBytes, A | R | H | S},
    {"MSDOS.SYS", "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nBootGUI=0\r\n", A | R | H | S},
    {"COMMAND.COM", kProgramBytes},
    {"AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $P$G\r\n"},
    {"CONFIG.SYS", "DEVICE=HIMEM.SYS\r\n"},
};

// A Windows installer stick: autorun.inf starts the visible setup for each architecture, the boot
// manager and its second stage are hidden and system as on a system partition, and the user's own
// shortcut to a program of the computer sits beside it.
const std::vector<Item> kInstallerStick {
    {"autorun.inf",
     "[AutoRun.Amd64]\r\nopen=setup.exe\r\nicon=setup.exe,0\r\n\r\n[AutoRun]\r\n"
     "open=sources\\SetupError.exe x64\r\nicon=sources\\SetupError.exe,0\r\n"},
    {"setup.exe", kProgramBytes},
    {"sources/", {}, D},
    {"sources/SetupError.exe", kProgramBytes},
    {"sources/install.wim", "MSWIM\0\0\0"},
    {"bootmgr", kProgramBytes, A | R | H | S},
    {"BOOTNXT", {}, A | H | S},
    {"bootmgr.efi", kProgramBytes},
    {"efi/", {}, D},
    {"efi/boot/", {}, D},
    {"efi/boot/bootx64.efi", kProgramBytes},
    {"Notepad.lnk", shortcutTo("C:\\Windows\\System32\\notepad.exe", "C:\\notes.txt")},
};

// A stick used on a Mac: the Trash, the events log and the Spotlight index, the folders' window
// settings and the AppleDouble twin of each file, all hidden as macOS marks dot names on FAT; the
// volume's icon is hidden by its dot name alone.
const std::vector<Item> kMacStick {
    {".Trashes/", {}, D | H},
    {".Trashes/501/", {}, D | H},
    {".fseventsd/", {}, D | H},
    {".fseventsd/fseventsd-uuid", "5C3D1F0A", A | H},
    {".Spotlight-V100/", {}, D | H},
    {".Spotlight-V100/VolumeConfiguration.plist", "<?xml version=\"1.0\"?>", A | H},
    {".DS_Store", QByteArrayLiteral("\0\0\0\1Bud1"), A | H},
    {".VolumeIcon.icns", "icns", A | H},
    {"Budget.xlsx", QByteArrayLiteral("PK\x03\x04")},
    {"._Budget.xlsx", QByteArrayLiteral("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X"), A | H},
    {"Trip/", {}, D},
    {"Trip/.DS_Store", QByteArrayLiteral("\0\0\0\1Bud1"), A | H},
    {"Trip/beach.jpg", kJpeg},
    {"Trip/._beach.jpg", QByteArrayLiteral("\x00\x05\x16\x07"), A | H},
};

class StickKindsTest : public ::testing::Test {
protected:
    void make(const std::vector<Item>& items, const QString& folder = QStringLiteral("stick"))
    {
        m_stick = QDir(m_base.filePath(folder));
        QDir().mkpath(m_stick.path());
        for (const Item& item : items) {
            const QString path = m_stick.filePath(item.path);
            if (item.path.endsWith(QLatin1Char('/')))
                QDir().mkpath(path);
            else
                put(path, item.bytes);
        }
        for (const Item& item : items)
            m_attributes.set(m_stick.filePath(item.path), item.attributes);
        m_root = VolumeRoot::open(m_stick.path(), QStringLiteral("E:\\"), m_attributes);
    }
    InspectionReport inspect() { return DriveInspector(*m_root).inspect(); }
    RepairJournal plan(bool all = false) { return DriveRepair(*m_root).plan(inspect(), all, kNow); }
    int attributes(const QString& path) const { return m_attributes.get(m_stick.filePath(path)); }

    // Every entry with its attributes and bytes.
    std::map<QString, QString> snapshot() const
    {
        std::map<QString, QString> entries;
        QDirIterator it(m_stick.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString line = QString::number(m_attributes.get(path));
            QFile file(path);
            if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
                line += QLatin1Char(' ') + QString::fromLatin1(file.readAll().toHex());
            entries[QDir(m_stick.path()).relativeFilePath(path)] = line;
        }
        return entries;
    }

    QTemporaryDir m_base;
    QDir m_stick;
    test::FakeEntryAttributes m_attributes;
    std::unique_ptr<VolumeRoot> m_root;
};

TEST_F(StickKindsTest, CleanSticksAreLeftExactlyAsTheyAre)
{
    struct Case {
        const char* name;
        const std::vector<Item>* items;
    };
    for (const Case& c : {Case {"camera card", &kCameraCard}, Case {"syslinux boot stick", &kSyslinuxStick},
                          Case {"DOS boot files", &kDosBootStick}, Case {"Windows installer", &kInstallerStick},
                          Case {"used on a Mac", &kMacStick}}) {
        SCOPED_TRACE(c.name);
        make(*c.items, QString::fromLatin1(c.name));
        m_attributes.writes = 0;
        const auto before = snapshot();
        const InspectionReport report = inspect();
        EXPECT_FALSE(report.hasProblems());
        for (const Finding& f : report.findings)
            EXPECT_EQ(f.verdict, Verdict::Harmless) << f.shown.toStdString() << ": " << f.reason.toStdString();
        EXPECT_TRUE(plan().steps.empty());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(m_attributes.writes, 0);
    }
}

TEST_F(StickKindsTest, SystemEntriesAreReportedWithTheirOwnersReason)
{
    make(kCameraCard);
    for (const Item& item : kSyslinuxStick)
        put(m_stick.filePath(item.path), item.bytes);
    put(m_stick.filePath("._notes.txt"), "\x00\x05\x16\x07");
    // An external disk once a Windows system's: its paging file, hidden and system, whose name
    // Windows would otherwise run.
    put(m_stick.filePath("pagefile.sys"), QByteArray(64, '\0'));
    m_attributes.set(m_stick.filePath("pagefile.sys"), A | H | S);
    m_root = VolumeRoot::open(m_stick.path(), QStringLiteral("E:\\"), m_attributes);
    std::map<QString, QString> reasons;
    for (const Finding& f : inspect().findings)
        reasons[f.shown] = f.reason;
    const std::map<QString, QString> expected {
        {"System Volume Information", "Windows' own entry; keeps its attributes"},
        {"ldlinux.sys", "a boot loader's own file; keeps its attributes"},
        {"ldlinux.c32", "a boot loader's own file; keeps its attributes"},
        {"._notes.txt", "macOS's own entry; keeps its attributes"},
        {"pagefile.sys", "Windows' own entry; keeps its attributes"},
    };
    EXPECT_EQ(reasons, expected);
}

TEST_F(StickKindsTest, AVolumeThatHidesItsAttributesSaysSo)
{
    m_attributes.unseen = true;
    make(kCameraCard);
    const InspectionReport report = inspect();
    EXPECT_FALSE(report.hasProblems());
    const auto note = std::find_if(report.findings.begin(), report.findings.end(),
                                   [](const Finding& f) { return f.kind == FindingKind::Unreadable; });
    ASSERT_NE(note, report.findings.end());
    EXPECT_EQ(note->reason,
              QStringLiteral("cannot see attributes on this volume: hidden items look like visible ones"));
    EXPECT_TRUE(plan().steps.empty());
}

// A worm that hid the user's items with hidden alone, or deep inside folders, or inside a blank
// named folder and deeper in it; beside them the payloads it left hidden, which are not the user's
// and go into the quarantine.
const std::vector<Item> kHiddenDeep {
    {"Documents/", {}, D | H},
    {"Documents/letter.docx", QByteArrayLiteral("PK\x03\x04"), A | H},
    {"Documents/Reports/", {}, D | H | S},
    {"Documents/Reports/2025/", {}, D | S},
    {"Documents/Reports/2025/q1.xlsx", QByteArrayLiteral("PK\x03\x04"), A | H | S},
    {"Documents/Reports/2025/Thumbs.db", kOle, A | H | S},
    {"Documents/svchost.exe", kProgramBytes, A | H | S},
    {"Documents/report.doc", "#@~^AQAAAA==W=^#~@", A | H | S},
    {"Documents.lnk", shortcutTo("C:\\Windows\\System32\\cmd.exe", "/c start explorer Documents")},
    {"Photos/", {}, D},
    {"Photos/2019/", {}, D | H},
    {"Photos/2019/sea.jpg", kJpeg, A | H},
    {"Photos/desktop.ini", "[.ShellClassInfo]\r\n", A | H | S},
    {"\u00A0/", {}, D | H | S},
    {"\u00A0/Work/", {}, D | H | S},
    {"\u00A0/Work/plan.txt", "plan", A | H},
    {"\u00A0/Work/Old/", {}, D | H},
    {"\u00A0/Work/Old/draft.txt", "draft", A | S},
};

TEST_F(StickKindsTest, TheUsersHiddenItemsAreFoundAtAnyDepthAndMadeVisible)
{
    make(kHiddenDeep);
    std::map<QString, QString> hidden;
    for (const Finding& f : inspect().findings)
        if (f.kind == FindingKind::HiddenEntry)
            hidden[f.shown] = QStringLiteral("%1 %2: %3").arg(verdictName(f.verdict), actionName(f.action), f.reason);
    const std::map<QString, QString> expected {
        {"Documents",
         "suspicious unhide: hidden, as the shortcut virus hides the user's items; "
         "a planted shortcut stands in for it"},
        {"Documents\\letter.docx", "suspicious unhide: hidden, as the shortcut virus hides the user's items"},
        {"Documents\\Reports", "suspicious unhide: hidden and system, as the shortcut virus hides the user's items"},
        {"Documents\\Reports\\2025", "suspicious unhide: system, as the shortcut virus hides the user's items"},
        {"Documents\\Reports\\2025\\q1.xlsx",
         "suspicious unhide: hidden and system, as the shortcut virus hides the user's items"},
        {"Photos\\2019", "suspicious unhide: hidden, as the shortcut virus hides the user's items"},
        {"Photos\\2019\\sea.jpg", "suspicious unhide: hidden, as the shortcut virus hides the user's items"},
        {"\\u00a0\\Work", "suspicious unhide: hidden and system inside a blank-named folder"},
        {"\\u00a0\\Work\\plan.txt", "suspicious unhide: hidden, as the shortcut virus hides the user's items"},
        {"\\u00a0\\Work\\Old", "suspicious unhide: hidden, as the shortcut virus hides the user's items"},
        {"\\u00a0\\Work\\Old\\draft.txt", "suspicious unhide: system, as the shortcut virus hides the user's items"},
    };
    EXPECT_EQ(hidden, expected);
    std::map<QString, QString> payloads;
    for (const Finding& f : inspect().findings)
        if (f.kind == FindingKind::Program)
            payloads[f.shown] = QStringLiteral("%1 %2").arg(verdictName(f.verdict), actionName(f.action));
    const std::map<QString, QString> expectedPayloads {{"Documents\\svchost.exe", "malicious quarantine"},
                                                       {"Documents\\report.doc", "malicious quarantine"}};
    EXPECT_EQ(payloads, expectedPayloads);

    const auto before = snapshot();
    RepairJournal journal = plan();
    DriveRepair(*m_root).run(journal);
    for (const char* visible : {"Documents", "Documents/letter.docx", "Documents/Reports", "Documents/Reports/2025",
                                "Documents/Reports/2025/q1.xlsx", "Photos/2019", "Photos/2019/sea.jpg", "Work",
                                "Work/plan.txt", "Work/Old", "Work/Old/draft.txt"})
        EXPECT_EQ(attributes(visible) & (H | S), 0) << visible;
    // Windows' own entries keep their attributes; the payloads nothing names are in the quarantine.
    for (const char* kept : {"Documents/Reports/2025/Thumbs.db", "Photos/desktop.ini"})
        EXPECT_EQ(attributes(kept) & (H | S), H | S) << kept;
    for (const char* payload : {"Documents/svchost.exe", "Documents/report.doc"})
        EXPECT_FALSE(QFileInfo::exists(m_stick.filePath(QString::fromLatin1(payload)))) << payload;

    const UndoOutcome undone = DriveUndo(*m_root).undo();
    EXPECT_TRUE(undone.complete()) << undone.problems.join('\n').toStdString();
    EXPECT_EQ(snapshot(), before);
}

} // namespace
} // namespace vt::repair
