// Real mounts, made in the test program's own mount namespace while the window is open: letters
// stay with their volumes and the unlock acts on the volume that was selected or on none.
#include "app/DriveListBox.h"
#include "app/DriveUnlock.h"
#include "app/InspectDialog.h"
#include "app/frmindex.h"
#include "platform/drives/DrivePath.h"
#include "platform/drives/DriveTable.h"
#include "platform/drives/MountWatcher.h"
#include "platform/services/Services.h"
#include "support/MountNamespace.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include "ExpectedResultMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>
#include <sys/mount.h>

namespace vt {
namespace {

const QString kPlayground = QStringLiteral("/mnt");

QString at(const QString& name)
{
    return kPlayground + QLatin1Char('/') + name;
}

void writeAutorun(const QString& folder)
{
    QFile file(folder + QStringLiteral("/autorun.inf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[autorun]\r\nopen=worm.exe\r\n");
}

bool hasAutorun(const QString& folder)
{
    return QFile::exists(folder + QStringLiteral("/autorun.inf"));
}

// The letter the drive table gives a folder now, or a null character.
QChar letterOf(const QString& folder)
{
    for (char16_t letter = u'B'; letter <= u'Z'; ++letter)
        if (services().drives().folderOf(QChar(letter)) == folder)
            return QChar(letter);
    return {};
}

// Mounts a tmpfs over /mnt of this namespace, so the volumes a test makes there are the only ones
// under it, whatever the machine has mounted; everything below goes with it at the end.
class MountedDrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::inPrivateMountNamespace())
            GTEST_SKIP() << "mounting needs a mount namespace of the test's own (run as root)";
        ASSERT_TRUE(test::mountTmpfs(kPlayground));
        m_mounted = true;
        services().drives().refresh();
    }
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(kPlayground).constData(), MNT_DETACH);
        services().drives().refresh();
    }

    // A new tmpfs at /mnt/<name> holding an autorun.inf.
    void plug(const QString& name)
    {
        ASSERT_TRUE(test::mountTmpfs(at(name))) << name.toStdString();
        writeAutorun(at(name));
    }

    test::ScopedServices m_services;
    test::ScopedDrives m_drives {QString()}; // empty: the mounted volumes count
    bool m_mounted = false;
};

TEST_F(MountedDrivesTest, LettersStayWithTheirVolumesAndThePressActsOnTheSelectedOne)
{
    plug(QStringLiteral("stick"));
    frmindex window;
    window.mountWatcher(); // the window follows the mounts from its first paint on
    const QChar stick = letterOf(at(QStringLiteral("stick")));
    ASSERT_FALSE(stick.isNull());
    window.List1().selectVolume(services().drives().entryOf(stick));
    ASSERT_EQ(window.List1().Text(), driveRoot(stick));

    // A volume whose mount point sorts first, a bind mount of a whole volume (listed: a user may
    // mount a stick twice) and a bind mount of a folder (not listed: part of a volume is no drive).
    plug(QStringLiteral("aaa"));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("aaa/sub"))));
    ASSERT_TRUE(test::bindMount(at(QStringLiteral("aaa")), at(QStringLiteral("abind"))));
    ASSERT_TRUE(test::bindMount(at(QStringLiteral("aaa/sub")), at(QStringLiteral("asub"))));
    EXPECT_TRUE(window.mountWatcher().check());

    EXPECT_EQ(letterOf(at(QStringLiteral("stick"))), stick);
    EXPECT_EQ(window.List1().Text(), driveRoot(stick));
    const QChar aaa = letterOf(at(QStringLiteral("aaa")));
    const QChar abind = letterOf(at(QStringLiteral("abind")));
    EXPECT_FALSE(aaa.isNull());
    EXPECT_FALSE(abind.isNull());
    EXPECT_NE(aaa, abind);
    EXPECT_TRUE(letterOf(at(QStringLiteral("asub"))).isNull());

    window.unlock().unlockClicked();
    EXPECT_FALSE(hasAutorun(at(QStringLiteral("stick"))));
    EXPECT_TRUE(hasAutorun(at(QStringLiteral("aaa"))));
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].text, test::kExpectedResultMessage);

    // The bind mount goes: no letter moves, and the freed one is not handed to the next volume
    // in the same reading, while the list may still show it.
    ASSERT_TRUE(test::unmount(at(QStringLiteral("abind"))));
    plug(QStringLiteral("late"));
    EXPECT_TRUE(window.mountWatcher().check());
    EXPECT_EQ(letterOf(at(QStringLiteral("stick"))), stick);
    EXPECT_EQ(letterOf(at(QStringLiteral("aaa"))), aaa);
    EXPECT_NE(letterOf(at(QStringLiteral("late"))), abind);
    EXPECT_FALSE(letterOf(at(QStringLiteral("late"))).isNull());
}

