/*
 * Tests the unlock command end to end against a drive table in which E is a temporary folder, G
 * points at a path that is never created and F is absent. Each test writes files into E, runs
 * `runUnlock` through `runCommand`, then checks the exit status, the exact out and err text, and
 * what is left on disk. `ScopedServices` stays in place throughout, so the tests can also check
 * that nothing was shown or launched.
 */
#include "app/cli/UnlockCommand.h"
#include "CommandRun.h"
#include "app/cli/CliCommand.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace vt::cli {
namespace {

class UnlockCommandTest : public ::testing::Test {
protected:
    UnlockCommandTest()
        : m_drives(QStringLiteral("E=%1:2;G=%2:2").arg(m_e.path(), m_outside.filePath(QStringLiteral("gone"))))
    {
    }
    RunResult run(const QStringList& arguments) { return runCommand(&runUnlock, arguments); }
    // Makes an empty file that only its owner may read, so unlock must remove it even though it is
    // read-only.
    void put(const QString& name) const
    {
        QFile file(m_e.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFileDevice::ReadOwner);
    }

    test::ScopedServices m_services; // no message box or browser may appear
    QTemporaryDir m_e, m_outside;
    test::ScopedDrives m_drives;
};

TEST_F(UnlockCommandTest, RemovesTheFileAndSaysSo)
{
    // The previous pass removed the file, so each pass writes it again; every spelling of the root
    // must name the same drive and give the same message.
    for (const char* root : {"E:\\", "E:", "e", "e:/"}) {
        put(QStringLiteral("AUTORUN.INF"));
        const RunResult result = run({QString::fromUtf8(root)});
        EXPECT_EQ(result.status, kExitOk) << root;
        EXPECT_EQ(result.out, QStringLiteral("Removed E:\\AUTORUN.INF from drive E:\\ (%1).\n").arg(m_e.path()))
            << root;
        EXPECT_TRUE(result.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(m_e.filePath(QStringLiteral("AUTORUN.INF"))));
    }
    EXPECT_TRUE(m_services.messageBox.shown.empty());
    EXPECT_TRUE(m_services.launcher.launched.empty());
}

#if !defined(_WIN32) // Unix file kinds and calls
TEST_F(UnlockCommandTest, SaysHowEachNameWentAndSucceedsOnlyWhenNoneIsLeft)
{
    // Two spellings side by side, and a second name of a read-only file outside the drive.
    put(QStringLiteral("AUTORUN.INF"));
    // The file is made outside the drive, so the second name inside E is the only link the command
    // can reach.
    const QString outsideFile = m_outside.filePath(QStringLiteral("ro0444"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    // Both names are linked to one file, so the file has two hard links when unlock runs.
    ASSERT_EQ(::link(QFile::encodeName(outsideFile).constData(),
                     QFile::encodeName(m_e.filePath(QStringLiteral("autorun.inf"))).constData()),
              0);

    const RunResult result = run({QStringLiteral("E:")});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out,
              QStringLiteral("Removed E:\\AUTORUN.INF from drive E:\\ (%1).\n"
                             "Removed E:\\autorun.inf from drive E:\\ (%1); it had 2 hard links, so only this "
                             "name was unlinked and the file's mode and attributes were left as they were.\n")
                  .arg(m_e.path()));
    EXPECT_TRUE(result.err.isEmpty());
    EXPECT_TRUE(QDir(m_e.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // The outside file must keep its read-only mode, because only the name on the drive was
    // unlinked.
    EXPECT_FALSE(QFileInfo(outsideFile).permissions().testFlag(QFileDevice::WriteOwner));

    // A file removed beside a folder that stays: what went is said, and the press failed.
    put(QStringLiteral("Autorun.inf"));
    // The folder shares the file's name apart from case, so one run meets both a file and a
    // folder.
    QDir(m_e.path()).mkdir(QStringLiteral("autorun.inf"));
    const RunResult mixed = run({QStringLiteral("E:")});
    // A single entry that stays is enough to fail the run, even though the removal is still
    // reported on out.
    EXPECT_EQ(mixed.status, kExitFailure);
    EXPECT_EQ(mixed.out, QStringLiteral("Removed E:\\Autorun.inf from drive E:\\ (%1).\n").arg(m_e.path()));
    EXPECT_EQ(mixed.err, QStringLiteral("vantrel unlock: E:\\autorun.inf is a folder, not a file; left as it is\n"));
}
#endif

TEST_F(UnlockCommandTest, ExitStatusesTellNothingFailureAndUsageApart)
{
    struct Case {
        std::function<void()> setUp;
        QStringList arguments;
        int status;
        QString says; // the start of the output (status 0 or 3) or of the error text
    };
    // The cases run in order and share one drive, so the folder made by the second case is still
    // there for every later case.
    const std::vector<Case> cases {
        {[] {},
         {QStringLiteral("E:\\")},
         kExitNothing,
         QStringLiteral("No autorun.inf on drive E:\\ (%1); nothing changed.\n").arg(m_e.path())},
        {[&] { QDir(m_e.path()).mkdir(QStringLiteral("autorun.inf")); },
         {QStringLiteral("E:")},
         kExitFailure,
         QStringLiteral("vantrel unlock: E:\\autorun.inf is a folder, not a file; left as it is\n")},
        {[] {}, {QStringLiteral("F:\\")}, kExitFailure, QStringLiteral("vantrel unlock: drive F:\\ is not in use\n")},
        {[] {}, {QStringLiteral("G:\\")}, kExitFailure, QStringLiteral("vantrel unlock: cannot open drive G:\\: ")},
        {[] {}, {}, kExitUsage, QStringLiteral("usage: vantrel unlock <root>")},
        {[] {},
         {QStringLiteral("E:\\"), QStringLiteral("F:\\")},
         kExitUsage,
         QStringLiteral("usage: vantrel unlock <root>")},
        {[] {}, {QStringLiteral("E:\\autorun.inf")}, kExitUsage, QStringLiteral("usage: vantrel unlock <root>")},
        {[] {}, {QStringLiteral("/tmp")}, kExitUsage, QStringLiteral("usage: vantrel unlock <root>")},
    };
    for (const Case& c : cases) {
        c.setUp();
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.says.toStdString();
        // Statuses kExitOk and kExitNothing speak on out; failures and usage errors speak on err.
        const QString& said = c.status == kExitOk || c.status == kExitNothing ? result.out : result.err;
        EXPECT_TRUE(said.startsWith(c.says)) << said.toStdString();
    }
    // None of the cases may remove a folder named autorun.inf.
    EXPECT_TRUE(QFileInfo(m_e.filePath(QStringLiteral("autorun.inf"))).isDir());
}

} // namespace
} // namespace vt::cli
