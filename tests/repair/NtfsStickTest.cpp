// Inspect, repair and undo on a real NTFS volume served by ntfs-3g, mounted in the test program's
// own mount namespace: the attributes come from the volume itself, not from a stand-in.
#include "platform/files/EntryAttributes.h"
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"
#include "repair/InspectionText.h"
#include "repair/VolumeRoot.h"

#include "platform/files/linux/NtfsAttributes.h"
#include "support/InfectedDrive.h"
#include "support/MountNamespace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace vt::repair {
namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The NTFS attributes of a path, or -1.
int ntfsOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    const auto attributes = ntfsAttributes(fd);
    ::close(fd);
    return attributes ? static_cast<int>(*attributes) : -1;
}

void setNtfs(const QString& path, int attributes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    ASSERT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(setNtfsAttributes(fd, static_cast<std::uint32_t>(attributes)), 0) << path.toStdString();
    ::close(fd);
}

// An empty 8 MB NTFS volume in an image file of the test's own, mounted with ntfs-3g at `mounted`
// when a test asks; skipped where no private mount namespace, ntfs-3g or /dev/fuse is to be had.
class NtfsStick : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::inPrivateMountNamespace())
            GTEST_SKIP() << "mounting needs a mount namespace of the test's own (run as root)";
        const QString mkntfs = QStandardPaths::findExecutable(QStringLiteral("mkntfs"), {"/usr/sbin", "/sbin"});
        ntfs3g = QStandardPaths::findExecutable(QStringLiteral("ntfs-3g"));
        if (mkntfs.isEmpty() || ntfs3g.isEmpty() || !QFile::exists(QStringLiteral("/dev/fuse")))
            GTEST_SKIP() << "needs ntfs-3g and /dev/fuse";
        image = m_place.filePath(QStringLiteral("stick.img"));
        mounted = m_place.filePath(QStringLiteral("stick"));
        QDir().mkpath(mounted);
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(8 << 20));
        file.close();
        ASSERT_TRUE(run(mkntfs, {"-F", "-Q", "-q", "-L", "STICK", image}));
    }

    QString ntfs3g;
    QString image;
    QString mounted;

private:
    QTemporaryDir m_place;
};

TEST_F(NtfsStick, TheUsersItemsHiddenOnNtfsAreFoundMadeVisibleAndPutBack)
{
    ASSERT_TRUE(run(ntfs3g, {image, mounted}));
    const QDir stick(mounted);

    // A worm that hid the user's folder with hidden alone and a file in it with hidden and system,
    // and left its program hidden beside it; Explorer's picture cache is Windows' own.
    using test::infected::put;
    constexpr int R = 1, H = 2, S = 4, D = 16, A = 32;
    put(stick.filePath("Documents/letter.docx"), QByteArrayLiteral("PK\x03\x04"));
    put(stick.filePath("Documents/svchost.exe"), QByteArrayLiteral("MZ\x90\x00 program"));
    put(stick.filePath("autorun.inf"), QByteArrayLiteral("[autorun]\r\nopen=Documents\\svchost.exe\r\n"));
    put(stick.filePath("Photos/sea.jpg"), QByteArrayLiteral("\xFF\xD8\xFF\xE0"));
    put(stick.filePath("Photos/Thumbs.db"), QByteArrayLiteral("\xD0\xCF\x11\xE0"));
    const std::map<QString, int> planted {
        {"autorun.inf", A | R | H | S},       {"Documents", D | H},
        {"Documents/letter.docx", A | H | S}, {"Documents/svchost.exe", A | H | S},
        {"Photos/Thumbs.db", A | H | S},
    };
    for (const auto& [path, attributes] : planted)
        setNtfs(stick.filePath(path), attributes);

    const auto attributesNow = [&] {
        std::map<QString, int> now;
        for (const auto& [path, attributes] : planted)
            now[path] = ntfsOf(stick.filePath(path));
        return now;
    };
    const auto before = attributesNow();
    ASSERT_EQ(before, planted);

    const auto attributes = makeNativeEntryAttributes();
    const auto root = VolumeRoot::open(mounted, QStringLiteral("E:\\"), *attributes);
    ASSERT_TRUE(root->seesAttributes());
    std::map<QString, QString> found;
    const InspectionReport report = DriveInspector(*root).inspect();
    for (const Finding& f : report.findings)
        found[f.shown] = QStringLiteral("%1 %2 %3").arg(kindName(f.kind), verdictName(f.verdict), actionName(f.action));
    const std::map<QString, QString> expected {
        {"autorun.inf", "autorun malicious quarantine"},
        {"Documents\\svchost.exe", "program malicious quarantine"},
        {"Documents", "hidden-entry suspicious unhide"},
        {"Documents\\letter.docx", "hidden-entry suspicious unhide"},
    };
    EXPECT_EQ(found, expected);

    RepairJournal journal = DriveRepair(*root).plan(report, false, QDateTime::currentDateTimeUtc());
    DriveRepair(*root).run(journal);
    const std::map<QString, int> repaired {
        {"autorun.inf", -1},
        {"Documents", D},
        {"Documents/letter.docx", A},
        {"Documents/svchost.exe", -1},
        {"Photos/Thumbs.db", A | H | S},
    };
    EXPECT_EQ(attributesNow(), repaired);
    // The quarantined items have read-only, hidden and system cleared on NTFS too.
    const QDir quarantine(stick.filePath(QLatin1String(kQuarantineFolder) + QLatin1Char('/') + journal.stamp));
    for (const char* name : {"autorun.inf.quarantined", "svchost.exe.quarantined"})
        EXPECT_EQ(ntfsOf(quarantine.filePath(QLatin1String(name))) & (R | H | S), 0) << name;
    EXPECT_FALSE(DriveInspector(*root).inspect().hasProblems());

    const UndoOutcome undone = DriveUndo(*root).undo();
    EXPECT_TRUE(undone.complete()) << undone.problems.join('\n').toStdString();
    EXPECT_EQ(attributesNow(), before);
    ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
}

