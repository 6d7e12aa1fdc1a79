/*
 * Inspects each newly mounted volume on a single worker thread and turns the result into a desktop
 * notification. volumeMounted records the key with a run number and the root, then queues the
 * inspection. The worker posts its outcome back to the watch's thread, where finished() keeps it
 * only if the key is still recorded with the same run. The notification is tagged with the root,
 * so an Inspect or default action from the notifier opens the report dialog on that root.
 */
#include "app/watch/StickWatch.h"

#include "app/InspectDialog.h"
#include "app/watch/StickInspector.h"
#include "app/watch/VolumeSource.h"
#include "platform/RuntimeError.h"
#include "platform/drives/DrivePath.h"
#include "platform/drives/DriveTable.h"
#include "platform/services/Services.h"
#include "repair/ShownText.h"

#include <QTextStream>

namespace vt {

namespace {

const QString kInspectAction = QStringLiteral("inspect");
const QString kIgnoreAction = QStringLiteral("ignore");
// What most servers invoke on a click on the notification itself.
const QString kDefaultAction = QStringLiteral("default");

} // namespace

// Refreshes the drive table first, so that letters for a freshly mounted folder are known. Letters
// are tried from A to Z and the first whose folder equals the given one wins; a folder mapped to E
// gives driveRoot('E').
QString rootOfFolder(const QString& folder)
{
    DriveTable& drives = services().drives();
    drives.refresh();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (drives.folderOf(QLatin1Char(letter)) == folder)
            return driveRoot(QLatin1Char(letter));
    return folder;
}

StickWatch::StickWatch(VolumeSource& source, DesktopNotifier& notifier, std::shared_ptr<const StickInspector> inspector,
                       Options options, QObject* parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_inspector(std::move(inspector))
    , m_options(options)
    , m_texts {options.english}
{
    // One stick at a time: two sticks plugged together are inspected one after the other.
    m_pool.setMaxThreadCount(1);
    connect(&source, &VolumeSource::mounted, this, &StickWatch::volumeMounted);
    connect(&source, &VolumeSource::gone, this, &StickWatch::volumeGone);
    connect(&m_notifier, &DesktopNotifier::actionInvoked, this, &StickWatch::actionInvoked);
}

StickWatch::~StickWatch()
{
    // Waiting here, before any member is destroyed, keeps a running worker from touching the watch
    // while it is torn down.
    waitForWorkers();
}

void StickWatch::waitForWorkers()
{
    m_pool.waitForDone();
}

void StickWatch::volumeMounted(const QString& key, const QString& folder)
{
    // Each mount gets a new run number, so a volume unplugged and plugged in again under the same
    // key discards the older inspection's result.
    const quint64 run = ++m_lastRun;
    m_running.insert(key, Running {run, rootOfFolder(folder)});
    // The lambda holds its own copy of the shared inspector, which keeps it alive while the worker
    // uses it.
    m_pool.start([this, key, folder, run, inspector = m_inspector] {
        Outcome outcome;
        try {
            outcome.report = inspector->inspect(folder);
        } catch (const RuntimeError& error) {
            // A RuntimeError becomes the error text, and the report stays empty.
            outcome.error = error.description();
        }
        // Delivered on the watch's thread; a watch deleted meanwhile drops the event with the result.
        QMetaObject::invokeMethod(
            this, [this, key, run, outcome = std::move(outcome)] { finished(key, run, outcome); },
            Qt::QueuedConnection);
    });
}

void StickWatch::volumeGone(const QString& key)
{
    // Only the record goes; the running inspection finishes, and finished() discards its result.
    m_running.remove(key);
}

void StickWatch::finished(const QString& key, quint64 run, const Outcome& outcome)
{
    const auto running = m_running.constFind(key);
    // No record, or a record from a later mount, means the result is stale.
    if (running == m_running.cend() || running->run != run) {
        emit discarded(key);
        return;
    }
    const QString root = running->root;
    m_running.erase(running);
    if (!outcome.report) {
        // Root and error are escaped before they reach the terminal.
        QTextStream(stderr) << "vantrel watch: " << repair::escapedText(root) << ": "
                            << repair::escapedText(outcome.error) << '\n';
        emit inspected(root, false);
        return;
    }
    const int malicious = outcome.report->count(repair::Verdict::Malicious);
    const int suspicious = outcome.report->count(repair::Verdict::Suspicious);
    const bool problems = outcome.report->hasProblems();
    // Malicious findings raise a critical notification, anything else a normal one.
    if (problems || m_options.notifyClean) {
        const QString shown = repair::escapedText(root);
        // The default and Inspect actions both carry the Inspect label; the default one is what a
        // click on the notification body sends.
        m_notifier.notify(root, m_texts.summary(shown, malicious, suspicious), m_texts.body(malicious, suspicious),
                          {{kDefaultAction, m_texts.inspect()},
                           {kInspectAction, m_texts.inspect()},
                           {kIgnoreAction, m_texts.ignore()}},
                          malicious > 0 ? DesktopNotifier::Critical : DesktopNotifier::Normal);
    }
    emit inspected(root, problems);
}

void StickWatch::actionInvoked(const QString& root, const QString& action)
{
    // Ignore, or any other action, does nothing.
    if (action == kInspectAction || action == kDefaultAction)
        openReport(root);
}

void StickWatch::openReport(const QString& root)
{
    // One report at a time, as the window's menu has it; the watch keeps it until the next.
    m_report = std::make_unique<InspectDialog>(root, InspectTexts {m_options.english});
    // Replacing m_report above destroys the previous dialog.
    m_report->show();
    m_report->raise();
    m_report->activateWindow();
}

} // namespace vt
