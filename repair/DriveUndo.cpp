#include "repair/DriveUndo.h"

#include "platform/RuntimeError.h"
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/VolumeRoot.h"

#include <QJsonDocument>

#include <cerrno>

namespace vt::repair {

DriveUndo::DriveUndo(VolumeRoot& root)
    : m_root(root)
{
}

UndoOutcome DriveUndo::undo(const QString& wanted)
{
    if (m_root.readOnly())
        throw RuntimeError(
            RuntimeError::PermissionDenied,
            QStringLiteral("Drive %1 is read-only (mounted read-only or write-protected); nothing was changed")
                .arg(m_root.shown()));
    QString stamp = wanted;
    if (stamp.isEmpty()) {
        const QStringList stamps = journalStamps(m_root);
        if (stamps.isEmpty())
            throw RuntimeError(RuntimeError::FileNotFound,
                               QStringLiteral("Drive %1 holds no repair to undo").arg(m_root.shown()));
        stamp = stamps.last();
    }
    RepairJournal journal = loadJournal(m_root, stamp);
    UndoOutcome outcome;
    outcome.stamp = stamp;

    // Backwards, with each run of moves put back in the entries' former order in their folders
    // (parents before their content), so that a directory lists in its former order again.
    std::vector<RepairStep*> order;
    for (auto step = journal.steps.rbegin(); step != journal.steps.rend(); ++step)
        order.push_back(&*step);
    for (auto run = order.begin(); run != order.end();) {
        auto end = run;
        while (end != order.end() && (*end)->kind == RepairStep::Kind::Move)
            ++end;
        std::stable_sort(run, end, [](const RepairStep* a, const RepairStep* b) {
            return std::pair(a->path.size(), a->position) < std::pair(b->path.size(), b->position);
        });
        run = end == run ? end + 1 : end;
    }

    for (RepairStep* step : order) {
        if (step->state == RepairStep::State::Planned || step->state == RepairStep::State::Undone)
            continue;
        try {
            if (step->kind == RepairStep::Kind::Move) {
                const bool atTarget = m_root.entry(step->to).has_value();
                const bool atSource = m_root.entry(step->path).has_value();
                if (atTarget && !atSource) {
                    m_root.move(step->to, step->path);
                    outcome.done.append(
                        QStringLiteral("moved %1 back to %2").arg(shownPath(step->to), shownPath(step->path)));
                } else if (atTarget && atSource) {
                    outcome.problems.append(QStringLiteral("%1 cannot go back: %2 exists again")
                                                .arg(shownPath(step->to), shownPath(step->path)));
                    continue;
                } else if (!atSource) {
                    outcome.problems.append(QStringLiteral("%1 is gone from the drive").arg(shownPath(step->to)));
                    continue;
                }
                // Only at its source: the step was cut off before the move happened.
            } else {
                if (!m_root.entry(step->path)) {
                    outcome.problems.append(QStringLiteral("%1 is gone from the drive").arg(shownPath(step->path)));
                    continue;
                }
                m_root.setAttributes(step->path, step->before);
                outcome.done.append(QStringLiteral("set the attributes of %1 back to %2")
                                        .arg(shownPath(step->path), attributeLetters(step->before)));
            }
            step->state = RepairStep::State::Undone;
        } catch (const RuntimeError& error) {
            outcome.problems.append(error.description());
        }
    }

    if (!outcome.complete()) {
        // Keep the journal and what is left in the quarantine, with the steps taken back marked.
        journal.finished = true;
        m_root.writeFile(journal.file(), QJsonDocument(journal.toJson()).toJson(QJsonDocument::Indented));
        return outcome;
    }
    m_root.removeFile(journal.file());
    EntryPath unfinishedWrite = journal.file();
    unfinishedWrite.last() += ".new";
    if (m_root.entry(unfinishedWrite))
        skipOnError([&] { m_root.removeFile(unfinishedWrite); });
    skipOnError([&] { m_root.removeFolder(journal.folder()); });
    skipOnError([&] { m_root.removeFolder({QByteArray(kQuarantineFolder)}); }); // only when empty
    for (const FolderTimes& folder : journal.folders)
        if (m_root.entry(folder.path))
            skipOnError([&] { m_root.setTimes(folder.path, folder.times); });
    return outcome;
}

} // namespace vt::repair
