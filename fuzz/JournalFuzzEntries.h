#pragma once

// The entry function of the journal reader's harness, shared with the test that replays its seed
// corpus and reproducers in the normal suite. It takes arbitrary bytes as the journal.json a stick
// holds and returns whether the reader's promises held; a crash, a hang or a sanitizer report is a
// finding as well.
#include "repair/DriveInspector.h"
#include "repair/DriveUndo.h"
#include "repair/RepairJournal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <set>

namespace vt::fuzz {

namespace journal_checks {

inline bool inQuarantine(const repair::EntryPath& path)
{
    return !path.isEmpty()
        && repair::decodeName(path.first()).toCaseFolded()
        == QString::fromLatin1(repair::kQuarantineFolder).toCaseFolded();
}

// Whatever the bytes, what undo would do with a journal it accepts stays among the changes a
// repair makes: an item comes back out of this journal's own quarantine folder, or an item of a
// blank-named folder goes back into it from the root under the same name; attributes change only
// on items outside the quarantine, only by setting back bits the step cleared; folder times only
// for the root, the quarantine and the folders items were moved out of.
inline bool undoStaysInItsLane(const repair::RepairJournal& journal)
{
    const repair::EntryPath own {QByteArray(repair::kQuarantineFolder), journal.stamp.toUtf8()};
    std::set<repair::EntryPath> movedFrom, quarantined;
    std::set<repair::EntryPath> folders {repair::EntryPath {},
                                         repair::EntryPath {QByteArray(repair::kQuarantineFolder)}};
    for (std::size_t index : repair::DriveUndo::order(journal)) {
        if (index >= journal.steps.size())
            return false;
        const repair::RepairStep& step = journal.steps[index];
        if (step.kind != repair::RepairStep::Kind::Move)
            continue;
        for (const repair::EntryPath* path : {&step.path, &step.to})
            for (const QByteArray& component : *path)
                if (!repair::isSafeComponent(component))
                    return false;
        const bool outOfOwnQuarantine = step.to.size() == 3 && step.to.mid(0, 2) == own && !inQuarantine(step.path)
            && step.to.last().endsWith(".quarantined");
        const bool backIntoBlankFolder = step.path.size() == 2 && step.to.size() == 1
            && step.to.first() == step.path.last()
            && repair::isBlankOrControlName(repair::decodeName(step.path.first()));
        if (!outOfOwnQuarantine && !backIntoBlankFolder)
            return false;
        movedFrom.insert(step.path);
        if (outOfOwnQuarantine)
            quarantined.insert(step.path);
        folders.insert(step.path.mid(0, step.path.size() - 1));
    }
    for (const repair::RepairStep& step : journal.steps) {
        if (step.kind != repair::RepairStep::Kind::SetAttributes)
            continue;
        if (step.path.isEmpty() || inQuarantine(step.path) || (step.before & step.after) != step.after)
            return false;
        const int restored = step.before & ~step.after;
        if (!quarantined.count(step.path) && (restored & ~(2 | 4)) != 0)
            return false;
        if (step.mode > 07777)
            return false;
    }
    for (const repair::FolderTimes& folder : journal.folders)
        if (!folders.count(folder.path))
            return false;
    return true;
}

} // namespace journal_checks

// Reads the bytes as a journal. A refusal is fine; a journal that is read keeps undo in its lane
// and reads back the same from its own lines.
inline bool readJournalBytes(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto journal = repair::parseJournal(bytes, &error);
    if (!journal)
        return !error.isEmpty();
    if (!journal_checks::undoStaysInItsLane(*journal))
        return false;
    QByteArray again = repair::journalHeader(*journal);
    for (std::size_t i = 0; i < journal->steps.size(); ++i)
        again += repair::journalStateLine(i, journal->steps[i].state);
    if (journal->finished)
        again += repair::journalFinishedLine();
    const auto back = repair::parseJournal(again, &error);
    if (!back || back->steps.size() != journal->steps.size() || back->finished != journal->finished
        || back->folders.size() != journal->folders.size() || back->stamp != journal->stamp)
        return false;
    for (std::size_t i = 0; i < back->steps.size(); ++i) {
        const repair::RepairStep& a = journal->steps[i];
        const repair::RepairStep& b = back->steps[i];
        if (a.kind != b.kind || a.path != b.path || a.to != b.to || a.before != b.before || a.after != b.after
            || a.mode != b.mode || a.state != b.state)
            return false;
    }
    return true;
}

} // namespace vt::fuzz
