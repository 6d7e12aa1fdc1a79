/*
 * Turns the session's autostart of the watch on or off, or runs the watch itself. The options come
 * from the "watch" entry of the shared command table. A running watch claims a name on the session
 * bus, so only one runs per session. It takes volumes from udisks2 when that starts, and from the
 * mount table otherwise. It feeds them through StickWatch to a desktop notifier and stays in Qt's
 * event loop. Started with --autostart, it also quits once the autostart entry is removed.
 */
#include "app/cli/WatchCommand.h"

#include "app/cli/CliCommand.h"
#include "app/cli/CommandLine.h"
#include "app/watch/DesktopNotifier.h"
#include "app/watch/MountedVolumes.h"
#include "app/watch/StickInspector.h"
#include "app/watch/StickWatch.h"
#include "app/watch/UDisksVolumes.h"
#include "app/watch/WatchAutostart.h"
#include "platform/RuntimeError.h"
#include "platform/controls/QtMessageBox.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace vt::cli {

namespace {

// The name the watch holds on the session bus, so that a second one (the autostart entry and the
// systemd user unit both asked, say) ends at once.
const QString kWatchName = QStringLiteral("com.qorvi.Vantrel.Watch");

const QString kEnable = QStringLiteral("enable");
const QString kDisable = QStringLiteral("disable");

// Looks up the "watch" command by name; without one the span is empty.
std::span<const CliOption> watchOptions()
{
    for (const CliCommand& command : commands())
        if (QLatin1String(command.name) == QLatin1String("watch"))
            return command.options;
    return {};
}

// Prints the problem and both forms of the command, and returns kExitUsage so that callers can
// return it directly.
int usage(QTextStream& err, const QString& problem)
{
    err << "vantrel watch: " << problem << "\n"
        << "usage: vantrel watch [--notify-clean] [--english]\n"
           "       vantrel watch --enable [--notify-clean] [--english] | --disable\n";
    return kExitUsage;
}

// Runs the watch until the application quits.
int watch(const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const bool autostart = parser.isSet(QStringLiteral("autostart"));
    // A session started with the entry after the user turned the watch off does nothing.
    if (autostart && !watchswitch::enabled())
        return kExitOk;
    // Without a session bus there is neither a way to notify nor the single-instance name, so the
    // run fails with the bus's own error text.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        err << "vantrel watch: no session bus to raise notifications on: " << session.lastError().message() << '\n';
        return kExitFailure;
    }
    // The name is already held by another process in this session; a second watch is not an error
    // and exits 0.
    if (!session.registerService(kWatchName)) {
        out << "vantrel watch: a watch runs already in this session\n";
        return kExitOk;
    }
    installWidgetServices();
    QApplication::setQuitOnLastWindowClosed(false); // closing a report leaves the watch running

    const QDBusConnection system = QDBusConnection::systemBus();
    std::unique_ptr<VolumeSource> source;
    // udisks2 is used only if it is on the system bus and its start succeeds. Otherwise the mount
    // table is watched, with a note on `out`.
    if (UDisksVolumes::available(system)) {
        auto udisks = std::make_unique<UDisksVolumes>(system);
        if (udisks->start())
            source = std::move(udisks);
    }
    if (!source) {
        out << "vantrel watch: udisks2 is not on the system bus; watching the mount table\n";
        source = std::make_unique<MountedVolumes>();
    }
    // Flushed before the event loop, which may run for the whole session.
    out.flush();
    DesktopNotifier notifier(session);
    // `err` belongs to the caller and outlives exec(). Qt::endl flushes each message as it is
    // written.
    QObject::connect(&notifier, &DesktopNotifier::failed, [&err](const QString& reason) {
        err << "vantrel watch: the notification could not be shown: " << reason << Qt::endl;
    });
    StickWatch stickWatch(*source, notifier, std::make_shared<StickInspector>(),
                          {.english = parser.isSet(QStringLiteral("english")),
                           .notifyClean = parser.isSet(QStringLiteral("notify-clean"))});

    // Started by the entry, the watch ends when the user turns it off (the entry is removed).
    QFileSystemWatcher entryFolder;
    if (autostart) {
        // The folder is watched rather than the entry file. directoryChanged fires on the removal,
        // and enabled() is checked again because other changes in the folder fire too.
        entryFolder.addPath(QFileInfo(watchswitch::entryPath()).path());
        QObject::connect(&entryFolder, &QFileSystemWatcher::directoryChanged, [] {
            if (!watchswitch::enabled())
                QCoreApplication::quit();
        });
    }
    // The watcher, notifier and volume source are locals, so they live exactly as long as the
    // event loop.
    return QApplication::exec();
}

} // namespace

// Any argument not starting with "--", or --enable or --disable, means no windows. For example, []
// and ["--english"] give true, while ["--disable"] and ["-h"] give false.
bool watchShowsWindows(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1String("--")) || argument == QLatin1String("--enable")
            || argument == QLatin1String("--disable"))
            return false;
    return true;
}

int runWatch(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    // An empty problem text means the arguments parsed.
    if (const QString problem = parseArguments(parser, watchOptions(), arguments); !problem.isEmpty())
        return usage(err, problem);
    if (!parser.positionalArguments().isEmpty())
        return usage(err, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().constFirst()));
    const bool enable = parser.isSet(kEnable);
    const bool disable = parser.isSet(kDisable);
    if (enable && disable)
        return usage(err, QStringLiteral("--enable and --disable exclude each other"));
    // Only turning the autostart on or off is inside this handler; a RuntimeError from watch()
    // below is not caught here.
    try {
        if (enable) {
            // The executable's own path and the chosen flags go into the entry, so the session
            // later starts this same program with them.
            watchswitch::enable(QCoreApplication::applicationFilePath(), parser.isSet(QStringLiteral("english")),
                                parser.isSet(QStringLiteral("notify-clean")));
            out << "vantrel watch: on; it starts with your next session (" << watchswitch::entryPath()
                << "); run vantrel watch to start it now\n";
            return kExitOk;
        }
        if (disable) {
            watchswitch::disable();
            out << "vantrel watch: off; a watch the session started ends now\n";
            return kExitOk;
        }
    } catch (const RuntimeError& error) {
        err << "vantrel watch: " << error.description() << '\n';
        return kExitFailure;
    }
    return watch(parser, out, err);
}

} // namespace vt::cli
