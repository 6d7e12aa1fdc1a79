#pragma once

#include <QStringList>

#include <span>

namespace vt::cli {

// Exit statuses shared by the subcommands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNothing = 3;     // the command had nothing to act on

// One subcommand of the executable: `vantrel <name> <args...>`.
struct CliCommand {
    const char* name;        // the first word, e.g. "drives" or "theme"
    const char* usage;       // the argument synopsis shown by --help
    const char* summary;     // one line of what it does
    int (*run)(const QStringList& arguments);   // arguments after the name; returns the exit status
    bool needsWidgets;       // true when it shows windows (it then runs in a QApplication)
};

// Every subcommand, in the order --help lists them (app/cli/Commands.cpp).
std::span<const CliCommand> commands();

// The text of --help.
QString helpText();

} // namespace vt::cli
