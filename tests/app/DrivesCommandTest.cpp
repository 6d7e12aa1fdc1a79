#include "app/cli/DrivesCommand.h"
#include "app/cli/CliCommand.h"
#include "support/ScopedDrives.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt::cli {
namespace {

// The file system util-linux's findmnt names for the volume a folder is on.
QString fileSystemOf(const QString& folder)
{
    QProcess findmnt;
    findmnt.start(QStringLiteral("findmnt"),
                  {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("FSTYPE"), QStringLiteral("-T"), folder});
    findmnt.waitForFinished();
    return QString::fromUtf8(findmnt.readAllStandardOutput()).trimmed();
}

TEST(DrivesCommand, PrintsRootTypeFolderAndVolumeOfEveryListedDrive)
{
    QTemporaryDir a, c, n, z;
    const QString gone = z.path() + QStringLiteral("/gone");
    test::ScopedDrives drives(
        QStringLiteral("Z=%1:6;A=%2:2;C=%3:3;N=%4:0;Q=/unused:1").arg(gone, a.path(), c.path(), n.path()));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    EXPECT_EQ(runDrives({}, outStream, errStream), kExitOk);
    outStream.flush();
    const QString volume = fileSystemOf(c.path());
    ASSERT_FALSE(volume.isEmpty());
    // A writable temporary folder: the file system alone, no options; a folder that is gone: unknown.
    EXPECT_EQ(out,
              QStringLiteral("C:\\\t3\t%1\t%4\nN:\\\t0\t%2\t%4\nZ:\\\t6\t%3\tunknown\n")
                  .arg(c.path(), n.path(), gone, volume));
    EXPECT_TRUE(err.isEmpty());

    EXPECT_EQ(runDrives({QStringLiteral("extra")}, outStream, errStream), kExitUsage);
}

} // namespace
} // namespace vt::cli
