/*
 * Turns an inspection report into a journal of reversible steps, then carries those steps out on
 * the drive. plan fills a RepairJournal through a Planner, which sorts each finding's steps into
 * four sections and joins them in finish. run checks the drive, records folder times, makes the
 * quarantine and journal folders, and then performs each step, marking it started before and done
 * after in the journal file. The Planner shares state across findings: the root's names, the names
 * taken in the quarantine, and the entries already moved. Because of that shared state, its Unhide
 * handling depends on which MoveContentBack findings came earlier.
 */
#include "repair/DriveRepair.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "repair/DriveInspector.h"
#include "repair/MountOwner.h"
#include "repair/RootTimesNote.h"
#include "repair/VolumeRoot.h"

#include <map>
#include <set>

namespace vt::repair {

namespace {

// The bits cleared to make a user's item visible.
constexpr int kHiddenSystem = AttrHidden | AttrSystem;
// The bits cleared before an entry goes into the quarantine, so it arrives there with none of
// them.
constexpr int kChangeable = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;
const QByteArray kSuffix = ".quarantined";

// A strict descendant, where the folder itself is not inside: {"A","b"} is inside {"A"}, but {"A"}
// is not inside {"A"}.
bool isInside(const EntryPath& path, const EntryPath& folder)
{
    return path.size() > folder.size() && path.mid(0, folder.size()) == folder;
}

// Case-folded, so "Docs" and "DOCS" count as the same name in the collision and quarantine-name
// sets.
QString folded(const QByteArray& name)
{
    return decodeName(name).toCaseFolded();
}

// The steps are laid out so that undo, replaying them backwards, meets every move back into the
// same folder in one run: first all attribute resets before the quarantine, then all moves into it,
// then the blank-named folders (their moves, then their items made visible, then the folder
// itself), then the items made visible. Undo puts each run back in the entries' former order in
// their folder, which on a FAT volume brings the directory's order back as far as the driver's
// choice of free slots allows; the order is not promised.
class Planner {
public:
    // Snapshots the root's names once; moveContentBack adds each name it brings back, so a later
    // item with the same folded name collides.
    Planner(VolumeRoot& root, RepairJournal& journal, bool all)
        : m_root(root)
        , m_journal(journal)
        , m_all(all)
    {
        for (const VolumeEntry& entry : m_root.list({}))
            m_rootNames.insert(folded(entry.name()));
    }

    void add(const Finding& finding, const std::vector<Finding>& findings)
    {
        // An empty path is the root itself, which no step acts on.
        if (finding.action == RepairAction::None || (finding.actionNeedsAll && !m_all) || finding.path.isEmpty())
            return;
        switch (finding.action) {
        case RepairAction::Quarantine:
            quarantine(finding.path, finding.attributes,
                       QStringLiteral("%1: %2").arg(verdictName(finding.verdict), finding.reason),
                       m_quarantineAttributes, m_quarantineMoves);
            break;
        case RepairAction::Unhide: {
            // Items of a blank-named folder are made visible when they are moved back; an item
            // deeper inside is made visible where its moved-back folder takes it.
            const auto wrapper = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
                return f.action == RepairAction::MoveContentBack && isInside(finding.path, f.path);
            });
            // The item is in no blank-named folder, so it is made visible in place.
            if (wrapper == findings.end()) {
                unhide(finding.path, finding.path, finding.attributes, m_unhidden);
            } else if (finding.path.size() > wrapper->path.size() + 1) {
                const EntryPath child = finding.path.mid(0, wrapper->path.size() + 1);
                if (m_movedBack.count(child))
                    unhide(finding.path.mid(wrapper->path.size()), finding.path, finding.attributes, m_unhidden);
                else if (!m_moved.count(child))
                    unhide(finding.path, finding.path, finding.attributes, m_unhidden);
            }
            break;
        }
        case RepairAction::MoveContentBack:
            moveContentBack(finding);
            break;
        case RepairAction::None:
            break;
        }
    }

