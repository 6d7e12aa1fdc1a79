#pragma once

#include "repair/EntryPath.h"
#include "repair/VolumeRoot.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>
#include <vector>

namespace vt::repair {

// One change repair makes, and how far it got.
struct RepairStep {
    enum class Kind { SetAttributes, Move };
    enum class State { Planned, Started, Done, Undone };

    Kind kind = Kind::SetAttributes;
    EntryPath path; // the entry changed (for a move, where it was)
    EntryPath to;   // a move's destination
    int before = 0; // the attributes before and after (SetAttributes)
    int after = 0;
    int mode = -1;     // the permission bits before (SetAttributes; -1 unknown), put back exactly by undo
    int position = -1; // a move's place among its folder's entries as stored (-1 unknown)
    State state = State::Planned;
    QString why; // one line for people: what the step is for
};

// A folder's times before repair, set back by undo: moving entries in and out of a folder changes
// its modification time, which a listing of its parent shows.
struct FolderTimes {
    EntryPath path;
    VolumeRoot::Times times;
};

// The journal of one repair, kept in its quarantine folder as journal.json: one line with the whole
// plan, then one line appended as each step starts and one as it is done, so that a step cut off by
// a pulled stick is known (state "started") and undo can check on the drive whether it happened.
// The file is read back as untrusted input: only the shapes of change repair makes are accepted.
struct RepairJournal {
    QString stamp; // the quarantine folder's name, e.g. 20261213-021955
    QString root;  // the drive as named when it was repaired (for people)
    bool finished = false;
    std::vector<FolderTimes> folders;
    std::vector<RepairStep> steps;
    QStringList leftAlone; // what repair left in place, and why

    EntryPath folder() const; // VANTREL.QUARANTINE\<stamp>
    EntryPath file() const;   // VANTREL.QUARANTINE\<stamp>\journal.json

    QJsonObject toJson() const;
    // The journal back from its JSON; nothing (with the reason in `error`) when it is damaged.
    static std::optional<RepairJournal> fromJson(const QJsonObject& json, QString* error);
};

// The journal's first line: the plan, one line of JSON ending in a newline.
QByteArray journalHeader(const RepairJournal& journal);
// The line appended when step `index` (from 0) reaches `state`.
QByteArray journalStateLine(std::size_t index, RepairStep::State state);
// The line appended when the repair, or an undo that could not finish, is over.
QByteArray journalFinishedLine();

// The journal back from the bytes of its file: the plan with every step's latest state. Nothing,
// with the reason in `error`, when the file is damaged or holds a change repair never makes (a
// torn last line, as a pulled stick leaves it, is not damage: it is ignored).
std::optional<RepairJournal> parseJournal(const QByteArray& bytes, QString* error);

// Whether every step and folder has a shape repair produces: moves into VANTREL.QUARANTINE\<stamp>
// under a ".quarantined" name, moves out of a blank-named folder to the root under the same name,
// a restore's one move of an item out of another repair's quarantine under the name it had there,
// attribute changes that only clear attributes (all of them on an item going into the quarantine,
// hidden and system on any other), folders that are the root, the quarantine or a moved item's
// folder (and a restored item's). The reason goes to `error` otherwise.
bool hasRepairShapes(const RepairJournal& journal, QString* error);

// What a step does, in one line: "move autorun.inf to VANTREL.QUARANTINE\...\autorun.inf.quarantined".
QString stepText(const RepairStep& step);

} // namespace vt::repair
