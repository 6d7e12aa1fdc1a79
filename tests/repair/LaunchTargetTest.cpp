#include "repair/LaunchTarget.h"

#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

// Quotes group blanks and are dropped. An empty quoted pair stays as an empty word. Runs of blanks
// separate only once, and & and | also end a word. Blank-only input gives no words.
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
    // Turns each started entry into its shown path with backslashes, the form the cases are
    // written in.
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

// What the worm families leave for their launchers to start: a DLL under an .ini name started by
// rundll32, a script encoded for VBScript.Encode under a .doc name, a command file cmd reads from
// its input, an HTML application, a scriptlet for regsvr32 and a PowerShell script, the hidden
// folder "_" they sit in, and a folder of the user's.
class LaunchChainOnDrive : public LaunchTargetOnDrive {
protected:
    // The previous root is released by the unique_ptr, and a fresh one is opened after all the
    // extra files exist.
    void SetUp() override
    {
        LaunchTargetOnDrive::SetUp();
        // Builds 0x98 bytes that start with MZ, with the byte at 0x3C pointing to offset 0x80,
        // where the PE signature sits. This makes the .ini-named file look like a Windows image.
        QByteArray dll(0x98, '\0');
        dll.replace(0, 2, "MZ");
        dll[0x3C] = char(0x80);
        dll.replace(0x80, 4, QByteArray("PE\0\0", 4));
        test::infected::put(m_dir.filePath(QStringLiteral("~$WQPHBFG.ini")), dll);
        // The .doc holds the encoded-script text the class comment describes; nothing in its name
        // points to a script.
        test::infected::put(m_dir.filePath(QStringLiteral("Thesis.doc")), "#@~^JAEAAA==@#@&9+sPw/W^#~@");
        test::infected::put(m_dir.filePath(QStringLiteral("x.dat")), "start _\\update.hta\r\nexit\r\n");
        test::infected::put(m_dir.filePath(QStringLiteral("_/update.hta")), "<hta:application>");
        test::infected::put(m_dir.filePath(QStringLiteral("_/scr.sct")), "<scriptlet></scriptlet>");
        test::infected::put(m_dir.filePath(QStringLiteral("_/p.ps1")), "Start-Process x");
        m_root = VolumeRoot::open(m_dir.path(), QStringLiteral("E:\\"), m_attributes);
    }
};

// Base64 of the command's UTF-16 code units in memory order, the form powershell -enc takes. On a
// little-endian machine this is UTF-16LE.
QString encodedCommand(const QString& command)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(command.utf16()), command.size() * 2).toBase64());
}

// Each case gives a program, its arguments and a working folder on E:, and lists the files that
// must be found started. The later cases must find nothing on the stick.
TEST_F(LaunchChainOnDrive, FollowsEveryLinkOfALauncherChain)
{
    struct Case {
        const char* what;
        QString program;
        QString arguments;
        QStringList folder; // the working folder
        QStringList started;
    };
    const QString payload = test::infected::kProgramShown;
    const QString dll = QStringLiteral("~$WQPHBFG.ini");
    const QString thesis = QStringLiteral("Thesis.doc");
    const QString hta = QStringLiteral("_\\update.hta");
    const QString ps1 = QStringLiteral("_\\p.ps1");
    const QString cmd = QStringLiteral("C:\\Windows\\system32\\cmd.exe");
    const QString shell = QStringLiteral("%windir%\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    const std::vector<Case> cases {
        {"rundll32 with the entry glued to the DLL",
         "C:\\Windows\\system32\\rundll32.exe",
         dll + ",_Wsaeg 0",
         {},
         {dll}},
        {"rundll32 with the DLL quoted", "%windir%\\system32\\rundll32.exe", "\"" + dll + "\",ShowVersion", {}, {dll}},
        {"wscript's encoded engine on a .doc",
         cmd,
         "/c start wscript /e:VBScript.Encode Thesis.doc & start explorer Thesis & exit",
         {},
         {thesis}},
        {"cscript's engine switch with two slashes",
         "cscript.exe",
         "//nologo //e:jscript Documents\\letter.txt",
         {},
         {QStringLiteral("Documents\\letter.txt")}},
        {"%cd% glued to the path, after &&",
         cmd,
         "/c \"start %cd%RECYCLER\\" + test::infected::kSid
             + "\\jwgkvsq.exe && %windir%\\explorer.exe %cd%Photos\" & exit",
         {},
         {payload}},
        {"a command file read from cmd's input", cmd, "/c cmd < x.dat", {}, {QStringLiteral("x.dat")}},
        {"a file written to is not started", cmd, "/c type notes.txt > x.dat", {}, {}},
        {"a quoted path with blanks", cmd, "/c \"My Tools\\tool.exe\"", {}, {QStringLiteral("My Tools\\tool.exe")}},
        {"start's title and a quoted path", cmd, "/c start \"\" \"_\\update.hta\"", {}, {hta}},
        {"mshta with the stick's own letter", "mshta.exe", "\"E:\\_\\update.hta\"", {}, {hta}},
        {"regsvr32 /i: naming a scriptlet",
         "regsvr32",
         "/s /n /u /i:_\\scr.sct scrobj.dll",
         {},
         {QStringLiteral("_\\scr.sct")}},
        {"powershell -File", shell, "-ExecutionPolicy Bypass -File .\\_\\p.ps1", {}, {ps1}},
        {"powershell -enc", shell, "-NoP -W Hidden -enc " + encodedCommand(QStringLiteral("& .\\_\\p.ps1")), {}, {ps1}},
        {"%~dp0 with .. that stays inside", "wscript", "/e:vbscript.encode %~dp0_\\..\\Thesis.doc", {}, {thesis}},
        {"a relative path from the working folder", "wscript", "/e:vbscript.encode ..\\Thesis.doc", {"_"}, {thesis}},
        {"powershell -File from the working folder", shell, "-File p.ps1", {"_"}, {ps1}},
        // Nothing of the stick.
        {"another drive's letter", shell, "-File C:\\_\\p.ps1", {}, {}},
        {".. above the root", "wscript", "/e:vbscript.encode ..\\Thesis.doc", {}, {}},
        {"another variable", "wscript", "/e:vbscript.encode %temp%\\Thesis.doc", {}, {}},
        {"a document a program opens", "notepad.exe", "Thesis.doc", {}, {}},
    };
    for (const Case& c : cases) {
        // An empty folder list means the root of E:. From there, ..\Thesis.doc climbs above the
        // root and yields nothing, while from the folder _ the same path reaches Thesis.doc at the
        // root.
        const LaunchPlace place {QLatin1Char('E'), c.folder};
        const LaunchTarget target = analyseLaunch(c.program, c.arguments, *m_root, place);
        EXPECT_EQ(started(target), c.started) << c.what;
    }
}