TEST_F(MountedDrivesTest, PressRefusesWhenTheLetterNoLongerNamesTheSelectedVolume)
{
    enum class Change { Unmounted, MountedOver, OtherVolumeInItsPlace };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"unmounted", Change::Unmounted},
        {"another mounted over it", Change::MountedOver},
        // A new tmpfs could get the freed device number back; a bind mount of another volume has
        // its own for sure.
        {"another volume mounted in its place", Change::OtherVolumeInItsPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.messageBox.shown.clear();
        const QString name = QStringLiteral("stick-%1").arg(&c - cases);
        const QString stick = at(name);
        plug(name);
        plug(name + QStringLiteral("-other"));
        services().drives().refresh(); // as a program starting now reads them
        frmindex window;
        window.mountWatcher(); // the window follows the mounts from its first paint on
        const QChar letter = letterOf(stick);
        ASSERT_FALSE(letter.isNull());
        window.List1().selectVolume(services().drives().entryOf(letter));
        ASSERT_EQ(window.List1().Text(), driveRoot(letter));

        // The change comes between the last reading of the list and the press.
        switch (c.change) {
        case Change::Unmounted:
            ASSERT_TRUE(test::unmount(stick));
            break;
        case Change::MountedOver:
            plug(name);
            break;
        case Change::OtherVolumeInItsPlace:
            ASSERT_TRUE(test::unmount(stick));
            ASSERT_TRUE(test::bindMount(stick + QStringLiteral("-other"), stick));
            break;
        }
        window.unlock().unlockClicked();

        ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
        const test::ShownMessage& message = m_services.messageBox.shown[0];
        EXPECT_EQ(message.style, MessageBoxService::StyleCritical);
        EXPECT_TRUE(message.text.contains(driveRoot(letter))) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QStringLiteral("No se cambió nada"))) << message.text.toStdString();
        if (c.change != Change::Unmounted) {
            EXPECT_TRUE(hasAutorun(stick)) << "the volume now at its mount point is left alone";
        }
        EXPECT_TRUE(hasAutorun(stick + QStringLiteral("-other")));

        // Once the list is read again the selection is gone with the volume.
        window.mountWatcher().check();
        EXPECT_EQ(window.List1().ListIndex(), -1);
    }
}

TEST_F(MountedDrivesTest, ReportRepairsOnlyTheVolumeItWasOpenedFor)
{
    plug(QStringLiteral("stick"));
    plug(QStringLiteral("other"));
    frmindex window;
    const QChar letter = letterOf(at(QStringLiteral("stick")));
    ASSERT_FALSE(letter.isNull());
    InspectDialog dialog(driveRoot(letter), InspectTexts {false}, &window);
    ASSERT_GT(dialog.findings().rowCount(), 0);

    // Another volume takes the stick's mount point while the report is open.
    ASSERT_TRUE(test::unmount(at(QStringLiteral("stick"))));
    ASSERT_TRUE(test::bindMount(at(QStringLiteral("other")), at(QStringLiteral("stick"))));
    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repair();

    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    const QString text = m_services.messageBox.shown[0].text;
    EXPECT_EQ(m_services.messageBox.shown[0].style, MessageBoxService::StyleCritical);
    EXPECT_TRUE(text.contains(QStringLiteral("ya no es el volumen de /mnt/stick; no se cambió nada")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(":\\:"))) << text.toStdString();
    EXPECT_TRUE(hasAutorun(at(QStringLiteral("other"))));
}

// The letters `vantrel drives` prints, by folder.
std::map<QString, QChar> drivesCommandLetters()
{
    QProcess run;
    run.start(QStringLiteral(VANTREL_EXECUTABLE), {QStringLiteral("drives")});
    EXPECT_TRUE(run.waitForFinished(-1));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    std::map<QString, QChar> letters;
    for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 3)
            letters[fields[2]] = fields[0][0];
    }
    return letters;
}

TEST_F(MountedDrivesTest, DrivesCommandKeepsTheLettersOfVolumesThatStayMounted)
{
    plug(QStringLiteral("stick"));
    const auto first = drivesCommandLetters();
    ASSERT_EQ(first.count(at(QStringLiteral("stick"))), 1u);
    const QChar stick = first.at(at(QStringLiteral("stick")));

    // Mounted before it in mount-point order, then gone again: the stick's letter never moves.
    plug(QStringLiteral("backup"));
    const auto second = drivesCommandLetters();
    EXPECT_EQ(second.at(at(QStringLiteral("stick"))), stick);
    ASSERT_EQ(second.count(at(QStringLiteral("backup"))), 1u);
    const QChar backup = second.at(at(QStringLiteral("backup")));

    ASSERT_TRUE(test::unmount(at(QStringLiteral("backup"))));
    plug(QStringLiteral("archive"));
    const auto third = drivesCommandLetters();
    EXPECT_EQ(third.at(at(QStringLiteral("stick"))), stick);
    EXPECT_EQ(third.count(at(QStringLiteral("backup"))), 0u);
    ASSERT_EQ(third.count(at(QStringLiteral("archive"))), 1u);
    EXPECT_NE(third.at(at(QStringLiteral("archive"))), backup);

    // The window names every volume by the letter the command line gave it.
    frmindex window;
    for (const auto& [folder, letter] : third)
        EXPECT_EQ(services().drives().folderOf(letter), folder) << folder.toStdString();
}

} // namespace
} // namespace vt
