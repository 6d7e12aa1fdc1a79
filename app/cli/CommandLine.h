#pragma once

#include "app/cli/CliCommand.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <span>

// Reading the command line: the command it names, --help and --version, and the one-line errors
// for unknown commands, unknown options and missing values, each followed by the usage (exit 2).
namespace vt::cli {

// What a command line asks for.
struct Invocation {
    const CliCommand* command = nullptr; // the command to run; null when the line is answered already
    QStringList arguments;               // the command's arguments, after its words
    int status = kExitOk;                // the exit status when there is no command to run
};

// Reads the words after the program name. --help, --version and errors are answered here, on
// `out` and `err`; the result then names no command.
Invocation readCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// readCommandLine, then the command it names, in the application that is running.
int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Reads `arguments` with a parser that knows `options` and -h/--help. Returns what is wrong with
// them as a line for the usage error, or empty text. A command with options reads its arguments
// with this again, so that it understands them exactly as the dispatch did.
QString parseArguments(QCommandLineParser& parser, std::span<const CliOption> options, const QStringList& arguments,
                       bool optionsEndAtFirstArgument = false);

// The synopsis lines of a command named by `words` ("theme render"), each "  vantrel <words> ...".
QString usageLines(const QString& words, const CliCommand& command);

// The text of `vantrel <words> --help`.
QString commandHelpText(const QString& words, const CliCommand& command);

} // namespace vt::cli
