/*
 * Turns a repair's journal to and from its file form: a compact JSON header holding the whole
 * plan, followed by short lines that each record one step's new state or that the run finished.
 * parseJournal reads the header through RepairJournal::fromJson, replays the state lines in order
 * so each step ends with its latest state, and then hands the result to hasRepairShapes, which
 * accepts only the moves and attribute changes a repair or a restore produces. journalHeader,
 * journalStateLine and journalFinishedLine build the lines a writer appends, in that order. Times
 * are stored as [seconds, nanoseconds] pairs.
 */
#include "repair/RepairJournal.h"

#include "platform/JsonErrorText.h"
#include "platform/files/FileSystem.h"
#include "repair/DriveInspector.h"
#include "repair/Finding.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <set>

namespace vt::repair {

namespace {

// Checked first by fromJson: a header with any other format string is refused before any other
// field is read.
const QString kFormat = QStringLiteral("vantrel-repair-journal/2");

// Planned falls out of the switch to the shared return, so every path of the function has a
// result.
QString stateName(RepairStep::State state)
{
    switch (state) {
    case RepairStep::State::Started:
        return QStringLiteral("started");
    case RepairStep::State::Done:
        return QStringLiteral("done");
    case RepairStep::State::Undone:
        return QStringLiteral("undone");
    case RepairStep::State::Planned:
        break;
    }
    return QStringLiteral("planned");
}

// Reverse of stateName, found by trying each of the four states; an unknown or empty name gives
// nothing, which every caller treats as damage.
std::optional<RepairStep::State> stateFrom(const QString& name)
{
    for (auto state :
         {RepairStep::State::Planned, RepairStep::State::Started, RepairStep::State::Done, RepairStep::State::Undone})
        if (stateName(state) == name)
            return state;
    return std::nullopt;
}

// A time as [seconds, nanoseconds]; 12 seconds and 5 nanoseconds become [12, 5].
QJsonArray timeJson(const struct timespec& time)
{
    return QJsonArray {static_cast<qint64>(time.tv_sec), static_cast<qint64>(time.tv_nsec)};
}

// Accepts only an array of exactly two numbers; a missing value reads as an empty array and fails
// the size check.
std::optional<struct timespec> timeFrom(const QJsonValue& value)
{
    const QJsonArray array = value.toArray();
    if (array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return std::nullopt;
    struct timespec time { };
    time.tv_sec = static_cast<time_t>(array[0].toInteger());
    time.tv_nsec = static_cast<long>(array[1].toInteger());
    // Nanoseconds must lie in 0..999999999: [12, 1000000000] is refused, since a whole second
    // belongs in the seconds.
    if (time.tv_nsec < 0 || time.tv_nsec >= 1000000000)
        return std::nullopt;
    return time;
}

} // namespace

EntryPath RepairJournal::folder() const
{
    return {QByteArray(kQuarantineFolder), stamp.toUtf8()};
}

EntryPath RepairJournal::file() const
{
    return folder() << QByteArray("journal.json");
}

// A move writes only to and position, an attribute change only before, after and mode, so fromJson
// can require exactly the fields each kind needs; mode is left out when unknown (-1).
QJsonObject RepairJournal::toJson() const
{
    QJsonArray folderArray;
    for (const FolderTimes& folderTimes : folders)
        folderArray.append(QJsonObject {{QStringLiteral("path"), pathToJson(folderTimes.path)},
                                        {QStringLiteral("accessed"), timeJson(folderTimes.times.accessed)},
                                        {QStringLiteral("modified"), timeJson(folderTimes.times.modified)}});
    QJsonArray stepArray;
    for (const RepairStep& step : steps) {
        QJsonObject item {
            {QStringLiteral("action"),
             step.kind == RepairStep::Kind::Move ? QStringLiteral("move") : QStringLiteral("set-attributes")},
            {QStringLiteral("path"), pathToJson(step.path)},
            {QStringLiteral("state"), stateName(step.state)},
            {QStringLiteral("why"), step.why}};
        if (step.kind == RepairStep::Kind::Move) {
            item.insert(QStringLiteral("to"), pathToJson(step.to));
            item.insert(QStringLiteral("position"), step.position);
        } else {
            item.insert(QStringLiteral("before"), step.before);
            item.insert(QStringLiteral("after"), step.after);
            if (step.mode >= 0)
                item.insert(QStringLiteral("mode"), step.mode);
        }
        stepArray.append(item);
    }
    return QJsonObject {{QStringLiteral("format"), kFormat},
                        {QStringLiteral("stamp"), stamp},
                        {QStringLiteral("root"), root},
                        {QStringLiteral("finished"), finished},
                        {QStringLiteral("folders"), folderArray},
                        {QStringLiteral("steps"), stepArray},
                        {QStringLiteral("leftAlone"), QJsonArray::fromStringList(leftAlone)}};
}

// Validates the header piece by piece and stops at the first fault. The stamp must pass
// isSafeComponent as one path component because folder() makes it the quarantine folder's name.
// Missing folders, steps or leftAlone arrays read as empty.
std::optional<RepairJournal> RepairJournal::fromJson(const QJsonObject& json, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (json.value(QStringLiteral("format")).toString() != kFormat)
        return fail(QStringLiteral("not a repair journal of this version"));
    RepairJournal journal;
    journal.stamp = json.value(QStringLiteral("stamp")).toString();
    journal.root = json.value(QStringLiteral("root")).toString();
    journal.finished = json.value(QStringLiteral("finished")).toBool();
    if (!isSafeComponent(journal.stamp.toUtf8()))
        return fail(QStringLiteral("the journal names no valid quarantine folder"));
    for (const QJsonValue& value : json.value(QStringLiteral("folders")).toArray()) {
        const QJsonObject item = value.toObject();
        const auto path = pathFromJson(item.value(QStringLiteral("path")));
        const auto accessed = timeFrom(item.value(QStringLiteral("accessed")));
        const auto modified = timeFrom(item.value(QStringLiteral("modified")));
        if (!path || !accessed || !modified)
            return fail(QStringLiteral("a folder entry of the journal is damaged"));
        journal.folders.push_back({*path, {*accessed, *modified}});
    }
    // Steps are counted from 1 in messages, unlike journalStateLine's index, which counts from 0.
    int index = 0;
    for (const QJsonValue& value : json.value(QStringLiteral("steps")).toArray()) {
        ++index;
        const QJsonObject item = value.toObject();
        RepairStep step;
        const QString action = item.value(QStringLiteral("action")).toString();
        const auto path = pathFromJson(item.value(QStringLiteral("path")));
        const auto state = stateFrom(item.value(QStringLiteral("state")).toString());
        if (!path || path->isEmpty() || !state
            || (action != QLatin1String("move") && action != QLatin1String("set-attributes")))
            return fail(QStringLiteral("step %1 of the journal is damaged").arg(index));
        step.path = *path;
        step.state = *state;
        step.why = item.value(QStringLiteral("why")).toString();
        if (action == QLatin1String("move")) {
            const auto to = pathFromJson(item.value(QStringLiteral("to")));
            if (!to || to->isEmpty())
                return fail(QStringLiteral("step %1 of the journal is damaged").arg(index));
            step.kind = RepairStep::Kind::Move;
            step.to = *to;
            // A missing position becomes -1, meaning unknown.
            step.position = item.value(QStringLiteral("position")).toInt(-1);
        } else {
            const QJsonValue before = item.value(QStringLiteral("before"));
            const QJsonValue after = item.value(QStringLiteral("after"));
            if (!before.isDouble() || !after.isDouble())
                return fail(QStringLiteral("step %1 of the journal is damaged").arg(index));
            step.kind = RepairStep::Kind::SetAttributes;
            // Only the low six attribute bits are kept: 0x47 becomes 0x07.
            step.before = before.toInt() & 0x3F;
            step.after = after.toInt() & 0x3F;
            const QJsonValue mode = item.value(QStringLiteral("mode"));
            if (!mode.isUndefined()) {
                // A mode that is present must be a number from 0 to 07777; an absent one leaves
                // the step's -1.
                if (!mode.isDouble() || mode.toInteger(-1) < 0 || mode.toInteger(-1) > 07777)
                    return fail(QStringLiteral("step %1 of the journal is damaged").arg(index));
                step.mode = static_cast<int>(mode.toInteger());
            }
        }
        journal.steps.push_back(step);
    }
    for (const QJsonValue& value : json.value(QStringLiteral("leftAlone")).toArray())
        journal.leftAlone.append(value.toString());
    return journal;
}

// Compact output keeps the plan on one line, which parseJournal relies on when it splits at the
// first newline.
QByteArray journalHeader(const RepairJournal& journal)
{
    return QJsonDocument(journal.toJson()).toJson(QJsonDocument::Compact) + '\n';
}

// For index 2 and Done this gives {"step":2,"state":"done"} followed by a newline.
QByteArray journalStateLine(std::size_t index, RepairStep::State state)
{
    return "{\"step\":" + QByteArray::number(static_cast<qulonglong>(index)) + ",\"state\":\""
        + stateName(state).toLatin1() + "\"}\n";
}

QByteArray journalFinishedLine()
{
    return QByteArrayLiteral("{\"finished\":true}\n");
}

// A file with no newline at all has no complete header and counts as cut off. Later lines are
// applied in order, so a later state line for a step overrides an earlier one (started, then done,
// leaves done).
std::optional<RepairJournal> parseJournal(const QByteArray& bytes, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const qsizetype headerEnd = bytes.indexOf('\n');
    if (headerEnd < 0)
        return fail(QStringLiteral("the plan is cut off"));
    QJsonParseError parseError {};
    const QJsonDocument header = QJsonDocument::fromJson(bytes.left(headerEnd), &parseError);
    if (parseError.error != QJsonParseError::NoError || !header.isObject())
        return fail(jsonErrorText(parseError));
    std::optional<RepairJournal> journal = RepairJournal::fromJson(header.object(), error);
    if (!journal)
        return journal;
    int lineNumber = 1;
    for (qsizetype at = headerEnd + 1; at < bytes.size();) {
        ++lineNumber;
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            break; // the last line was cut off while it was written: that change is not known to have started
        const QJsonDocument line = QJsonDocument::fromJson(bytes.mid(at, end - at), &parseError);
        at = end + 1;
        const QJsonObject item = line.object();
        if (parseError.error != QJsonParseError::NoError || !line.isObject())
            return fail(QStringLiteral("line %1 of the journal is damaged").arg(lineNumber));
        // A finished line has exactly one key set to true; any other line is read as a state line
        // and must have exactly two keys.
        if (item.size() == 1 && item.value(QStringLiteral("finished")).toBool()) {
            journal->finished = true;
            continue;
        }
        const qint64 index = item.value(QStringLiteral("step")).toInteger(-1);
        const auto state = stateFrom(item.value(QStringLiteral("state")).toString());
        // The index must name a step of the plan: index 5 in a three-step plan is damage.
        if (item.size() != 2 || index < 0 || index >= static_cast<qint64>(journal->steps.size()) || !state)
            return fail(QStringLiteral("line %1 of the journal is damaged").arg(lineNumber));
        journal->steps[static_cast<std::size_t>(index)].state = *state;
    }
    // Even a journal whose lines all parse is refused when the changes it names are not ones a
    // repair makes.
    if (!hasRepairShapes(*journal, error))
        return std::nullopt;
    return journal;
}

// Works in three passes: moves first, collecting quarantined sources and the folders whose times
// may be kept; then attribute changes, which depend on what was quarantined; then folder times,
// which must name a folder gathered by the first pass.
bool hasRepairShapes(const RepairJournal& journal, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Compared case-folded, so any capitalization of the quarantine folder's name counts as inside
    // the quarantine.
    const QString quarantineName = QString::fromLatin1(kQuarantineFolder).toCaseFolded();
    const auto inQuarantine
        = [&](const EntryPath& path) { return decodeName(path.first()).toCaseFolded() == quarantineName; };
    const EntryPath ownFolder = journal.folder();
    // The root (the empty path) and the quarantine folder itself are allowed for folder times
    // whatever the steps are.
    std::set<EntryPath> quarantined, moved, folders {EntryPath {}, EntryPath {QByteArray(kQuarantineFolder)}};
    for (const RepairStep& step : journal.steps) {
        if (step.kind != RepairStep::Kind::Move)
            continue;
        // Into the quarantine: the destination is exactly quarantine\<own
        // stamp>\<name>.quarantined and the source lies outside the quarantine.
        const bool intoQuarantine = step.to.size() == 3 && step.to.mid(0, 2) == ownFolder
            && step.to.last().endsWith(".quarantined") && !inQuarantine(step.path);
        // Out of a blank folder: a two-part path under a blank or control-character folder name
        // goes to the root under the same last name.
        const bool outOfBlankFolder = step.path.size() == 2 && step.to.size() == 1 && step.path.last() == step.to.last()
            && isBlankOrControlName(decodeName(step.path.first())) && !inQuarantine(step.path);
        // Putting one item back from another repair's quarantine, under the name it had.
        const QByteArray stored = step.path.last();
        const QByteArray name = step.to.isEmpty() ? QByteArray() : step.to.last();
        // A restore must be the journal's only step, taking a three-part path from another stamp's
        // folder to a place outside the quarantine; the stored name is the target plus
        // .quarantined, or with a suffix such as "x (2).quarantined" for target "x".
        const bool restored = step.path.size() == 3 && inQuarantine(step.path) && step.path.mid(0, 2) != ownFolder
            && !step.to.isEmpty() && !inQuarantine(step.to) && journal.steps.size() == 1
            && (stored == name + ".quarantined"
                || (stored.startsWith(name + " (") && stored.endsWith(").quarantined")));
        // A restore also permits the times of the folder it lands in.
        if (restored)
            folders.insert(step.to.mid(0, step.to.size() - 1));
        if (!intoQuarantine && !outOfBlankFolder && !restored)
            return fail(QStringLiteral("the journal moves %1 to %2, which is no change a repair makes")
                            .arg(shownPath(step.path), shownPath(step.to)));
        // Every source and destination may appear once across all moves, so no entry moves twice
        // and no two moves share an end.
        if (!moved.insert(step.path).second || !moved.insert(step.to).second)
            return fail(QStringLiteral("the journal moves %1 twice").arg(shownPath(step.path)));
        if (intoQuarantine)
            quarantined.insert(step.path);
        // The source's parent becomes a folder whose times the journal may keep.
        folders.insert(step.path.mid(0, step.path.size() - 1));
    }
    constexpr int kHiddenSystem = AttrHidden | AttrSystem;
    constexpr int kChangeable = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;
    for (const RepairStep& step : journal.steps) {
        if (step.kind != RepairStep::Kind::SetAttributes)
            continue;
        // An item about to be quarantined may lose read-only, hidden, system and archive together;
        // any other entry may lose only hidden and system, and only when one of them was set.
        const bool beforeQuarantine = quarantined.count(step.path) && step.after == (step.before & ~kChangeable);
        const bool unhidden = (step.before & kHiddenSystem) && step.after == (step.before & ~kHiddenSystem);
        // A change inside the quarantine, or one that leaves the attributes as they were, is
        // refused in every case.
        if (inQuarantine(step.path) || step.before == step.after || (!beforeQuarantine && !unhidden))
            return fail(QStringLiteral("the journal sets the attributes of %1 from %2 to %3, which is no change a "
                                       "repair makes")
                            .arg(shownPath(step.path), attributeLetters(step.before), attributeLetters(step.after)));
    }
    // Every saved folder time must belong to the root, the quarantine or a folder the first pass
    // collected.
    for (const FolderTimes& folder : journal.folders)
        if (!folders.count(folder.path))
            return fail(QStringLiteral("the journal sets the times of %1, which a repair never changes")
                            .arg(shownPath(folder.path)));
    return true;
}

QString stepText(const RepairStep& step)
{
    if (step.kind == RepairStep::Kind::Move)
        return QStringLiteral("move %1 to %2").arg(shownPath(step.path), shownPath(step.to));
    return QStringLiteral("set the attributes of %1 from %2 to %3")
        .arg(shownPath(step.path), attributeLetters(step.before), attributeLetters(step.after));
}

} // namespace vt::repair
