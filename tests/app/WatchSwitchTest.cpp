/*
 * Tests switching the watch on and off, and how it finds removable volumes without udisks2. The
 * watchswitch functions write, read and remove a desktop autostart entry, and quote its Exec line.
 * The `watch` command's --enable and --disable options, and the check box in the main window's
 * drive menu, both go through that entry. MountedVolumes reports sticks from a mount table file
 * that each test rewrites between calls to check(). The fixture points XDG_CONFIG_HOME at a fresh
 * temporary folder for every test and puts the earlier setting back afterwards, so each test
 * starts with no entry.
 */
#include "CommandRun.h"
#include "app/DriveInspectMenu.h"
#include "app/DriveListBox.h"
#include "app/cli/WatchCommand.h"
#include "app/frmindex.h"
#include "platform/controls/ImageControl.h"
#include "app/watch/MountedVolumes.h"
#include "app/watch/WatchAutostart.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// XDG_CONFIG_HOME pointed at a folder of the test's own, so that the user's real autostart
// entries are neither read nor changed.
class WatchSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test writes into a folder
        // that does not exist.
        ASSERT_TRUE(m_config.isValid());
        // Whether the variable is set is kept apart from its value, so TearDown can tell an unset
        // variable from one set to an empty string and restore exactly that.
        m_wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_old = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    void TearDown() override
    {
        if (m_wasSet)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // Built here independently of watchswitch, so the first test can check watchswitch::entryPath
    // against it.
    QString entryPath() const { return m_config.filePath(QStringLiteral("autostart/vantrel-watch.desktop")); }
    QString entryText() const
    {
        QFile file(entryPath());
        // A missing file gives empty text, so the contains checks fail instead of the test
        // stopping.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_config;
    bool m_wasSet = false;
    QByteArray m_old;
};

TEST_F(WatchSwitchTest, EnableWritesTheUsersAutostartEntryAndDisableRemovesIt)
{
    EXPECT_EQ(watchswitch::entryPath(), entryPath());
    EXPECT_FALSE(watchswitch::enabled());
    // With the false flag the Exec line checked below ends at --autostart, with no option after
    // it.
    watchswitch::enable(QStringLiteral("/usr/bin/vantrel"), false);
    EXPECT_TRUE(watchswitch::enabled());
    const QString text = entryText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=/usr/bin/vantrel watch --autostart\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));

    watchswitch::disable();
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(watchswitch::enabled());
    watchswitch::disable(); // nothing to remove is no failure
}

