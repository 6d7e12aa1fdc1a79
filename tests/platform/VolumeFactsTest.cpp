// The facts of a folder's volume come from the mount the folder is on; mounts are made in the
// test program's own mount namespace.
#include "platform/files/VolumeFacts.h"
#include "support/MountNamespace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace vt {
namespace {

TEST(VolumeFacts, ComeFromTheMountTheFolderIsOnNotFromAnotherMountOfItsVolume)
{
    if (!test::inPrivateMountNamespace())
        GTEST_SKIP() << "mounting needs a mount namespace of the test's own (run as root)";
    QTemporaryDir place;
    const QString volume = place.filePath(QStringLiteral("volume"));
    ASSERT_TRUE(test::mountTmpfs(volume));
    ASSERT_TRUE(QDir().mkpath(volume + QStringLiteral("/sub")));
    // Read-only bind mounts of the whole volume and of one folder, mounted after it, so that the
    // last line of the mount table for the device is a read-only one.
    const QString wholeReadOnly = place.filePath(QStringLiteral("whole-ro"));
    const QString folderReadOnly = place.filePath(QStringLiteral("folder-ro"));
    ASSERT_TRUE(test::bindMount(volume, wholeReadOnly, true));
    ASSERT_TRUE(test::bindMount(volume + QStringLiteral("/sub"), folderReadOnly, true));

    struct Case {
        QString folder;
        QString described;
        QString mountPoint;
    };
    const Case cases[] = {
        {volume, QStringLiteral("tmpfs"), volume},
        {volume + QStringLiteral("/sub"), QStringLiteral("tmpfs"), volume},
        {wholeReadOnly, QStringLiteral("tmpfs ro"), wholeReadOnly},
        {folderReadOnly, QStringLiteral("tmpfs ro"), folderReadOnly},
    };
    for (const Case& c : cases) {
        const VolumeFacts facts = volumeFactsOfFolder(c.folder);
        EXPECT_EQ(describeVolume(facts), c.described) << c.folder.toStdString();
        EXPECT_EQ(facts.mountPoint, c.mountPoint) << c.folder.toStdString();
        EXPECT_EQ(facts.readOnly, c.described.endsWith(QLatin1String(" ro"))) << c.folder.toStdString();
    }
    for (const QString& mounted : {folderReadOnly, wholeReadOnly, volume})
        ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
}

} // namespace
} // namespace vt
