// The vantrel executable: the main window, or one of the subcommands for scripts and theme authors.
#include "app/Screenshot.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CommandLine.h"
#include "app/frmindex.h"
#include "platform/RuntimeError.h"
#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/DesktopSetup.h"
#include "platform/controls/QtMessageBox.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

#if defined(_WIN32)
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

#if defined(_WIN32)
// A window program has no console of its own. Run from one, it writes to its parent's console, where
// the output was not sent elsewhere (a file or a pipe keeps it).
void useParentConsole()
{
    const bool outSet = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
    const bool errSet = GetStdHandle(STD_ERROR_HANDLE) != nullptr;
    if ((outSet && errSet) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!outSet)
        (void)std::freopen("CONOUT$", "w", stdout);
    if (!errSet)
        (void)std::freopen("CONOUT$", "w", stderr);
}
#endif

// The arguments after the program's name. On Windows they come from the command line as the system
// holds it (UTF-16), not from argv, whose ANSI copy loses what the code page cannot spell.
QStringList commandArguments(int argc, char** argv)
{
    QStringList arguments;
#if defined(_WIN32)
    (void)argv;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
        if (count == argc)
            return arguments;
        arguments.clear();
    }
#endif
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// `vantrel <command> ...`, --help and --version. The line is read before any application exists,
// so that --help and usage errors need no display even for a command that shows windows.
int runCommandLine(int argc, char** argv)
{
    const QStringList arguments = commandArguments(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const vt::cli::Invocation invocation = vt::cli::readCommandLine(arguments, out, err);
    if (!invocation.command)
        return invocation.status;
    // A run that shows windows makes a QApplication; any other, usage errors included, needs no
    // display (making a QApplication without one aborts).
    const auto shows = invocation.command->showsWindows;
    std::unique_ptr<QCoreApplication> app;
    if (shows && shows(invocation.arguments)) {
        app = std::make_unique<QApplication>(argc, argv);
        vt::DesktopSetup::apply();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return invocation.command->run(invocation.arguments, out, err);
}

// Qt's platform that draws without a display: "offscreen" on Linux; Windows' Qt has none, and
// "minimal" draws into memory there, with the system's fonts when asked.
#if defined(_WIN32)
constexpr char kWindowlessPlatform[] = "minimal:enable_fonts";
#else
constexpr char kWindowlessPlatform[] = "offscreen";
#endif

// `--screenshot FILE`: the main window rendered to PNG. Without a platform chosen by the caller it
// uses the offscreen one, so that it needs no display.
int runScreenshot(int argc, char** argv)
{
    if (argc != 3) {
        QTextStream(stderr) << "vantrel: --screenshot needs one file name\n\n" << vt::cli::helpText();
        return vt::cli::kExitUsage;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", kWindowlessPlatform);
    QApplication app(argc, argv);
    // The picture shows no message box, so Qt's translations are not needed.
    vt::DesktopSetup::registerFonts();
    return vt::saveMainWindowScreenshot(commandArguments(argc, argv).at(1));
}

int runMainWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    // The first picture needs the fonts; Qt's translations, for the buttons of message boxes, are
    // installed once the window has been painted, before any box can be asked for.
    vt::DesktopSetup::registerFonts();
    vt::installWidgetServices();
    vt::installAccessibleFactory();
    std::unique_ptr<vt::frmindex> window;
    try {
        window = std::make_unique<vt::frmindex>();
    } catch (const vt::RuntimeError& e) {
        vt::DesktopSetup::installQtTranslations();
        vt::services().messageBox().show(e.description(), vt::MessageBoxService::StyleCritical);
        return vt::cli::kExitFailure;
    }
    QObject::connect(window.get(), &vt::frmindex::firstPainted, [] { vt::DesktopSetup::installQtTranslations(); });
    window->show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    useParentConsole();
#endif
    if (argc >= 2 && std::strcmp(argv[1], "--screenshot") == 0)
        return runScreenshot(argc, argv);
    if (argc >= 2)
        return runCommandLine(argc, argv);
    return runMainWindow(argc, argv);
}