TEST_F(WatchSwitchTest, AnEntryTheDesktopMarkedOffCountsAsOff)
{
    // enabled() must read the entry's keys, not only see that the file exists: each of these two
    // lines alone makes an existing entry count as off.
    for (const QByteArray& line :
         {QByteArrayLiteral("Hidden=true"), QByteArrayLiteral("X-GNOME-Autostart-enabled=false")}) {
        SCOPED_TRACE(line.toStdString());
        // Each pass starts from a newly enabled entry before its line is appended.
        watchswitch::enable(QStringLiteral("/usr/bin/vantrel"), false);
        QFile file(entryPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(line + '\n');
        file.close();
        EXPECT_FALSE(watchswitch::enabled());
    }
}

TEST_F(WatchSwitchTest, ExecLineQuotesWhatTheDesktopEntrySpecAsks)
{
    struct Case {
        QString program;
        bool english, notifyClean;
        QString exec; // as the Exec key holds it, with the entry's own backslash escapes
    };
    const Case cases[] {
        {QStringLiteral("/usr/bin/vantrel"), true, false,
         QStringLiteral("/usr/bin/vantrel watch --autostart --english")},
        {QStringLiteral("/usr/bin/vantrel"), false, true,
         QStringLiteral("/usr/bin/vantrel watch --autostart --notify-clean")},
        {QStringLiteral("/home/ana/Mis programas/vantrel"), false, false,
         QStringLiteral("\"/home/ana/Mis programas/vantrel\" watch --autostart")},
        {QStringLiteral("/opt/a$b`c\"d\\e/vantrel"), false, false,
         QStringLiteral("\"/opt/a\\\\$b\\\\`c\\\\\"d\\\\\\\\e/vantrel\" watch --autostart")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        // watchCommand gives the argument words; entryText builds the whole entry from them, Exec
        // line included.
        const QStringList command = watchswitch::watchCommand(c.program, c.english, c.notifyClean);
        EXPECT_TRUE(
            QString::fromUtf8(watchswitch::entryText(command)).contains(QStringLiteral("\nExec=") + c.exec + '\n'))
            << watchswitch::entryText(command).toStdString();
    }
    // The launcher splits the same line back into the words, as the window starts the watch.
    const QStringList spaced
        = watchswitch::watchCommand(QStringLiteral("/home/ana/Mis programas/vantrel"), true, false);
    // commandLine joins the words with quoting that QProcess::splitCommand undoes, so a path with
    // a space comes back as one word.
    EXPECT_EQ(QProcess::splitCommand(watchswitch::commandLine(spaced)), spaced);
}

TEST_F(WatchSwitchTest, CommandLineTurnsTheWatchOnAndOff)
{
    // runCommand runs runWatch with these arguments and collects its exit status and error text.
    const cli::RunResult on
        = cli::runCommand(&cli::runWatch, {QStringLiteral("--enable"), QStringLiteral("--english")});
    EXPECT_EQ(on.status, cli::kExitOk) << on.err.toStdString();
    EXPECT_TRUE(watchswitch::enabled());
    EXPECT_TRUE(entryText().contains(QStringLiteral(" watch --autostart --english\n")));

    const cli::RunResult off = cli::runCommand(&cli::runWatch, {QStringLiteral("--disable")});
    EXPECT_EQ(off.status, cli::kExitOk) << off.err.toStdString();
    EXPECT_FALSE(QFile::exists(entryPath()));

    // Both switches at once, and a drive letter instead of an option, are usage errors. Neither
    // shows windows, and the check at the end proves neither wrote an entry.
    for (const QStringList& wrong :
         {QStringList {QStringLiteral("--enable"), QStringLiteral("--disable")}, QStringList {QStringLiteral("E:")}}) {
        const cli::RunResult result = cli::runCommand(&cli::runWatch, wrong);
        EXPECT_EQ(result.status, cli::kExitUsage) << wrong.join(' ').toStdString();
        EXPECT_FALSE(cli::watchShowsWindows(wrong));
    }
    EXPECT_FALSE(QFile::exists(entryPath()));
    // An option that is not a switch, such as --notify-clean alone, runs the watch itself with its
    // windows.
    EXPECT_TRUE(cli::watchShowsWindows({QStringLiteral("--notify-clean")}));
}

TEST_F(WatchSwitchTest, CheckBoxInTheDriveMenuTurnsTheWatchOnInTheWindowsLanguageAndOff)
{
    // The launcher double records each launch in services.launcher.launched, which is how the test
    // sees that turning the watch on starts it.
    test::ScopedServices services;
    QTemporaryDir drive;
    test::ScopedDrives drives(QStringLiteral("E=%1:2").arg(drive.path()));
    frmindex window;
    window.show();
    QApplication::processEvents();
    auto* menu = window.findChild<DriveInspectMenu*>();
    ASSERT_NE(menu, nullptr);
    const DriveListBox& list = window.List1();
    // menuAt takes a point in the list; the centre of the first item's rectangle lands on drive E.
    const QPoint firstDrive = list.visualItemRect(list.item(0)).center();

    // The language is chosen before the menu is built, since each menuAt call builds a new menu
    // whose action text and check state are read afresh.
    window.en().Click();
    std::unique_ptr<QMenu> shown = menu->menuAt(firstDrive);
    auto* watch = shown->findChild<QAction*>(QStringLiteral("watch"));
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->text(), QStringLiteral("Check sticks when they are plugged in"));
    EXPECT_TRUE(watch->isCheckable());
    EXPECT_FALSE(watch->isChecked());
    watch->trigger();
    EXPECT_TRUE(watchswitch::enabled());
    EXPECT_TRUE(entryText().contains(QStringLiteral(" watch --autostart --english\n")));
    ASSERT_EQ(services.launcher.launched.size(), 1u);
    EXPECT_TRUE(services.launcher.launched[0].commandLine.endsWith(QStringLiteral(" watch --autostart --english")));

    window.es().Click();
    // The rebuilt menu shows the action checked, because the entry written above now counts as on.
    shown = menu->menuAt(firstDrive);
    watch = shown->findChild<QAction*>(QStringLiteral("watch"));
    EXPECT_EQ(watch->text(), QStringLiteral("Revisar las memorias al conectarlas"));
    EXPECT_TRUE(watch->isChecked());
    watch->trigger();
    EXPECT_FALSE(watchswitch::enabled());
    EXPECT_EQ(services.launcher.launched.size(), 1u); // turning it off starts nothing
}

// The mount table of a desktop where udisks2 does not run: the root file system, and a USB stick
// mounted by hand at /media/ana/KINGSTON.
const QByteArray kRootLine = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n";
// Mountinfo fields: the third is the device number (8:17 here). Volumes are keyed as mount
// point@device, so the same mount point on another device is another key.
const QByteArray kStickLine = "95 22 8:17 / /media/ana/KINGSTON rw,nosuid,nodev,relatime shared:50 - vfat /dev/sdb1 "
                              "rw,fmask=0022,dmask=0022,codepage=437,iocharset=ascii,shortname=mixed,utf8\n";
const QByteArray kOtherStickLine = "97 22 8:33 / /media/ana/KINGSTON rw,nosuid,nodev,relatime shared:52 - vfat "
                                   "/dev/sdc1 rw,fmask=0022,dmask=0022\n";
// A volume on /dev/sda2, which the isRemovable probe below refuses, so mounting it must be
// reported by neither signal.
const QByteArray kDataDiskLine = "60 22 8:2 / /home rw,relatime shared:30 - ext4 /dev/sda2 rw\n";

TEST_F(WatchSwitchTest, WithoutUDisksTheMountTableTellsRemovableVolumes)
{
    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("mountinfo"));
    // Truncating makes each write replace the whole table, as a new read of the mount table would.
    const auto write = [&](const QByteArray& text) {
        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The probes stand in for file system checks: every mount point counts as a folder, and only
    // sources under /dev/sdb or /dev/sdc count as removable.
    MountProbes probes;
    probes.isFolder = [](const QString&) { return true; };
    probes.isRemovable = [](const QString& source) {
        return source.startsWith(QLatin1String("/dev/sdb")) || source.startsWith(QLatin1String("/dev/sdc"));
    };
    // Written before watch() reads the table, so the first check reports nothing for this stick.
    write(kRootLine + kStickLine); // a stick in already when the watch starts counts as seen

    MountedVolumes volumes;
    volumes.watch(table, probes);
    QStringList heard;
    QObject::connect(&volumes, &VolumeSource::mounted, [&](const QString& key, const QString& at) {
        heard << QStringLiteral("mounted %1 %2").arg(key, at);
    });
    QObject::connect(&volumes, &VolumeSource::gone,
                     [&](const QString& key) { heard << QStringLiteral("gone %1").arg(key); });

    struct Step {
        QByteArray table;
        QStringList heard;
    };
    // Each step's table replaces the one before. In the last step the stick changes device at the
    // same mount point, so the old key's gone comes before the new key's mounted.
    const Step steps[] {
        {kRootLine + kStickLine + kDataDiskLine, {}}, // a fixed disk mounted: nothing
        {kRootLine + kDataDiskLine, {QStringLiteral("gone /media/ana/KINGSTON@8:17")}},
        {kRootLine + kDataDiskLine + kOtherStickLine,
         {QStringLiteral("mounted /media/ana/KINGSTON@8:33 /media/ana/KINGSTON")}},
        // Another stick at the same place without an unmount seen between.
        {kRootLine + kDataDiskLine + kStickLine,
         {QStringLiteral("gone /media/ana/KINGSTON@8:33"),
          QStringLiteral("mounted /media/ana/KINGSTON@8:17 /media/ana/KINGSTON")}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.table.toStdString());
        heard.clear();
        write(step.table);
        // check() re-reads the file and compares it with the table it read last; nothing waits on
        // a file watcher here.
        volumes.check();
        EXPECT_EQ(heard, step.heard);
    }
}

} // namespace
} // namespace vt
