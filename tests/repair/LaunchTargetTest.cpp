#include "repair/LaunchTarget.h"

#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

TEST(LaunchTarget, SplitsCommandLinesAsWindowsDoes)
{
    const std::vector<std::pair<QString, QStringList>> cases {
        {QStringLiteral("a.exe b c"), {"a.exe", "b", "c"}},
        {QStringLiteral("\"My Program.exe\"  \"two words\" x"), {"My Program.exe", "two words", "x"}},
        {QStringLiteral("/c start x.exe&start explorer Photos"),
         {"/c", "start", "x.exe", "start", "explorer", "Photos"}},
        {QStringLiteral("start \"\" x.exe|more"), {"start", "", "x.exe", "more"}},
        {QStringLiteral("   "), {}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(splitCommandWords(line), words) << line.toStdString();
}

TEST(LaunchTarget, NamesDrivePathsAndNothingBeyondTheDrive)
{
    const std::vector<std::pair<QString, std::optional<QStringList>>> cases {
        {QStringLiteral("RECYCLER\\S-1\\x.exe"), QStringList {"RECYCLER", "S-1", "x.exe"}},
        {QStringLiteral("E:\\a\\b.exe"), QStringList {"a", "b.exe"}},
        {QStringLiteral(".\\a/./b.exe"), QStringList {"a", "b.exe"}},
        {QStringLiteral("\\x.exe"), QStringList {"x.exe"}},
        {QStringLiteral("..\\x.exe"), std::nullopt},
        {QStringLiteral("a\\..\\..\\etc\\passwd"), std::nullopt},
        {QStringLiteral("%windir%\\system32\\cmd.exe"), std::nullopt},
        {QStringLiteral("\\\\server\\share\\x.exe"), std::nullopt},
        {QStringLiteral("http://example.com/x.exe"), std::nullopt},
        {QStringLiteral("E:\\"), std::nullopt},
        // A lone surrogate, as a damaged UTF-16 autorun.inf gives, splits like any other text.
        {QStringLiteral("RECYCLER\\x") + QChar(0xD800) + QStringLiteral(".exe"),
         QStringList {"RECYCLER", QStringLiteral("x") + QChar(0xD800) + QStringLiteral(".exe")}},
        {QChar(0xDC00) + QStringLiteral("\\..\\..\\etc\\passwd"), std::nullopt},
    };
    for (const auto& [word, components] : cases)
        EXPECT_EQ(drivePathComponents(word), components) << word.toStdString();
}

class LaunchTargetOnDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::infected::make(m_dir.path(), m_attributes);
        test::infected::put(m_dir.filePath(QStringLiteral("My Tools/tool.exe")), "MZ");
        test::infected::put(m_dir.filePath(QStringLiteral("run.vbs")), "WScript.Echo 1");
        m_root = VolumeRoot::open(m_dir.path(), QStringLiteral("E:\\"), m_attributes);
    }
    QStringList started(const LaunchTarget& target)
    {
        QStringList shown;
        for (const VolumeEntry& entry : target.startedFiles)
            shown.append(shownPath(entry.path));
        return shown;
    }
    QTemporaryDir m_dir;
    test::FakeEntryAttributes m_attributes;
    std::unique_ptr<VolumeRoot> m_root;
};

TEST_F(LaunchTargetOnDrive, FindsWhatACommandLineStarts)
{
    struct Case {
        QString line;
        QStringList started;
        bool interpreter;
    };
    const QString program = test::infected::kProgramShown;
    const std::vector<Case> cases {
        {program, {program}, false},
        {QStringLiteral("\\") + program.toLower() + QStringLiteral(" -run"), {program}, false},
        {QStringLiteral("My Tools\\tool.exe /quiet"), {QStringLiteral("My Tools\\tool.exe")}, false},
        {QStringLiteral("\"My Tools\\tool.exe\""), {QStringLiteral("My Tools\\tool.exe")}, false},
        {QStringLiteral("cmd.exe /c start ") + program + QStringLiteral("&start explorer Photos"), {program}, true},
        {QStringLiteral("wscript.exe //B run.vbs"), {QStringLiteral("run.vbs")}, true},
        {QStringLiteral("cmd /c start notes.txt"), {}, true}, // a document is opened, not run
        {QStringLiteral("notepad.exe notes.txt"), {}, false},
        {QStringLiteral("cmd /c start ..\\..\\etc\\passwd"), {}, true},
    };
    for (const Case& c : cases) {
        const LaunchTarget target = analyseCommandLine(c.line, *m_root);
        EXPECT_EQ(started(target), c.started) << c.line.toStdString();
        EXPECT_EQ(target.interpreter, c.interpreter) << c.line.toStdString();
    }
}

TEST_F(LaunchTargetOnDrive, NeverFollowsALinkOutOfTheDrive)
{
    QTemporaryDir outside;
    test::infected::put(outside.filePath(QStringLiteral("secret.exe")), "MZ secret");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(outside.path()).constData(), QFile::encodeName(m_dir.filePath("away")).constData()),
        0);
    ASSERT_EQ(::symlink(QFile::encodeName(outside.filePath("secret.exe")).constData(),
                        QFile::encodeName(m_dir.filePath("link.exe")).constData()),
              0);
    EXPECT_TRUE(analyseCommandLine(QStringLiteral("away\\secret.exe"), *m_root).startedFiles.empty());
    EXPECT_TRUE(analyseCommandLine(QStringLiteral("link.exe"), *m_root).startedFiles.empty());
}

} // namespace
} // namespace vt::repair