TEST_F(NtfsStick, AMountThatHidesHiddenEntriesStillFindsWhatIsNamedAndSaysWhatItCannotSee)
{

    // The shortcut worm's stick, written through a plain mount.
    ASSERT_TRUE(run(ntfs3g, {image, mounted}));
    {
        const QDir stick(mounted);
        using test::infected::put;
        constexpr int R = 1, H = 2, S = 4, D = 16, A = 32;
        put(stick.filePath("RECYCLER/S-1-5-21-1/jwgkvsq.exe"), QByteArrayLiteral("MZ\x90\x00 program"));
        put(stick.filePath("AUTORUN.INF"),
            QByteArrayLiteral("[autorun]\r\nopen=RECYCLER\\S-1-5-21-1\\jwgkvsq.exe\r\n"));
        put(stick.filePath("Photos/sea.jpg"), QByteArrayLiteral("\xFF\xD8\xFF\xE0"));
        put(stick.filePath("readme.txt"), QByteArrayLiteral("visible"));
        for (const auto& [path, attributes] : std::map<QString, int> {{"AUTORUN.INF", A | R | H | S},
                                                                      {"RECYCLER", D | H | S},
                                                                      {"RECYCLER/S-1-5-21-1", D | H | S},
                                                                      {"RECYCLER/S-1-5-21-1/jwgkvsq.exe", A | H | S},
                                                                      {"Photos", D | H | S}})
            setNtfs(stick.filePath(path), attributes);
    }
    ASSERT_EQ(::umount2(QFile::encodeName(mounted).constData(), 0), 0);

    // Mounted as some systems' tables mount NTFS: hidden entries left out of every listing.
    ASSERT_TRUE(run(ntfs3g, {"-o", "hide_hid_files", image, mounted}));
    ASSERT_FALSE(QDir(mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).contains(QStringLiteral("Photos")));
    const auto attributes = makeNativeEntryAttributes();
    const auto root = VolumeRoot::open(mounted, QStringLiteral("E:\\"), *attributes);
    std::map<QString, QString> found;
    const InspectionReport report = DriveInspector(*root).inspect();
    for (const Finding& f : report.findings)
        found[f.shown] = QStringLiteral("%1 %2 %3").arg(kindName(f.kind), verdictName(f.verdict), actionName(f.action));
    // autorun.inf and the program it names are found by their names; the hidden folder nothing
    // names cannot be, and the report says so instead of looking clean.
    const std::map<QString, QString> expected {
        {"AUTORUN.INF", "autorun malicious quarantine"},
        {"RECYCLER\\S-1-5-21-1\\jwgkvsq.exe", "program malicious quarantine"},
        {"\\", "unreadable suspicious none"},
    };
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(report.hasProblems());
    for (const Finding& f : report.findings) {
        if (f.shown == QLatin1String("\\")) {
            EXPECT_TRUE(f.reason.contains(QLatin1String("hide_hid_files"))) << f.reason.toStdString();
        }
    }
    ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);

    // On a plain mount of the same stick nothing is found only by its name, and nothing is noted.
    ASSERT_TRUE(run(ntfs3g, {image, mounted}));
    const auto plain = VolumeRoot::open(mounted, QStringLiteral("E:\\"), *attributes);
    const InspectionReport seen = DriveInspector(*plain).inspect();
    EXPECT_FALSE(plain->foundUnlisted());
    EXPECT_TRUE(std::none_of(seen.findings.begin(), seen.findings.end(),
                             [](const Finding& f) { return f.shown == QLatin1String("\\"); }));
    ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
}

} // namespace
} // namespace vt::repair
