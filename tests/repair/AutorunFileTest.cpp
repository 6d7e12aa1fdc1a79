/*
 * Checks that parseAutorun turns the raw bytes of an autorun.inf into an AutorunContents: the
 * commands that start something, the label, the icon, whether it starts nothing, and every key
 * with its section and line. The first test is table-driven and runs each case through the same
 * comparison, rebuilding each command as key=value so that order and spelling can be compared as
 * one list. The second test checks that keys outside the autorun section are still kept as
 * entries.
 */
#include "repair/AutorunFile.h"

#include <QStringList>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

// Expected results for one input; label and icon stay empty when the file has none, and
// startsNothing is what contents.startsNothing() must return.
struct ParseCase {
    const char* name;
    QByteArray bytes;
    QStringList commands; // key=value of each command, in order
    QString label;
    QString icon;
    bool startsNothing;
};

// The cases show the rules: section names match in any case, and a suffix such as .Amd64 still
// counts. Keys keep their spelling while the spaces around a value are trimmed, so "ShellExecute =
// y.exe  " becomes "ShellExecute=y.exe". Lines starting with ; are skipped. A shell key counts
// only as shell\verb\command, not as the verb's caption or as shell=.
TEST(AutorunFile, FindsTheCommandsLabelAndIconWhateverTheLineEndsCaseAndEncoding)
{
    // The explicit length 44 keeps the embedded NUL bytes, which a plain C string would end at.
    // For UTF-16 that is 2 mark bytes, 18 for "[autorun]", 4 for CR LF and 20 for "open=x.exe". In
    // the junk case, "open\0" still yields the key open, while "=y.exe" has no key and is dropped.
    const std::vector<ParseCase> cases {
        {"CR LF, mixed case",
         QByteArray("[AutoRun]\r\nOpEn=x.exe\r\nShellExecute = y.exe  \r\nSHELL\\Open\\Command=z.exe /a\r\n"),
         {"OpEn=x.exe", "ShellExecute=y.exe", "SHELL\\Open\\Command=z.exe /a"},
         {},
         {},
         false},
        {"LF and a comment", QByteArray("; open=not.exe\n[autorun]\nopen=x.exe\n"), {"open=x.exe"}, {}, {}, false},
        {"CR only", QByteArray("[autorun]\ropen=x.exe\rlabel=Stick"), {"open=x.exe"}, "Stick", {}, false},
        {"label and icon only",
         QByteArray("[autorun]\r\nlabel=Rescue Stick\r\nicon=stick.ico,0\r\n"),
         {},
         "Rescue Stick",
         "stick.ico,0",
         true},
        {"commands of other sections do not count",
         QByteArray("[Content]\nopen=x.exe\n[autorun]\nicon=a.ico\n"),
         {},
         {},
         "a.ico",
         true},
        {"architecture section",
         QByteArray("[AutoRun.Amd64]\nshell\\explore\\command=e.exe\n"),
         {"shell\\explore\\command=e.exe"},
         {},
         {},
         false},
        {"a verb's caption is no command", QByteArray("[autorun]\nshell\\open=Open\nshell=open\n"), {}, {}, {}, true},
        {"UTF-16 with its byte order mark",
         QByteArray("\xFF\xFE[\0a\0u\0t\0o\0r\0u\0n\0]\0\r\0\n\0o\0p\0e\0n\0=\0x\0.\0e\0x\0e\0", 44),
         {"open=x.exe"},
         {},
         {},
         false},
        {"UTF-8 with its byte order mark",
         QByteArray("\xEF\xBB\xBF[autorun]\nlabel=Mem\xC3\xB3ria\n"),
         {},
         QString::fromUtf8("Mem\xC3\xB3ria"),
         {},
         true},
        {"bytes that are no UTF-8 are read one by one",
         QByteArray("[autorun]\nlabel=Mem\xF3ria\nopen=\xE9.exe\n"),
         {QString::fromLatin1("open=\xE9.exe")},
         QString::fromLatin1("Mem\xF3ria"),
         {},
         false},
        {"NUL bytes and junk lines",
         QByteArray("[autorun]\n\0\0garbage line\nopen\0=x.exe\n=y.exe\n", 44),
         {"open=x.exe"},
         {},
         {},
         false},
        {"empty file", QByteArray(), {}, {}, {}, true},
    };
    // Each case name is streamed into the failure message, so a failing expectation names its
    // case.
    for (const ParseCase& c : cases) {
        const AutorunContents contents = parseAutorun(c.bytes);
        QStringList commands;
        for (const AutorunEntry& entry : contents.commands)
            commands.append(entry.key + QLatin1Char('=') + entry.value);
        EXPECT_EQ(commands, c.commands) << c.name;
        EXPECT_EQ(contents.label, c.label) << c.name;
        EXPECT_EQ(contents.icon, c.icon) << c.name;
        EXPECT_EQ(contents.startsNothing(), c.startsNothing) << c.name;
    }
}

TEST(AutorunFile, KeepsEveryKeyWithItsSectionAndLine)
{
    const AutorunContents contents = parseAutorun("[autorun]\nlabel=A\n\n[DeviceInstall]\nDriverPath=drivers\n");
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[1].section, QStringLiteral("DeviceInstall"));
    EXPECT_EQ(contents.entries[1].key, QStringLiteral("DriverPath"));
    EXPECT_EQ(contents.entries[1].line, 5);
}

} // namespace
} // namespace vt::repair
