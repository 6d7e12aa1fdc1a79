#pragma once

#include "platform/UniqueFd.h"
#include "repair/RepairJournal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vt::repair {

class VolumeRoot;

// The most a journal file may hold; a plan is never written larger than half of it, so that the
// lines of its steps and of an undo always fit in the rest.
inline constexpr qint64 kJournalLimit = qint64(32) << 20;

// Keeps a second repair, undo or setting aside of a journal off a drive while one runs, in this
// process or another: an exclusive lock on the drive's root folder, held while the object lives.
class DriveLock {
public:
    explicit DriveLock(VolumeRoot& root); // raises a RuntimeError when the drive is busy

private:
    UniqueFd m_fd;
};

// The journal of one repair on the drive. It is made the way a careful tool makes a file others
// must never see half-written: a temporary beside it, made exclusively (a stale one is removed
// first, and nothing already there is opened or followed), written, synced, renamed into place and
// its folder synced, every result checked and the temporary removed on any failure. After that,
// each change of a step's state is one line appended and synced, so that the bytes written and the
// syncs grow with the number of steps.
class JournalFile {
public:
    // Writes the plan as the journal of its quarantine folder, which must exist.
    static JournalFile create(VolumeRoot& root, const RepairJournal& journal);
    // Opens the journal on the drive to append to it; refuses anything that is not a regular file
    // with one name, as this program makes it.
    static JournalFile open(VolumeRoot& root, const RepairJournal& journal);

    void mark(std::size_t step, RepairStep::State state);
    void markFinished();

private:
    JournalFile(UniqueFd fd, QString shown);
    void append(const QByteArray& line);

    UniqueFd m_fd;
    QString m_shown;
};

// The journal of a stamp as stored on the drive; raises a RuntimeError when it is absent, damaged,
// too large or holds a change repair never makes.
RepairJournal loadJournal(VolumeRoot& root, const QString& stamp);

// The stamps of the quarantine folders that hold a journal, oldest first.
QStringList journalStamps(VolumeRoot& root);

// Whether the root holds a repair journal that is not finished (its stamp), or one that cannot be
// read (its stamp and why).
struct UnfinishedRepair {
    QString stamp;
    std::optional<QString> damage;
};
std::optional<UnfinishedRepair> unfinishedRepair(VolumeRoot& root);

// Sets a journal aside, kept under the name journal.json.set-aside (or -2, -3, ...) in its folder,
// so that a journal nobody can replay no longer holds up the next repair. Returns the new name.
QString setJournalAside(VolumeRoot& root, const QString& stamp);

} // namespace vt::repair
