#include "repair/DriveRepair.h"

#include "platform/JsonErrorText.h"
#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "repair/DriveInspector.h"
#include "repair/VolumeRoot.h"

#include <QJsonDocument>

#include <map>
#include <set>

namespace vt::repair {

namespace {

constexpr int kHiddenSystem = AttrHidden | AttrSystem;
constexpr int kChangeable = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;
const QByteArray kSuffix = ".quarantined";

EntryPath parentOf(const EntryPath& path)
{
    return path.mid(0, path.size() - 1);
}

bool isInside(const EntryPath& path, const EntryPath& folder)
{
    return path.size() > folder.size() && path.mid(0, folder.size()) == folder;
}

QString folded(const QByteArray& name)
{
    return decodeName(name).toCaseFolded();
}

// The steps are laid out so that undo, replaying them backwards, meets every move back into the
// same folder in one run: first all attribute resets before the quarantine, then all moves into it,
// then the blank-named folders (their moves, then their items made visible, then the folder
// itself), then the items made visible. Undo puts each run back in the entries' former order in
// their folder, so that a FAT volume's directory lists in its former order again.
class Planner {
public:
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
        if (finding.action == RepairAction::None || (finding.actionNeedsAll && !m_all) || finding.path.isEmpty())
            return;
        switch (finding.action) {
        case RepairAction::Quarantine:
            quarantine(finding.path, finding.attributes,
                       QStringLiteral("%1: %2").arg(verdictName(finding.verdict), finding.reason),
                       m_quarantineAttributes, m_quarantineMoves);
            break;
        case RepairAction::Unhide: {
            // Items of a blank-named folder are made visible when they are moved back.
            const bool inWrapper = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
                return f.action == RepairAction::MoveContentBack && isInside(finding.path, f.path);
            });
            if (!inWrapper)
                unhide(finding.path, finding.attributes, m_unhidden);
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
        for (auto* section : {&m_quarantineAttributes, &m_quarantineMoves, &m_wrappers, &m_unhidden})
            m_journal.steps.insert(m_journal.steps.end(), section->begin(), section->end());
    }

private:
    using Steps = std::vector<RepairStep>;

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
        const EntryPath folder = parentOf(path);
        auto found = m_orders.find(folder);
        if (found == m_orders.end())
            found = m_orders.emplace(folder, m_root.storedOrder(folder)).first;
        const auto at = std::find(found->second.begin(), found->second.end(), path.last());
        return at == found->second.end() ? -1 : static_cast<int>(at - found->second.begin());
    }

    void setAttributes(const EntryPath& path, int before, int after, const QString& why, Steps& out)
    {
        RepairStep step;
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
        step.position = positionOf(from);
        step.why = why;
        out.push_back(step);
        touch(parentOf(from));
        m_moved.insert(from);
    }

    void quarantine(const EntryPath& path, int attributes, const QString& why, Steps& attributeSteps, Steps& moveSteps)
    {
        if (m_moved.count(path))
            return;
        if (attributes & kChangeable)
            setAttributes(path, attributes, attributes & ~kChangeable,
                          QStringLiteral("clear the attributes before the quarantine"), attributeSteps);
        QByteArray name = path.last() + kSuffix;
        for (int n = 2; m_quarantineNames.count(folded(name)); ++n)
            name = path.last() + " (" + QByteArray::number(n) + ")" + kSuffix;
        m_quarantineNames.insert(folded(name));
        move(path, m_journal.folder() << name, why, moveSteps);
    }

    void unhide(const EntryPath& path, int attributes, Steps& out)
    {
        if (attributes & kHiddenSystem)
            setAttributes(path, attributes, attributes & ~kHiddenSystem, QStringLiteral("make the user's item visible"),
                          out);
    }

    void moveContentBack(const Finding& wrapper)
    {
        Steps moves, unhidden, itself;
        bool keepsItems = false;
        for (const VolumeEntry& child : m_root.list(wrapper.path)) {
            if (m_moved.count(child.path))
                continue; // on its way to the quarantine
            const QString name = folded(child.name());
            if (m_rootNames.count(name)) {
                m_journal.leftAlone.append(
                    QStringLiteral("%1 stays where it is: the root already holds an item named %2")
                        .arg(shownPath(child.path), shownName(child.name())));
                keepsItems = true;
                continue;
            }
            m_rootNames.insert(name);
            const EntryPath target {child.name()};
            move(child.path, target, QStringLiteral("move the user's item back to the root"), moves);
            touch({});
            unhide(target, child.attributes, unhidden);
        }
        if (keepsItems)
            unhide(wrapper.path, wrapper.attributes, itself);
        else
            quarantine(wrapper.path, wrapper.attributes, QStringLiteral("the emptied blank-named folder"), itself,
                       itself);
        for (const Steps* part : {&moves, &unhidden, &itself})
            m_wrappers.insert(m_wrappers.end(), part->begin(), part->end());
    }