    void finish()
    {
        // The order of these sections is the order run carries them out in.
        for (auto* section : {&m_quarantineAttributes, &m_quarantineMoves, &m_wrappers, &m_unhidden})
            m_journal.steps.insert(m_journal.steps.end(), section->begin(), section->end());
    }

private:
    using Steps = std::vector<RepairStep>;

    // Records each folder once; its times stay empty until run reads them just before changing
    // anything.
    void touch(const EntryPath& folder)
    {
        for (const FolderTimes& known : m_journal.folders)
            if (known.path == folder)
                return;
        m_journal.folders.push_back({folder, {}});
    }

    // The entry's place among its folder's entries as the volume stores them.
    int positionOf(const EntryPath& path)
    {
        // Each folder's stored order is read on first request and cached, so positions reflect the
        // folder before any planned move. A name not found there gives -1.
        const EntryPath folder = parentOf(path);
        auto found = m_orders.find(folder);
        if (found == m_orders.end())
            found = m_orders.emplace(folder, m_root.storedOrder(folder)).first;
        const auto at = std::find(found->second.begin(), found->second.end(), path.last());
        return at == found->second.end() ? -1 : static_cast<int>(at - found->second.begin());
    }

    // `now` is where the entry is while the plan is made (an item of a blank-named folder is made
    // visible under the name it gets in the root).
    void setAttributes(const EntryPath& path, const EntryPath& now, int before, int after, const QString& why,
                       Steps& out)
    {
        const auto found = m_root.entry(now);
        // A file with more than one link gets no step, only a note in leftAlone.
        if (found && found->isFile() && found->status.links > 1) {
            m_journal.leftAlone.append(
                QStringLiteral("the attributes of %1 stay as they are: the file has other names (hard links) too")
                    .arg(shownPath(now)));
            return;
        }
        RepairStep step;
        if (found)
            step.mode = found->status.mode;
        step.kind = RepairStep::Kind::SetAttributes;
        step.path = path;
        step.before = before;
        step.after = after;
        step.why = why;
        out.push_back(step);
    }

    void move(const EntryPath& from, const EntryPath& to, const QString& why, Steps& out)
    {
        RepairStep step;
        step.kind = RepairStep::Kind::Move;
        step.path = from;
        step.to = to;
        // The position is recorded so that undo can sort moves back into their former order.
        step.position = positionOf(from);
        step.why = why;
        out.push_back(step);
        touch(parentOf(from));
        // Marks the source as moved, so it is not quarantined twice and its children are skipped.
        m_moved.insert(from);
    }

    void quarantine(const EntryPath& path, int attributes, const QString& why, Steps& attributeSteps, Steps& moveSteps)
    {
        // Already planned to move, for instance by an earlier finding for the same path.
        if (m_moved.count(path))
            return;
        if (attributes & kChangeable)
            setAttributes(path, path, attributes, attributes & ~kChangeable,
                          QStringLiteral("clear the attributes before the quarantine"), attributeSteps);
        QByteArray name = path.last() + kSuffix;
        // The first quarantined "a.exe" becomes "a.exe.quarantined", and the next becomes "a.exe
        // (2).quarantined". Names are compared folded, so case variants also get numbered.
        for (int n = 2; m_quarantineNames.count(folded(name)); ++n)
            name = path.last() + " (" + QByteArray::number(n) + ")" + kSuffix;
        m_quarantineNames.insert(folded(name));
        move(path, m_journal.folder() << name, why, moveSteps);
    }

    void unhide(const EntryPath& path, const EntryPath& now, int attributes, Steps& out)
    {
        // No step is made when neither hidden nor system is set.
        if (attributes & kHiddenSystem)
            setAttributes(path, now, attributes, attributes & ~kHiddenSystem,
                          QStringLiteral("make the user's item visible"), out);
    }

