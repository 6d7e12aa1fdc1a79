/*
 * Checks how drive letters become folders and drive types: splitting and reading drive paths,
 * parsing the VANTREL_DRIVES entries, the fixed table built from them, the native table that
 * rereads the variable, and the letters given to mounted volumes read from mountinfo. Type numbers
 * follow GetDriveTypeA, so 1 answers "no such root", 2 removable, 3 fixed, 4 network, 5 CD and 6
 * RAM disk. The letter tests feed text to parseMountInfo and pass the result, with probes and the
 * letters last shown, to lettersForMounts. Kept letters round-trip through formatKeptLetters and
 * parseKeptLetters, and updateKeptLetters shares them between runs through a file.
 */
#include "platform/drives/DriveTable.h"
#include "platform/drives/DriveOverride.h"
#include "platform/drives/DrivePath.h"
#include "platform/drives/linux/KeptLetters.h"
#include "platform/drives/linux/MountTable.h"
#include "platform/services/DriveType.h"
#include "platform/services/Services.h"
#include "support/ScopedDrives.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace vt {
namespace {

// A drive path is an ASCII letter, a colon and either nothing or at least one separator; the
// letter comes back upper-case and every leading separator is dropped from the rest, so "Z:\\\\"
// gives Z with an empty rest.
TEST(DrivePath, SplitsLetterAndRestOnlyForDrivePaths)
{
    // letter and rest are only compared when drive is true; the zeros and empty strings of the
    // other cases are never read.
    struct Case {
        const char* path;
        bool drive;
        char16_t letter;
        const char* rest;
    };
    const Case cases[] = {
        {"E:\\autorun.inf", true, u'E', "autorun.inf"},
        {"e:/Themes/x.vqs", true, u'E', "Themes/x.vqs"},
        {"E:", true, u'E', ""},
        {"Z:\\\\", true, u'Z', ""},
        {"E:autorun.inf", false, 0, ""}, // relative to a drive's current folder: not supported
        {"/tmp/a:b", false, 0, ""},
        {"1:\\", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        const auto split = splitDrivePath(QString::fromUtf8(c.path));
        // ASSERT ends the test on a mismatch, so split is only dereferenced below when it really
        // holds a value.
        ASSERT_EQ(split.has_value(), c.drive) << c.path;
        if (c.drive) {
            EXPECT_EQ(split->letter, QChar(c.letter)) << c.path;
            EXPECT_EQ(split->rest, QString::fromUtf8(c.rest)) << c.path;
        }
    }
}

// A root may be a bare letter, a letter and colon, or a letter, colon and one separator of either
// kind, in either case; more text, a second separator, a non-ASCII letter, a digit or other
// punctuation gives no letter.
TEST(DrivePath, ReadsTheRootsACommandLineMayName)
{
    const std::map<QString, QChar> accepted {
        {QStringLiteral("E:\\"), u'E'}, {QStringLiteral("e:\\"), u'E'}, {QStringLiteral("E:"), u'E'},
        {QStringLiteral("e"), u'E'},    {QStringLiteral("E:/"), u'E'},
    };
    for (const auto& [root, letter] : accepted)
        EXPECT_EQ(driveLetterOfRoot(root), std::optional<QChar>(letter)) << root.toStdString();
    for (const char* rejected : {"", "EE", "E:\\x", "E:\\\\", "é", "5", "E;"})
        EXPECT_FALSE(driveLetterOfRoot(QString::fromUtf8(rejected))) << rejected;
}

// Entries split on ';' and empty ones are skipped silently; each is LETTER=folder[:type] with the
// type taken after the last colon, so "/odd:name:5" keeps its inner colon, and an entry with no
// type counts as fixed (3).
TEST(DriveOverride, ReadsLettersFoldersAndTypes)
{
    QStringList problems;
    const auto entries
        = parseDriveOverrides(QStringLiteral("E=/media/stick:2; f=/srv/share:4;G=/odd:name:5;H=/plain;;"), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<std::tuple<QChar, QString, int>> expected {
        {u'E', QStringLiteral("/media/stick"), 2},
        {u'F', QStringLiteral("/srv/share"), 4},
        {u'G', QStringLiteral("/odd:name"), 5},
        {u'H', QStringLiteral("/plain"), 3},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].letter, std::get<0>(expected[i]));
        EXPECT_EQ(entries[i].folder, std::get<1>(expected[i]));
        EXPECT_EQ(entries[i].type, std::get<2>(expected[i]));
    }
}

// The problems list is filled in input order, one per rejected entry: "=", "EE", type 9, "two", no
// folder in "H=:3" and "A=", and the comma-joined pair. "I=/unused:1" and the first J are dropped
// without a problem, which is why there are 7 problems but only two entries.
TEST(DriveOverride, LeavesOutBadEntriesAndSaysWhy)
{
    QStringList problems;
    const auto entries = parseDriveOverrides(
        QStringLiteral("E=/ok:2;=/x:2;EE=/x;F=/x:9;G=/x:two;H=:3;I=/unused:1;J=/a;J=/b:6;K=/k:2,L=/l:2;A="), &problems);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].letter, QChar(u'E'));
    EXPECT_EQ(entries[1].letter, QChar(u'J')); // given twice: the last entry counts
    EXPECT_EQ(entries[1].folder, QStringLiteral("/b"));
    EXPECT_EQ(entries[1].type, 6);
    // "=", "EE", type 9, type "two", no folder twice, two entries joined by ','
    ASSERT_EQ(problems.size(), 7);
    // The comma is not a separator, so the whole "K=...,L=..." text stays one entry and is quoted
    // whole in its problem.
    EXPECT_TRUE(problems[5].contains(QStringLiteral("K=/k:2,L=/l:2"))) << problems[5].toStdString();
    EXPECT_TRUE(problems[6].contains(QStringLiteral("'A='"))) << problems[6].toStdString();
}

