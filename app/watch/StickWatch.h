#pragma once

#include "app/watch/DesktopNotifier.h"
#include "app/watch/WatchTexts.h"
#include "repair/DriveInspector.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace vt {

class InspectDialog;
class StickInspector;
class VolumeSource;

// The watch: every removable volume the source reports mounted is inspected on a worker thread
// (read-only; the watch never repairs on its own), and a volume where something malicious or
// suspicious was found raises one notification with the actions Inspect… and Ignore. Inspect…
// opens the report dialog on that drive. A clean volume raises nothing unless asked. A volume that
// goes away before its inspection ends raises nothing: its result is thrown away when it comes.
class StickWatch : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool english = false;
        bool notifyClean = false;
    };

    StickWatch(VolumeSource& source, DesktopNotifier& notifier, std::shared_ptr<const StickInspector> inspector,
               Options options, QObject* parent = nullptr);
    ~StickWatch() override;

    // The volumes being inspected whose result is still wanted.
    int inspecting() const { return static_cast<int>(m_running.size()); }
    // Waits until no inspection runs on a worker thread (their results are delivered later, by the
    // event loop).
    void waitForWorkers();
    // The report opened last by an Inspect action (hidden once closed), or null.
    InspectDialog* report() const { return m_report.get(); }
    // Opens the report dialog on a drive root or folder, as the Inspect action does.
    void openReport(const QString& root);

signals:
    // An inspection's result was taken: `problems` whether it found anything malicious or
    // suspicious (a failure to read the volume counts as none).
    void inspected(const QString& root, bool problems);
    // A result came for a volume that went away meanwhile, and was thrown away.
    void discarded(const QString& key);

private:
    struct Outcome {
        std::optional<repair::InspectionReport> report;
        QString error;
    };

    void volumeMounted(const QString& key, const QString& folder);
    void volumeGone(const QString& key);
    void finished(const QString& key, quint64 run, const Outcome& outcome);
    void actionInvoked(const QString& root, const QString& action);

    DesktopNotifier& m_notifier;
    std::shared_ptr<const StickInspector> m_inspector;
    Options m_options;
    WatchTexts m_texts;
    struct Running {
        quint64 run;
        QString root; // the drive root ("E:\") or the folder, as the notification names it
    };
    QHash<QString, Running> m_running; // volume key → its inspection
    quint64 m_lastRun = 0;
    std::unique_ptr<InspectDialog> m_report;
    QThreadPool m_pool; // last: its workers are waited for before anything above goes
};

// The drive root ("E:\") the drive table gives a folder, or the folder itself when no letter names it.
QString rootOfFolder(const QString& folder);

} // namespace vt
