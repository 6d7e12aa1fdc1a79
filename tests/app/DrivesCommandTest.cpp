#include "app/cli/CliCommand.h"
#include "app/cli/DrivesCommand.h"
#include "support/ScopedDrives.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt::cli {
namespace {

TEST(DrivesCommand, PrintsRootTypeAndFolderOfEveryListedDrive)
{
    QTemporaryDir a, c, n, z;
    test::ScopedDrives drives(QStringLiteral("Z=%1:6;A=%2:2;C=%3:3;N=%4:0;Q=/unused:1").arg(z.path(), a.path(), c.path(), n.path()));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    EXPECT_EQ(runDrives({}, outStream, errStream), kExitOk);
    outStream.flush();
    EXPECT_EQ(out, QStringLiteral("C:\\\t3\t%1\nN:\\\t0\t%2\nZ:\\\t6\t%3\n").arg(c.path(), n.path(), z.path()));
    EXPECT_TRUE(err.isEmpty());

    EXPECT_EQ(runDrives({ QStringLiteral("extra") }, outStream, errStream), kExitUsage);
}

} // namespace
} // namespace vt::cli