// driveType answers only for a used letter's root written as "X:\\" or "X:", in either case, and
// returns the stored type even when it is 0 as for N; a bare letter, a longer path, an empty
// string, an unused letter or "?" all answer 1.
TEST(FixedDriveTable, AnswersTypesOnlyForRootsOfLettersInUse)
{
    const auto table = makeFixedDriveTable(
        {{u'C', QStringLiteral("/"), 3}, {u'E', QStringLiteral("/media/e"), 2}, {u'N', QStringLiteral("/srv/n"), 0}});
    const std::map<QString, int> expected {
        {QStringLiteral("C:\\"), 3}, {QStringLiteral("E:\\"), 2},  {QStringLiteral("e:\\"), 2},
        {QStringLiteral("E:"), 2},   {QStringLiteral("N:\\"), 0},  {QStringLiteral("D:\\"), 1},
        {QStringLiteral("E"), 1},    {QStringLiteral("E:\\x"), 1}, {QString(), 1},
        {QStringLiteral("?:\\"), 1},
    };
    for (const auto& [root, type] : expected)
        EXPECT_EQ(table->driveType(root), type) << root.toStdString();
    // folderOf ignores the letter's case and gives an empty string for a letter not in the table.
    EXPECT_EQ(table->folderOf(u'e'), QStringLiteral("/media/e"));
    EXPECT_EQ(table->folderOf(u'D'), QString());
}

