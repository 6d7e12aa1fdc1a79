#include "app/cli/DrivesCommand.h"
#include "app/cli/CliCommand.h"
#include "support/ScopedDrives.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt::cli {
namespace {

#if !defined(_WIN32) // the volumes as Linux's mount table names them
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
#endif

TEST(DrivesCommand, NamesEveryUnusableDrivesEntryOnceOnStandardError)
{
    QTemporaryDir g;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VANTREL_DRIVES"), QStringLiteral("A=;E=/tmp:2,F=/tmp:3;G=%1:2").arg(g.path()));
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(VANTREL_EXECUTABLE), {QStringLiteral("drives")});
    ASSERT_TRUE(run.waitForFinished(-1));
    EXPECT_EQ(run.exitCode(), kExitOk);
    // Only G is listed of the letters the variable names (on Windows the system's own letters are
    // listed beside it, and lines end in CR LF).
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("G:\\\t2\t%1\t").arg(g.path()))) << out.toStdString();
    for (const char* unusable : {"A:\\", "E:\\", "F:\\"})
        EXPECT_FALSE(out.contains(QLatin1String(unusable))) << unusable;
    const QStringList lines = QString::fromUtf8(run.readAllStandardError())
                                  .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
              QStringList({QStringLiteral("VANTREL_DRIVES: 'A=' names no folder, entry ignored"),
                           QStringLiteral("VANTREL_DRIVES: 'E=/tmp:2,F=/tmp:3' holds two entries joined by ','; "
                                          "separate them with ';', entry ignored")}));
}

} // namespace
} // namespace vt::cli
