/*
 * Turns the words after the program name into an Invocation. readCommandLine answers --help,
 * --version and top-level errors itself, finds the named command, and hands the remaining words to
 * readCommand. readCommand walks down through a group's verbs, recursing until it reaches an entry
 * with a run function. parseArguments builds a QCommandLineParser from a command's CliOption list
 * plus -h/--help and turns a parse failure into one lowercase line; usageError prints that line
 * with the command's synopsis for exit 2. usageLines and commandHelpText render help from the same
 * CliCommand table the parser reads, and runCommandLine calls a run function only when
 * readCommandLine left one to call.
 */
#include "app/cli/CommandLine.h"

#include <QCommandLineOption>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vt::cli {

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// A one-letter name gets one dash and any longer name two: "o" gives "-o" and "dry-run" gives
// "--dry-run". This matches how parseArguments accepts them in ParseAsLongOptions mode.
QString dashed(const char* name)
{
    return QString::fromLatin1(std::strlen(name) == 1 ? "-" : "--") + QString::fromLatin1(name);
}

// The arguments the parser did not know, as they were typed (without a value given with '=').
QString unknownOptionsText(const QCommandLineParser& parser, const QStringList& arguments)
{
    // Collects the words as the user typed them, so the message shows "--sise" rather than the
    // parser's bare "sise".
    QStringList typed;
    for (const QString& argument : arguments) {
        // Words after "--" are positional, so none of them can be an unknown option.
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        // Cuts any value given with '=': "--back=0x10" is compared as "--back".
        const QString word = argument.section(QLatin1Char('='), 0, 0);
        // Drops one dash, then a second if there is one, so both "-x" and "--x" become "x" to
        // match unknownOptionNames.
        QString name = word.mid(1);
        if (name.startsWith(QLatin1Char('-')))
            name = name.mid(1);
        if (parser.unknownOptionNames().contains(name) && !typed.contains(word))
            typed.append(QLatin1Char('\'') + word + QLatin1Char('\''));
    }
    if (typed.isEmpty()) // not expected; the parser's own names then
        for (const QString& name : parser.unknownOptionNames())
            typed.append(QLatin1Char('\'') + name + QLatin1Char('\''));
    // One name gives "unknown option '--x'"; two or more give "unknown options '--x', '--y'".
    return (typed.size() == 1 ? QStringLiteral("unknown option ") : QStringLiteral("unknown options "))
        + typed.join(QStringLiteral(", "));
}

// Writes "vantrel <words>: <problem>" and then every synopsis line of the command, or of all its
// verbs for a group, to err. It always returns kExitUsage.
int usageError(const QString& words, const CliCommand& command, const QString& problem, QTextStream& err)
{
    err << "vantrel " << words << ": " << problem << "\nusage:\n" << usageLines(words, command) << Qt::flush;
    return kExitUsage;
}

// Reads the arguments of `command`, named by `words`, and of its verbs.
Invocation readCommand(const QString& words, const CliCommand& command, const QStringList& arguments, QTextStream& out,
                       QTextStream& err)
{
    // A group ends its own options at the first word. With "theme render FILE --picture 1", the
    // "--picture 1" then stays a positional word for the render verb's own parse instead of
    // failing here as unknown.
    const bool group = !command.verbs.empty();
    QCommandLineParser parser;
    const QString problem
        = parseArguments(parser, command.options, arguments, group || command.optionsEndAtFirstArgument);
    if (!problem.isEmpty())
        return {nullptr, {}, usageError(words, command, problem, err)};
    // --help is answered at the deepest level reached, so "theme render --help" shows the verb's
    // help and "theme --help" the group's.
    if (parser.isSet(kHelp)) {
        out << commandHelpText(words, command) << Qt::flush;
        return {nullptr, {}, kExitOk};
    }
    const QStringList positional = parser.positionalArguments();
    if (!group) {
        // A command without options of its own gets its arguments with "--" and --help taken out;
        // one with options reads them again with parseArguments.
        return {&command, command.options.empty() ? positional : arguments, kExitOk};
    }
    // A group given no further word stops here with exit 2 rather than picking a default verb.
    if (positional.isEmpty())
        return {nullptr, {}, usageError(words, command, QStringLiteral("no verb given"), err)};
    const auto verb = std::ranges::find_if(
        command.verbs, [&](const CliCommand& v) { return positional.front() == QLatin1String(v.name); });
    if (verb == command.verbs.end())
        return {
            nullptr, {}, usageError(words, command, QStringLiteral("unknown verb '%1'").arg(positional.front()), err)};
    // Recurses with the verb appended to the words, e.g. "theme" becomes "theme render", and with
    // the words after the verb as its arguments.
    return readCommand(words + QLatin1Char(' ') + QLatin1String(verb->name), *verb, positional.mid(1), out, err);
}

} // namespace