// ScopedDrives sets VANTREL_DRIVES for its block; the native table rereads the variable at each
// call, so the qputenv in the middle of the first block takes effect at the next GetDriveTypeA,
// where F, no longer listed, answers 1.
TEST(NativeDriveTable, FollowsVantrelDrivesWhileItIsSetAndChanges)
{
    QTemporaryDir one;
    QTemporaryDir two;
    {
        test::ScopedDrives drives(QStringLiteral("E=%1:2;F=%2:4").arg(one.path(), two.path()));
        EXPECT_EQ(GetDriveTypeA(QStringLiteral("E:\\")), 2);
        EXPECT_EQ(GetDriveTypeA(QStringLiteral("F:\\")), 4);
        EXPECT_EQ(GetDriveTypeA(QStringLiteral("C:\\")), 1); // the variable replaces the whole table
        EXPECT_EQ(services().drives().folderOf(u'E'), one.path());
        qputenv("VANTREL_DRIVES", QStringLiteral("E=%1:5").arg(two.path()).toUtf8());
        EXPECT_EQ(GetDriveTypeA(QStringLiteral("E:\\")), 5);
        EXPECT_EQ(GetDriveTypeA(QStringLiteral("F:\\")), 1);
    }
    {
        // Without the variable the mounted volumes count, and "/" is always C:.
        test::ScopedDrives drives {QString()}; // set but empty counts as not set
        // With the variable empty the table comes from the mounted volumes, where "/" holds C:, so
        // C: has a real type rather than 1.
        EXPECT_EQ(services().drives().folderOf(u'C'), QStringLiteral("/"));
        EXPECT_NE(GetDriveTypeA(QStringLiteral("C:\\")), 1);
    }
}

// A machine with the usual pseudo file systems, a container's bind mounts and volumes of every
// kind. Mount points are in mountinfo's escaped form.
const char* const kMountInfo = "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                               "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
                               "23 27 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
                               "25 23 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
                               "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                               "31 22 0:28 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                               "40 27 0:40 / /run rw shared:5 - tmpfs tmpfs rw\n"
                               "41 27 8:3 / /home rw shared:6 - ext4 /dev/sda3 rw\n"
                               "42 27 8:17 / /media/user/MY\\040STICK rw shared:7 master:1 - vfat /dev/sdb1 rw\n"
                               "43 27 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
                               "44 27 8:5 / /mnt/e rw - ext4 /dev/sda5 rw\n"
                               "45 27 0:50 / /mnt/c rw - 9p drvfs rw\n"
                               "46 27 0:51 / /mnt/ram rw - tmpfs tmpfs rw\n"
                               "47 27 0:52 / /srv/nfs rw - nfs4 server:/export rw\n"
                               "48 27 8:1 /var/lib/docker/containers/x/hosts /etc/hosts rw - ext4 /dev/sda1 rw\n"
                               "49 27 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
                               "50 27 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
                               "51 27 8:6 / /data/disk.img rw - ext4 /dev/sda6 rw\n"
                               "52 27 0:60 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
                               "53 27 0:61 / /srv/nfs rw - cifs //server/share rw\n"
                               "broken line\n";

// The probes stand in for checks on the real disk: /data/disk.img counts as no folder and only
// /dev/sdb1 counts as removable. The pseudo file systems, /run, the /etc/hosts bind of a
// subfolder, /boot/efi, the squashfs snap, the overlay, disk.img and the broken line get no
// letter, and the "\\040" of the stick's mount point is read back as a space.
TEST(MountTable, GivesLettersToTheVolumesAUserWouldCallDrives)
{
    MountProbes probes;
    probes.isFolder = [](const QString& mountPoint) { return mountPoint != QLatin1String("/data/disk.img"); };
    probes.isRemovable = [](const QString& source) { return source == QLatin1String("/dev/sdb1"); };
    const auto entries = lettersForMounts(parseMountInfo(kMountInfo), probes);

    // "/" is C:, /mnt/e keeps E:, the others take D:, F:, G:... in mount-point order; /mnt/c
    // cannot have C: and queues with them. /srv/nfs was mounted over by cifs, still a network drive.
    const std::vector<std::tuple<QChar, QString, int>> expected {
        {u'C', QStringLiteral("/"), 3},
        {u'D', QStringLiteral("/home"), 3},
        {u'E', QStringLiteral("/mnt/e"), 3},
        {u'F', QStringLiteral("/media/cd"), 5},
        {u'G', QStringLiteral("/media/user/MY STICK"), 2},
        {u'H', QStringLiteral("/mnt/c"), 3},
        {u'I', QStringLiteral("/mnt/ram"), 6},
        {u'J', QStringLiteral("/srv/nfs"), 4},
    };
    // Comparing by index needs entries sorted by letter, which is how lettersForMounts returns
    // them.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].letter, std::get<0>(expected[i])) << i;
        EXPECT_EQ(entries[i].folder, std::get<1>(expected[i])) << i;
        EXPECT_EQ(entries[i].type, std::get<2>(expected[i])) << i;
    }
}

