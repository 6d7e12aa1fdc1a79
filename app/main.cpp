// The vantrel executable: the main window, or one of the subcommands for scripts and theme authors.
#include "app/cli/CliCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

int runSubcommand(int argc, char** argv)
{
    const char* name = argv[1];
    for (const vt::cli::CliCommand& command : vt::cli::commands()) {
        if (std::strcmp(command.name, name) != 0)
            continue;
        std::unique_ptr<QCoreApplication> app;
        if (command.needsWidgets)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QCoreApplication>(argc, argv);
        QStringList arguments = QCoreApplication::arguments().mid(2);
        return command.run(arguments);
    }
    QTextStream(stderr) << "vantrel: unknown command '" << name << "'\n\n" << vt::cli::helpText();
    return vt::cli::kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        QTextStream(stdout) << vt::cli::helpText();
        return vt::cli::kExitOk;
    }
    if (argc >= 2 && argv[1][0] != '-')
        return runSubcommand(argc, argv);
    // The main window arrives with frmindex; until then the program explains itself.
    QTextStream(stdout) << vt::cli::helpText();
    return vt::cli::kExitOk;
}
