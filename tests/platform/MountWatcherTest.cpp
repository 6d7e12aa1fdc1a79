/*
 * Checks that a MountWatcher pointed at a temporary mount table reports one change, through both
 * check() and its changed signal, for each edit of the table or of VANTREL_DRIVES, and that the
 * test restores the variable as it found it.
 */
#include "platform/drives/MountWatcher.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

void writeTable(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A failed ASSERT here returns only from this helper, so the test itself carries on with
    // whatever the file holds.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(MountWatcher, TellsOfAChangedMountTableOrDrivesVariableOnceEach)
{
    const QByteArray oldDrives = qgetenv("VANTREL_DRIVES");
    // Keeping both the value and whether it was set lets the end of the test tell an empty value
    // apart from an unset variable.
    const bool wasSet = qEnvironmentVariableIsSet("VANTREL_DRIVES");
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("mountinfo"));
    writeTable(table, "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    MountWatcher watcher;
    watcher.watch(table);
    int changes = 0;
    // Only checks that return true raise the signal, so the first unchanged check and the repeated
    // check add nothing and the count is 2.
    QObject::connect(&watcher, &MountWatcher::changed, [&] { ++changes; });

    EXPECT_FALSE(watcher.check());
    writeTable(table, "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n");
    EXPECT_TRUE(watcher.check());
    EXPECT_FALSE(watcher.check()) << "a change is told once";
    qputenv("VANTREL_DRIVES", "E=/tmp:2");
    EXPECT_TRUE(watcher.check());
    EXPECT_EQ(changes, 2);

    // A table that cannot be read leaves the variable to be watched.
    watcher.watch(dir.filePath(QStringLiteral("missing")));
    // Switching to a table that is not there is not itself reported as a change.
    EXPECT_FALSE(watcher.check());
    qputenv("VANTREL_DRIVES", "F=/tmp:2");
    EXPECT_TRUE(watcher.check());

    if (wasSet)
        qputenv("VANTREL_DRIVES", oldDrives);
    else
        qunsetenv("VANTREL_DRIVES");
}

} // namespace
} // namespace vt