// Letters as a list showed them before; each case mounts or unmounts and says which letters
// follow. Mount points sort as /mnt/a-..., so a new volume always sorts before the stick.
TEST(MountTable, KeepsEveryLetterOfAVolumeThatStaysMounted)
{
    // The device a kept letter remembers is mountinfo's third field (major:minor), so "8:17" in a
    // shown entry names the stick's line.
    const QByteArray root = "1 0 8:0 / / rw - ext4 /dev/sda rw\n";
    const QByteArray stick = "40 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n";
    const QByteArray backup = "41 1 8:33 / /media/backup rw - ext4 /dev/sdc1 rw\n";
    const QByteArray card = "42 1 8:49 / /media/card rw - vfat /dev/sdd1 rw\n";
    const QByteArray ownE = "43 1 8:65 / /mnt/e rw - ext4 /dev/sde1 rw\n";
    const QByteArray stickElsewhere = "44 1 8:17 / /media/other rw - vfat /dev/sdb1 rw\n";
    struct Case {
        const char* name;
        std::vector<DriveEntry> shown;
        QByteArray mounts;
        std::map<QString, QChar> expected; // mount point -> letter
    };
    // Every shown entry is given DriveFixed; only letter, folder and device matter to the
    // matching, since the results compare letters by folder.
    const auto entry = [](char16_t letter, const char* folder, const char* device) {
        return DriveEntry {QChar(letter), QString::fromLatin1(folder), DriveFixed, QString::fromLatin1(device)};
    };
    // A shown letter carries over only when both device and mount point match, as the last three
    // cases show. While any shown entry holds a letter, that letter is skipped for others: in the
    // fourth case D stays unused even though backup is gone, so card takes F; once D is no longer
    // shown, card takes it.
    const Case cases[] = {
        {"nothing shown: mount-point order",
         {},
         root + stick + backup,
         {{"/", u'C'}, {"/media/backup", u'D'}, {"/media/stick", u'E'}}},
        {"a volume sorting first comes: the stick keeps D",
         {entry(u'D', "/media/stick", "8:17")},
         root + stick + backup,
         {{"/", u'C'}, {"/media/stick", u'D'}, {"/media/backup", u'E'}}},
        {"a volume before it goes: the stick keeps E",
         {entry(u'D', "/media/backup", "8:33"), entry(u'E', "/media/stick", "8:17")},
         root + stick,
         {{"/", u'C'}, {"/media/stick", u'E'}}},
        {"a freed letter is not handed out while it is shown",
         {entry(u'D', "/media/backup", "8:33"), entry(u'E', "/media/stick", "8:17")},
         root + stick + card,
         {{"/", u'C'}, {"/media/stick", u'E'}, {"/media/card", u'F'}}},
        {"and is handed out once it is not",
         {entry(u'E', "/media/stick", "8:17")},
         root + stick + card,
         {{"/", u'C'}, {"/media/card", u'D'}, {"/media/stick", u'E'}}},
        {"a /mnt/<letter> volume yields to a volume that holds its letter",
         {entry(u'E', "/media/stick", "8:17")},
         root + stick + ownE,
         {{"/", u'C'}, {"/mnt/e", u'D'}, {"/media/stick", u'E'}}},
        {"another volume at a shown mount point is a new volume",
         {entry(u'D', "/media/stick", "8:99")},
         root + stick,
         {{"/", u'C'}, {"/media/stick", u'E'}}},
        {"the same device at another mount point is a new volume",
         {entry(u'D', "/media/stick", "8:17")},
         root + stickElsewhere,
         {{"/", u'C'}, {"/media/other", u'E'}}},
        {"nobody but / holds C",
         {entry(u'C', "/media/stick", "8:17")},
         root + stick,
         {{"/", u'C'}, {"/media/stick", u'D'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<QString, QChar> letters;
        // Keyed by folder so each case can list its letters without caring about the order they
        // come in.
        for (const DriveEntry& e : lettersForMounts(parseMountInfo(c.mounts), MountProbes {}, c.shown))
            letters[e.folder] = e.letter;
        EXPECT_EQ(letters, c.expected);
    }
}

// The entries round-trip field by field even with a space, a tab, a newline and '%' in a folder,
// so formatKeptLetters must escape what parseKeptLetters unescapes. The appended lines, a missing
// folder, empty fields, a two-letter or digit letter and a relative folder, are each skipped
// rather than failing the whole read.
TEST(KeptLetters, ReadsBackWhatItWroteAndSkipsWhatItCannotRead)
{
    const std::vector<DriveEntry> entries {
        {u'E', QStringLiteral("/media/user/MY STICK"), DriveFixed, QStringLiteral("8:17")},
        {u'F', QStringLiteral("/mnt/tab\there\nand 100%"), DriveFixed, QStringLiteral("0:52")},
    };
    const QByteArray text = formatKeptLetters(entries) + "G\t8:1\n\t\t\nEE\t8:1\t/x\n1\t8:1\t/x\nH\t8:1\trelative\n";
    const std::vector<DriveEntry> read = parseKeptLetters(text);
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].letter, entries[i].letter);
        EXPECT_EQ(read[i].folder, entries[i].folder);
        EXPECT_EQ(read[i].device, entries[i].device);
    }
}

