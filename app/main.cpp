// The vantrel executable: the main window, or one of the subcommands for scripts and theme authors.
#include "app/Screenshot.h"
#include "app/frmindex.h"
#include "app/cli/CliCommand.h"
#include "platform/RuntimeError.h"
#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/DesktopSetup.h"
#include "platform/controls/QtMessageBox.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

// Style value passed to the message box service for the error shown when the main window cannot be
// built.
constexpr int kStyleCritical = 16;

// Runs the subcommand named by argv[1], which main only sends here when it does not start with
// '-'. The first entry of vt::cli::commands() with exactly that name wins; a name matching none
// prints the help text to stderr and returns kExitUsage.
int runSubcommand(int argc, char** argv)
{
    const char* name = argv[1];
    for (const vt::cli::CliCommand& command : vt::cli::commands()) {
        if (std::strcmp(command.name, name) != 0)
            continue;
        // Only commands that need widgets get a QApplication and the desktop setup; the others run
        // on a QCoreApplication. Either application lives until run returns.
        std::unique_ptr<QCoreApplication> app;
        if (command.needsWidgets) {
            app = std::make_unique<QApplication>(argc, argv);
            vt::DesktopSetup::apply();
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        // Drops the program name and the command name, so `vantrel <command> x y` hands the
        // command ["x", "y"].
        QStringList arguments = QCoreApplication::arguments().mid(2);
        return command.run(arguments);
    }
    QTextStream(stderr) << "vantrel: unknown command '" << name << "'\n\n" << vt::cli::helpText();
    return vt::cli::kExitUsage;
}

// `--screenshot FILE`: the main window rendered to PNG. Without a platform chosen by the caller it
// uses the offscreen one, so that it needs no display.
int runScreenshot(int argc, char** argv)
{
    // Exactly one argument must follow --screenshot: argc is 3 for `vantrel --screenshot out.png`.
    if (argc != 3) {
        QTextStream(stderr) << "vantrel: --screenshot needs one file name\n\n" << vt::cli::helpText();
        return vt::cli::kExitUsage;
    }
    // A platform the caller already set in QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vt::DesktopSetup::apply();
    return vt::saveMainWindowScreenshot(QString::fromLocal8Bit(argv[2]));
}

int runMainWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    vt::DesktopSetup::apply();
    // Widget services are installed before the window is built; the error path below asks
    // services() for its message box.
    vt::installWidgetServices();
    vt::installAccessibleFactory();
    std::unique_ptr<vt::frmindex> window;
    // A RuntimeError from the window's constructor is shown in a box and ends the program with
    // kExitFailure before any event loop runs.
    try {
        window = std::make_unique<vt::frmindex>();
    } catch (const vt::RuntimeError& e) {
        vt::services().messageBox().show(e.description(), kStyleCritical);
        return vt::cli::kExitFailure;
    }
    window->show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Only argv[1] decides the route, checked in this order: help, then --screenshot, then a bare
    // word as a subcommand. Any other argument starting with '-' is refused, and no argument at
    // all opens the window.
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        QTextStream(stdout) << vt::cli::helpText();
        return vt::cli::kExitOk;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--screenshot") == 0)
        return runScreenshot(argc, argv);
    if (argc >= 2 && argv[1][0] != '-')
        return runSubcommand(argc, argv);
    if (argc >= 2) {
        QTextStream(stderr) << "vantrel: unknown option '" << argv[1] << "'\n\n" << vt::cli::helpText();
        return vt::cli::kExitUsage;
    }
    return runMainWindow(argc, argv);
}