    void moveContentBack(const Finding& wrapper)
    {
        Steps moves, unhidden, itself;
        bool keepsItems = false;
        // Each child moves back to the root under its own name unless it is already moving,
        // unreadable, or collides with a root name.
        for (const VolumeEntry& child : m_root.list(wrapper.path)) {
            if (m_moved.count(child.path))
                continue; // on its way to the quarantine
            // The entry was listed but its status is unknown, so it stays, and its folder counts
            // as keeping items.
            if (child.status.kind == EntryStatus::Kind::Unknown) {
                m_journal.leftAlone.append(
                    QStringLiteral("%1 stays where it is: %2").arg(shownPath(child.path), child.unreadable));
                keepsItems = true;
                continue; // listed, but not found by its name
            }
            const QString name = folded(child.name());
            if (m_rootNames.count(name)) {
                m_journal.leftAlone.append(
                    QStringLiteral("%1 stays where it is: the root already holds an item named %2")
                        .arg(shownPath(child.path), shownName(child.name())));
                keepsItems = true;
                continue;
            }
            m_rootNames.insert(name);
            // The target is the root, under the same name.
            const EntryPath target {child.name()};
            move(child.path, target, QStringLiteral("move the user's item back to the root"), moves);
            m_movedBack.insert(child.path);
            touch({});
            // The step names the root path, but the entry is looked up where it still is.
            unhide(target, child.path, child.attributes, unhidden);
        }
        // A folder left with items is made visible. An emptied one goes into the quarantine, with
        // its attribute and move steps both kept in `itself` so they follow the moves and unhides.
        if (keepsItems)
            unhide(wrapper.path, wrapper.path, wrapper.attributes, itself);
        else
            quarantine(wrapper.path, wrapper.attributes, QStringLiteral("the emptied blank-named folder"), itself,
                       itself);
        // For each folder, the order is its moves, then the unhides of its items, then the folder
        // itself.
        for (const Steps* part : {&moves, &unhidden, &itself})
            m_wrappers.insert(m_wrappers.end(), part->begin(), part->end());
    }

    VolumeRoot& m_root;
    RepairJournal& m_journal;
    bool m_all;
    std::set<QString> m_rootNames;
    std::set<QString> m_quarantineNames;
    std::set<EntryPath> m_moved;
    std::set<EntryPath> m_movedBack; // items of blank-named folders on their way back to the root
    std::map<EntryPath, std::vector<QByteArray>> m_orders;
    Steps m_quarantineAttributes, m_quarantineMoves, m_wrappers, m_unhidden;
};

} // namespace

DriveRepair::DriveRepair(VolumeRoot& root)
    : m_root(root)
{
}

RepairJournal DriveRepair::plan(const InspectionReport& report, bool all, const QDateTime& now)
{
    RepairJournal journal;
    journal.root = m_root.shown();
    // A suffix of -2, -3 and so on is added while a folder of that stamp already exists in the
    // quarantine.
    const QString base = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    journal.stamp = base;
    for (int n = 2; m_root.entry({QByteArray(kQuarantineFolder), journal.stamp.toUtf8()}); ++n)
        journal.stamp = QStringLiteral("%1-%2").arg(base).arg(n);
    Planner planner(m_root, journal, all);
    for (const Finding& finding : report.findings)
        planner.add(finding, report.findings);
    planner.finish();
    return journal;
}