// updateKeptLetters reads the file, hands its entries to keep, writes back what keep returns and
// returns that list. The Q entry in seen is there so that an empty seen proves keep really got
// nothing.
TEST(KeptLetters, AreSharedByEveryRunThroughTheFile)
{
    QTemporaryDir runtime;
    // The "vantrel" subfolder does not exist in the fresh directory; the second run reading the
    // stick back shows the file was written there anyway.
    const QString path = runtime.filePath(QStringLiteral("vantrel/drive-letters"));
    const DriveEntry stick {u'E', QStringLiteral("/media/stick"), DriveFixed, QStringLiteral("8:17")};
    std::vector<DriveEntry> seen {{u'Q', QStringLiteral("/nothing"), DriveFixed, {}}};
    const auto keep = [&](std::vector<DriveEntry> kept) {
        seen = kept;
        return std::vector<DriveEntry> {stick};
    };
    EXPECT_EQ(updateKeptLetters(path, keep).size(), 1u);
    EXPECT_TRUE(seen.empty()) << "a new file keeps nothing";
    updateKeptLetters(path, keep);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].sameVolume(stick));
    EXPECT_EQ(seen[0].letter, QChar(u'E'));
    // Without a place for the file every run starts afresh.
    updateKeptLetters(QString(), keep);
    EXPECT_TRUE(seen.empty());
}

// Thirty volumes plus "/" ask for more than the 24 letters C to Z: v00 to v22 take D to Z and v23
// to v29 get none.
TEST(MountTable, StopsAtZ)
{
    QByteArray text = "1 0 8:0 / / rw - ext4 /dev/sda rw\n";
    // The two-digit zero padding makes mount-point order match the numbers, so v22 is the last to
    // get a letter; each line also gets its own device.
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("%1 1 8:%1 / /media/v%2 rw - ext4 /dev/sdx%1 rw\n")
                    .arg(i + 2)
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    const auto entries = lettersForMounts(parseMountInfo(text), MountProbes {});
    ASSERT_EQ(entries.size(), 24u); // C, then D to Z
    EXPECT_EQ(entries.front().letter, QChar(u'C'));
    EXPECT_EQ(entries.back().letter, QChar(u'Z'));
    EXPECT_EQ(entries.back().folder, QStringLiteral("/media/v22"));
}

} // namespace
} // namespace vt
