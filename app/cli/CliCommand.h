#pragma once

#include <QStringList>
#include <QTextStream>

#include <span>

namespace vt::cli {

// Exit statuses shared by the subcommands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNothing = 3; // the command had nothing to act on

// Runs a command on the arguments after its words: normal output to `out`, messages to `err`;
// returns the exit status.
using CliRun = int (*)(const QStringList& arguments, QTextStream& out, QTextStream& err);

// An option a command takes, as its parser knows it and its --help lists it.
struct CliOption {
    const char* name;                // "picture" stands for --picture; a one-letter name such as "o" for -o
    const char* valueName = nullptr; // the value as --help names it; null for an option without a value
    const char* description = "";
};

// One subcommand, `vantrel <name> <arguments...>`, or a group of verbs, `vantrel <name> <verb> ...`.
struct CliCommand {
    const char* name;         // the word, e.g. "drives", "theme" or "render"
    const char* usage = "";   // the argument synopsis; one line per form of the command
    const char* summary = ""; // what it does, for --help; more lines start with six blanks
    CliRun run = nullptr;     // null for a group
    // A command without options gets its arguments with "--" and --help taken out; one with options
    // gets them as typed and reads them with parseArguments (app/cli/CommandLine.h).
    std::span<const CliOption> options = {};
    std::span<const CliCommand> verbs = {}; // a group's verbs
    // Whether a run with these arguments shows windows (it then runs in a QApplication); null for a
    // command that never does. A usage error needs no display, so it answers false for one.
    bool (*showsWindows)(const QStringList& arguments) = nullptr;
    bool optionsEndAtFirstArgument = false; // later words are arguments even if they start with '-'
};

// Every subcommand, in the order --help lists them (app/cli/Commands.cpp).
std::span<const CliCommand> commands();

// The text of --help.
QString helpText();

// The version of the program, as --version shows it.
QString versionText();

} // namespace vt::cli