void DriveRepair::run(RepairJournal& journal, int stopAfter)
{
    // Refused before the lock is taken, so nothing at all is touched.
    if (m_root.readOnly())
        throw RuntimeError(
            RuntimeError::PermissionDenied,
            QStringLiteral("Drive %1 is read-only (mounted read-only or write-protected); nothing was changed")
                .arg(m_root.shown()));
    // Held until run returns or throws.
    const DriveLock lock(m_root);
    const MountOwner owner(m_root);
    // A leftover journal blocks a new repair. One whose damage is set cannot be replayed and must
    // be set aside first.
    if (const auto unfinished = unfinishedRepair(m_root)) {
        if (unfinished->damage)
            throw RuntimeError(RuntimeError::PathFileAccess,
                               QStringLiteral("%1. Undo cannot replay it; set it aside (it is kept, renamed) to repair "
                                              "the drive again (vantrel undo --set-aside)")
                                   .arg(*unfinished->damage));
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair %1 of drive %2 did not finish; undo it first (vantrel undo)")
                               .arg(unfinished->stamp, m_root.shown()));
    }
    // An empty plan makes no folders and writes no journal.
    if (journal.steps.empty())
        return;
    // The folders' times before anything changes, the quarantine folder itself included.
    journal.folders.insert(journal.folders.begin(), FolderTimes {{}, {}});
    std::vector<FolderTimes> unique;
    for (FolderTimes& folder : journal.folders)
        if (std::none_of(unique.begin(), unique.end(), [&](const FolderTimes& f) { return f.path == folder.path; }))
            unique.push_back({folder.path, m_root.times(folder.path)});
    journal.folders = unique;
    const EntryPath quarantineRoot {QByteArray(kQuarantineFolder)};
    const auto planted = m_root.entry(quarantineRoot);
    // An existing non-folder under the quarantine name stops the repair before any change is made.
    if (planted && !planted->isFolder())
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 is not a folder, so nothing can be put into the quarantine; nothing was "
                                          "changed. Rename or delete it, then repair the drive again")
                               .arg(m_root.shown(quarantineRoot)));
    const bool madeQuarantine = !planted;
    if (!madeQuarantine)
        journal.folders.push_back({quarantineRoot, m_root.times(quarantineRoot)});
    std::optional<JournalFile> file;
    try {
        // Each folder made gets its parent's times set straight back, so that a repair cut before its
        // journal is in place leaves folders for the next undo to tidy away and no changed time.
        if (madeQuarantine) {
            // The note keeps the root's times for tidy in case the run is cut between making the
            // folder and setting the times back.
            const RootTimesNote note(m_root, journal.folders.front().times);
            m_root.makeFolder(quarantineRoot);
            m_root.setTimes({}, journal.folders.front().times);
        }
        m_root.makeFolder(journal.folder());
        if (!madeQuarantine)
            m_root.setTimes(quarantineRoot, journal.folders.back().times);
        // The journal file is the last thing made; any failure up to here is undone by the catch
        // below.
        file.emplace(JournalFile::create(m_root, journal));
    } catch (const RuntimeError&) {
        // Nothing was done: leave no trace of the start either.
        skipOnError([&] { m_root.removeFolder(journal.folder()); });
        // The note covers removing a quarantine folder this run made, just as it covered making
        // it.
        std::optional<RootTimesNote> note;
        if (madeQuarantine) {
            note.emplace(m_root, journal.folders.front().times);
            skipOnError([&] { m_root.removeFolder(quarantineRoot); });
        }
        // Every recorded folder gets its times back, the root's included.
        for (const FolderTimes& folder : journal.folders)
            skipOnError([&] { m_root.setTimes(folder.path, folder.times); });
        throw;
    }
    for (std::size_t i = 0; i < journal.steps.size(); ++i) {
        RepairStep& step = journal.steps[i];
        // A step is written as started before the change, so a cut leaves a step that undo checks
        // on the drive.
        step.state = RepairStep::State::Started;
        file->mark(i, step.state);
        if (step.kind == RepairStep::Kind::Move)
            m_root.move(step.path, step.to);
        else
            m_root.setAttributes(step.path, step.after);
        // Throws after the change and before the step is marked done, leaving it recorded as
        // started.
        if (static_cast<int>(i) == stopAfter)
            throw RuntimeError(
                RuntimeError::PathFileAccess,
                QStringLiteral("The repair was cut off after step %1 of %2").arg(i + 1).arg(journal.steps.size()));
        step.state = RepairStep::State::Done;
        file->mark(i, step.state);
    }
    // Set only after every step has been marked done.
    journal.finished = true;
    file->markFinished();
}

} // namespace vt::repair