// Any field of a shortcut can name the target: the environment block alone, a relative path that
// wins over a local path on another drive, or arguments read against a working folder that counts
// only when it is on E:.
TEST_F(LaunchChainOnDrive, CountsEveryPartOfAShortcut)
{
    struct Case {
        const char* what;
        ShortcutInfo shortcut;
        QStringList started;
    };
    const QString shell = QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    // Builds a ShortcutInfo from its five fields that can carry a path; passing {} leaves a field
    // empty.
    const auto make = [](QString local, QString relative, QString environment, QString arguments, QString working) {
        ShortcutInfo info;
        info.localPath = std::move(local);
        info.relativePath = std::move(relative);
        info.environmentPath = std::move(environment);
        info.arguments = std::move(arguments);
        info.workingDirectory = std::move(working);
        return info;
    };
    const std::vector<Case> cases {
        {"the target in the environment block only",
         make({}, {}, QStringLiteral("%cd%\\_\\update.hta"), {}, {}),
         {QStringLiteral("_\\update.hta")}},
        {"the target as a relative path beside a foreign local path",
         make(QStringLiteral("D:\\x\\update.hta"), QStringLiteral(".\\_\\update.hta"), {}, {}, {}),
         {QStringLiteral("_\\update.hta")}},
        {"arguments read from the working folder on the stick",
         make(shell, {}, {}, QStringLiteral("-File p.ps1"), QStringLiteral("E:\\_")),
         {QStringLiteral("_\\p.ps1")}},
        {"a working folder off the stick changes nothing",
         make(shell, {}, {}, QStringLiteral("-File p.ps1"), QStringLiteral("C:\\_")),
         {}},
        {"a relative path that climbs out of the stick",
         make(QStringLiteral("C:\\Windows\\notepad.exe"), QStringLiteral("..\\..\\Windows\\notepad.exe"), {}, {}, {}),
         {}},
    };
    // placeOfRoot takes the letter E from the root's name, so a working folder E:\_ resolves into
    // the stick while C:\_ does not.
    for (const Case& c : cases)
        EXPECT_EQ(started(analyseShortcut(c.shortcut, *m_root, placeOfRoot(*m_root))), c.started) << c.what;
}

TEST_F(LaunchChainOnDrive, TakesTheStickLetterFromItsRoot)
{
    // A root opened under a drive name yields that letter. A root opened under its own folder path
    // has no letter, so placeOfRoot leaves it null and paths with a letter cannot match it.
    EXPECT_EQ(placeOfRoot(*m_root).driveLetter, QLatin1Char('E'));
    test::FakeEntryAttributes attributes;
    const auto folder = VolumeRoot::open(m_dir.path(), m_dir.path(), attributes);
    EXPECT_TRUE(placeOfRoot(*folder).driveLetter.isNull());
}

#ifndef _WIN32
// (Symbolic links are made with the system's own call; the Windows side's are tested with the files.)
TEST_F(LaunchTargetOnDrive, NeverFollowsALinkOutOfTheDrive)
{
    // Two links lead off the drive: away is a folder link and link.exe a file link. Neither may
    // produce a started file, even though secret.exe exists at their far end.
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
#endif

} // namespace
} // namespace vt::repair