QString parseArguments(QCommandLineParser& parser, std::span<const CliOption> options, const QStringList& arguments,
                       bool optionsEndAtFirstArgument)
{
    // Long options take one or two dashes; a one-letter option such as -o is a name of its own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // With this mode, "-x" after the first positional word is kept as an argument instead of being
    // parsed as an option.
    if (optionsEndAtFirstArgument)
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // -h and --help are one option, so isSet(kHelp) is true for either spelling.
    parser.addOption(QCommandLineOption(QStringList {QStringLiteral("h"), kHelp}));
    for (const CliOption& option : options) {
        QCommandLineOption parsed(QString::fromLatin1(option.name));
        if (option.valueName)
            parsed.setValueName(QString::fromLatin1(option.valueName));
        parser.addOption(parsed);
    }
    // The parser takes the first word for the program's name.
    if (parser.parse(QStringList {QStringLiteral("vantrel")} + arguments))
        return {};
    // Unknown options get this module's own wording. Other failures, such as a missing value, fall
    // through to the parser's errorText.
    if (!parser.unknownOptionNames().isEmpty())
        return unknownOptionsText(parser, arguments);
    // "Missing value after '--size'." and the like: the parser's words, as one line of ours.
    QString text = parser.errorText();
    // Reshapes the parser's sentence into the style of the other usage lines: "Missing value after
    // '--size'." becomes "missing value after '--size'".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// A group produces the lines of each of its verbs in turn, recursing with the verb appended to the
// words. A leaf produces one line per newline-separated form in its usage.
QString usageLines(const QString& words, const CliCommand& command)
{
    QString text;
    if (!command.verbs.empty()) {
        for (const CliCommand& verb : command.verbs)
            text += usageLines(words + QLatin1Char(' ') + QLatin1String(verb.name), verb);
        return text;
    }
    for (const QString& line : QString::fromUtf8(command.usage).split(QLatin1Char('\n')))
        text += QStringLiteral("  vantrel %1\n").arg(QStringLiteral("%1 %2").arg(words, line).trimmed());
    return text;
}

QString commandHelpText(const QString& words, const CliCommand& command)
{
    QString text = QStringLiteral("usage:\n") + usageLines(words, command) + QLatin1Char('\n');
    // The summary's further lines carry the six blanks of the overall --help; here they start flush.
    QString summary = QString::fromUtf8(command.summary);
    // Removes the six-blank indent the overall --help needs for continuation lines, so here they
    // start at the left margin.
    summary.replace(QStringLiteral("\n      "), QStringLiteral("\n"));
    text += summary + QLatin1Char('\n');
    if (!command.verbs.empty())
        text += QStringLiteral("\nEach verb has its own help: vantrel %1 %2 --help\n")
                    .arg(words, QLatin1String(command.verbs.front().name));

    struct Row {
        QString names;
        QString description;
    };
    std::vector<Row> rows;
    for (const CliOption& option : command.options) {
        QString names = dashed(option.name);
        if (option.valueName)
            names += QLatin1Char(' ') + QString::fromLatin1(option.valueName);
        rows.push_back({names, QString::fromUtf8(option.description)});
    }
    rows.push_back({QStringLiteral("-h, --help"), QStringLiteral("show this text")});
    // The names column is padded to its longest entry. If the longest is "--clamav-db DIR" (15
    // characters), "--json" is padded to 15 so the descriptions line up.
    qsizetype width = 0;
    for (const Row& row : rows)
        width = std::max(width, row.names.size());
    text += QStringLiteral("\noptions:\n");
    for (const Row& row : rows)
        text += QStringLiteral("  %1  %2\n").arg(row.names.leftJustified(width), row.description);
    return text;
}

Invocation readCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    static constexpr CliOption kTopOptions[] {{"version"}};
    // Top-level options end at the first word, so in "vantrel inspect E: --json" the --json is
    // left for inspect. Only --version and -h/--help are known here.
    const QString problem = parseArguments(parser, kTopOptions, arguments, true);
    if (!problem.isEmpty()) {
        err << "vantrel: " << problem << "\n\n" << helpText() << Qt::flush;
        return {nullptr, {}, kExitUsage};
    }
    if (parser.isSet(kHelp)) {
        out << helpText() << Qt::flush;
        return {nullptr, {}, kExitOk};
    }
    if (parser.isSet(kVersion)) {
        out << versionText() << '\n' << Qt::flush;
        return {nullptr, {}, kExitOk};
    }
    const QStringList positional = parser.positionalArguments();
    // value(0) gives empty text when no words were typed, which selects the "no command given"
    // message below.
    const QString name = positional.value(0);
    for (const CliCommand& command : commands())
        if (name == QLatin1String(command.name))
            return readCommand(name, command, positional.mid(1), out, err);
    err << "vantrel: "
        << (name.isEmpty() ? QStringLiteral("no command given") : QStringLiteral("unknown command '%1'").arg(name))
        << "\n\n"
        << helpText() << Qt::flush;
    return {nullptr, {}, kExitUsage};
}

int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const Invocation invocation = readCommandLine(arguments, out, err);
    // A null command means the line was already answered (help, version or an error) and the
    // stored status is the exit status.
    if (!invocation.command)
        return invocation.status;
    return invocation.command->run(invocation.arguments, out, err);
}

} // namespace vt::cli