    VolumeRoot& m_root;
    RepairJournal& m_journal;
    bool m_all;
    std::set<QString> m_rootNames;
    std::set<QString> m_quarantineNames;
    std::set<EntryPath> m_moved;
    std::map<EntryPath, std::vector<QByteArray>> m_orders;
    Steps m_quarantineAttributes, m_quarantineMoves, m_wrappers, m_unhidden;
};

QByteArray encodeJournal(const RepairJournal& journal)
{
    return QJsonDocument(journal.toJson()).toJson(QJsonDocument::Indented);
}

} // namespace

DriveRepair::DriveRepair(VolumeRoot& root)
    : m_root(root)
{
}

RepairJournal DriveRepair::plan(const InspectionReport& report, bool all, const QDateTime& now)
{
    RepairJournal journal;
    journal.root = m_root.shown();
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

void DriveRepair::save(const RepairJournal& journal)
{
    m_root.writeFile(journal.file(), encodeJournal(journal));
}

void DriveRepair::run(RepairJournal& journal, int stopAfter)
{
    if (m_root.readOnly())
        throw RuntimeError(
            RuntimeError::PermissionDenied,
            QStringLiteral("Drive %1 is read-only (mounted read-only or write-protected); nothing was changed")
                .arg(m_root.shown()));
    if (const auto stamp = unfinishedRepair(m_root))
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair %1 of drive %2 did not finish; undo it first (vantrel undo)")
                               .arg(*stamp, m_root.shown()));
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
    if (const auto existing = m_root.entry(quarantineRoot); existing) {
        journal.folders.push_back({quarantineRoot, m_root.times(quarantineRoot)});
    } else {
        m_root.makeFolder(quarantineRoot);
    }
    m_root.makeFolder(journal.folder());
    save(journal);
    for (std::size_t i = 0; i < journal.steps.size(); ++i) {
        RepairStep& step = journal.steps[i];
        step.state = RepairStep::State::Started;
        save(journal);
        if (step.kind == RepairStep::Kind::Move)
            m_root.move(step.path, step.to);
        else
            m_root.setAttributes(step.path, step.after);
        if (static_cast<int>(i) == stopAfter)
            throw RuntimeError(
                RuntimeError::PathFileAccess,
                QStringLiteral("The repair was cut off after step %1 of %2").arg(i + 1).arg(journal.steps.size()));
        step.state = RepairStep::State::Done;
        save(journal);
    }
    journal.finished = true;
    save(journal);
}

QStringList journalStamps(VolumeRoot& root)
{
    QStringList stamps;
    const EntryPath quarantineRoot {QByteArray(kQuarantineFolder)};
    const auto folder = root.entry(quarantineRoot);
    if (!folder || !folder->isFolder())
        return stamps;
    for (const VolumeEntry& entry : root.list(quarantineRoot))
        if (entry.isFolder() && root.entry(EntryPath(entry.path) << QByteArray("journal.json")))
            stamps.append(decodeName(entry.name()));
    std::sort(stamps.begin(), stamps.end());
    return stamps;
}

RepairJournal loadJournal(VolumeRoot& root, const QString& stamp)
{
    RepairJournal probe;
    probe.stamp = stamp;
    if (!isSafeComponent(stamp.toUtf8()) || !root.entry(probe.file()))
        throw RuntimeError(RuntimeError::FileNotFound,
                           QStringLiteral("Drive %1 holds no repair journal %2").arg(root.shown(), stamp));
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(root.read(probe.file(), qint64(16) << 20), &parseError);
    QString error = jsonErrorText(parseError);
    std::optional<RepairJournal> journal;
    if (error.isEmpty())
        journal = RepairJournal::fromJson(document.object(), &error);
    if (!journal)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The repair journal %1 is damaged: %2").arg(root.shown(probe.file()), error));
    if (journal->stamp != stamp)
        throw RuntimeError(
            RuntimeError::PathFileAccess,
            QStringLiteral("The repair journal %1 belongs to another folder").arg(root.shown(probe.file())));
    return *journal;
}

std::optional<QString> unfinishedRepair(VolumeRoot& root)
{
    for (const QString& stamp : journalStamps(root)) {
        bool finished = false;
        skipOnError([&] { finished = loadJournal(root, stamp).finished; });
        if (!finished)
            return stamp;
    }
    return std::nullopt;
}

} // namespace vt::repair
