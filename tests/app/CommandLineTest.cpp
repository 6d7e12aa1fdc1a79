#include "app/cli/CommandLine.h"
#include "app/Version.h"
#include "app/cli/CliCommand.h"
#include "tools/ArtworkBackground.h"

#include "support/SourceTree.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vt::cli {
namespace {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the built program, as a script would.
ProgramRun runProgram(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VANTREL_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // A console program's lines end in CR LF on Windows; the texts compared are the same.
    const auto lines = [](const QByteArray& bytes) {
        return QString::fromLocal8Bit(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    return {process.exitCode(), lines(process.readAllStandardOutput()), lines(process.readAllStandardError())};
}

QString readSource(const char* path)
{
    QFile file(test::sourceTree().filePath(QLatin1String(path)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

// Every command by its words, verbs of a group included: "drives", "theme render", ...
QStringList commandWords()
{
    QStringList words;
    for (const CliCommand& command : commands()) {
        if (command.verbs.empty())
            words << QLatin1String(command.name);
        for (const CliCommand& verb : command.verbs)
            words << QStringLiteral("%1 %2").arg(QLatin1String(command.name), QLatin1String(verb.name));
    }
    return words;
}

TEST(CommandLine, VersionIsTheOneCMakeSets)
{
    const ProgramRun run = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, QStringLiteral("vantrel " VANTREL_CMAKE_VERSION "\n"));
    EXPECT_EQ(run.err, QString());
}

TEST(CommandLine, EveryCommandHasItsOwnHelp)
{
    QStringList all = commandWords();
    all << QStringLiteral("theme");
    for (const QString& words : all) {
        SCOPED_TRACE(words.toStdString());
        for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const ProgramRun run = runProgram(words.split(QLatin1Char(' ')) << help);
            EXPECT_EQ(run.status, kExitOk);
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage:\n  vantrel %1").arg(words))) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("-h, --help"))) << run.out.toStdString();
            EXPECT_EQ(run.err, QString());
        }
    }
    // render lists the options it takes.
    const ProgramRun render = runProgram({QStringLiteral("theme"), QStringLiteral("render"), QStringLiteral("--help")});
    for (const char* option : {"--picture N", "--size W,H", "--smooth", "--back COLOR", "--target COLOR", "-o OUT.png"})
        EXPECT_TRUE(render.out.contains(QLatin1String(option))) << option;
}

// Unknown options, missing values, unknown commands and verbs: one line naming them, the usage, exit 2,
// nothing on standard output, nothing done.
TEST(CommandLine, BadOptionsExitTwoNamingThem)
{
    struct Case {
        QStringList arguments;
        QString firstLine;
    };
    const Case cases[] {
        {{QStringLiteral("--bogus")}, QStringLiteral("vantrel: unknown option '--bogus'")},
        {{QStringLiteral("-x")}, QStringLiteral("vantrel: unknown option '-x'")},
        {{QStringLiteral("bogus")}, QStringLiteral("vantrel: unknown command 'bogus'")},
        {{QStringLiteral("drives"), QStringLiteral("--frob")},
         QStringLiteral("vantrel drives: unknown option '--frob'")},
        {{QStringLiteral("unlock"), QStringLiteral("--force"), QStringLiteral("E:")},
         QStringLiteral("vantrel unlock: unknown option '--force'")},
        {{QStringLiteral("theme"), QStringLiteral("--all")}, QStringLiteral("vantrel theme: unknown option '--all'")},
        {{QStringLiteral("theme")}, QStringLiteral("vantrel theme: no verb given")},
        {{QStringLiteral("theme"), QStringLiteral("show")}, QStringLiteral("vantrel theme: unknown verb 'show'")},
        {{QStringLiteral("theme"), QStringLiteral("info"), QStringLiteral("--verbose=2"), QStringLiteral("a.vqs")},
         QStringLiteral("vantrel theme info: unknown option '--verbose'")},
        {{QStringLiteral("theme"), QStringLiteral("render"), QStringLiteral("a.vqs"), QStringLiteral("-o"),
          QStringLiteral("a.png"), QStringLiteral("--picture")},
         QStringLiteral("vantrel theme render: missing value after '--picture'")},
        {{QStringLiteral("theme"), QStringLiteral("render"), QStringLiteral("a.vqs"), QStringLiteral("--smooth=yes"),
          QStringLiteral("--frob"), QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("a.png")},
         QStringLiteral("vantrel theme render: unknown options '--frob', '-q'")},
        {{QStringLiteral("design"), QStringLiteral("--new"), QStringLiteral("form.vfm")},
         QStringLiteral("vantrel design: unknown option '--new'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.err.section(QLatin1Char('\n'), 0, 0), c.firstLine);
        EXPECT_TRUE(run.err.contains(QStringLiteral("sage:\n  vantrel "))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
}

// Options may carry their value after '=', and pack reads every word after its output file as a
// picture, so that a negative margin reaches the writer (which refuses it) rather than the parser.
TEST(CommandLine, ArgumentsReachTheCommandAsTyped)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    EXPECT_EQ(runCommandLine({QStringLiteral("theme"), QStringLiteral("pack"), QStringLiteral("/nonexistent/out.vqs"),
                              QStringLiteral("-1,5:/nonexistent/a.bmp")},
                             outStream, errStream),
              kExitFailure);
    EXPECT_TRUE(err.contains(QStringLiteral("/nonexistent/a.bmp"))) << err.toStdString();

    err.clear();
    EXPECT_EQ(runCommandLine({QStringLiteral("theme"), QStringLiteral("render"), QStringLiteral("/nonexistent/a.vqs"),
                              QStringLiteral("--back=-1"), QStringLiteral("--target=0x00FFFFFF"), QStringLiteral("-o"),
                              QStringLiteral("/nonexistent/a.png")},
                             outStream, errStream),
              kExitNothing); // read as given: the file is missing, which yields no picture
    EXPECT_FALSE(err.contains(QStringLiteral("usage:"))) << err.toStdString();
}

// The man page and the bash completion know every command and option the help text shows.
TEST(CommandLine, ManPageAndCompletionNameEveryCommand)
{
    const QString help = helpText();
    const QString manPage = readSource("docs/vantrel.1.scd");
    const QString completion = readSource("packaging/vantrel.bash");
    for (const QString& words : commandWords()) {
        SCOPED_TRACE(words.toStdString());
        EXPECT_TRUE(help.contains(QStringLiteral("  vantrel %1").arg(words)));
        EXPECT_TRUE(manPage.contains(QStringLiteral("\n*%1*").arg(words)));
        for (const QString& word : words.split(QLatin1Char(' ')))
            EXPECT_TRUE(completion.contains(QRegularExpression(QStringLiteral("'[^']*\\b%1\\b[^']*'").arg(word))));
    }
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    for (const QRegularExpressionMatch& m : option.globalMatch(help)) {
        SCOPED_TRACE(m.captured(1).toStdString());
        EXPECT_TRUE(manPage.contains(QStringLiteral("*%1*").arg(m.captured(1))));
        EXPECT_TRUE(completion.contains(m.captured(1)));
    }
}

// The main window's artwork shows the version in its footer. It is drawn by gen_artwork and kept
// under assets/, so a new version number needs `gen_artwork assets`; this finds a footer left behind.
// The footer as drawn now, stored as gen_artwork stores it (JPEG, quality 95), must match the kept
// file pixel for pixel: the same drawing gives the same JPEG.
TEST(CommandLine, TheWindowFooterShowsThisVersion)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the footer's text is drawn with this system's fonts; the stored picture is made on Linux";
#endif
    QByteArray encoded;
    QBuffer buffer(&encoded);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(tools::mainWindowBackground().save(&buffer, "JPEG", 95));
    const QImage drawn = QImage::fromData(encoded, "JPEG").convertToFormat(QImage::Format_RGB32);
    const QImage stored = QImage(test::sourceTree().filePath(QStringLiteral("assets/background.jpg")))
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull());
    ASSERT_EQ(stored.size(), drawn.size());
    const QRect footer(0, 287, drawn.width(), drawn.height() - 287);
    EXPECT_EQ(drawn.copy(footer), stored.copy(footer)) << "assets/background.jpg shows another version than "
                                                       << versionNumber().toStdString() << "; run gen_artwork assets";
}

} // namespace
} // namespace vt::cli
