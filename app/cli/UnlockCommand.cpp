/*
 * Removes autorun.inf from one drive root named on the command line, with the same DriveUnlock
 * that the window uses. It hands DriveUnlock a DriveList whose selection is always that root and
 * whose display calls do nothing. The outcome is turned into one line on `out` for each removed
 * entry. On failure a reason follows on `err`, and the exit code comes from the outcome's result.
 */
#include "app/cli/UnlockCommand.h"

#include "app/DriveList.h"
#include "app/DriveUnlock.h"
#include "app/cli/CliCommand.h"
#include "platform/drives/DrivePath.h"
#include "platform/drives/DriveTable.h"
#include "platform/services/DriveType.h"
#include "platform/services/Services.h"

namespace vt::cli {

namespace {

// A list whose one selected entry is the root named on the command line.
class SelectedRoot final : public DriveList {
public:
    explicit SelectedRoot(QString root)
        : m_root(std::move(root))
    {
    }
    // There is no window to draw on, so colour, clearing and appending are ignored; only the
    // selected text matters.
    void setTextColour(std::uint32_t) override { }
    void clear() override { }
    void append(const QString&) override { }
    QString selectedText() const override { return m_root; }

private:
    QString m_root;
};

// The stage names the step that failed. Steps on one file name outcome.path, and steps on the
// drive name outcome.root. Stage::None falls back to the bare detail.
QString failureText(const UnlockOutcome& outcome)
{
    switch (outcome.stage) {
    case UnlockOutcome::Stage::IsFolder:
        return QStringLiteral("%1 is a folder, not a file; left as it is").arg(outcome.path);
    case UnlockOutcome::Stage::ReadOnly:
        return QStringLiteral("drive %1 is mounted read-only; nothing was changed").arg(outcome.root);
    case UnlockOutcome::Stage::StillThere:
        return QStringLiteral("%1 is still there after the unlock").arg(outcome.path);
    case UnlockOutcome::Stage::OpenRoot:
        return QStringLiteral("cannot open drive %1: %2").arg(outcome.root, outcome.detail);
    case UnlockOutcome::Stage::Query:
        return QStringLiteral("cannot look for autorun.inf on drive %1: %2").arg(outcome.root, outcome.detail);
    case UnlockOutcome::Stage::ResetAttributes:
        return QStringLiteral("cannot clear the attributes of %1: %2").arg(outcome.path, outcome.detail);
    case UnlockOutcome::Stage::Delete:
        return QStringLiteral("cannot delete %1: %2").arg(outcome.path, outcome.detail);
    case UnlockOutcome::Stage::None:
        break;
    }
    return outcome.detail;
}

// One line for each entry that went, saying how.
void printRemoved(const UnlockOutcome& outcome, const QString& folder, QTextStream& out)
{
    for (const UnlockedEntry& entry : outcome.entries) {
        const QString removed = QStringLiteral("Removed %1%2 from drive %1 (%3)").arg(outcome.root, entry.name, folder);
        switch (entry.handling) {
        case UnlockedEntry::Handling::Cleared:
            out << removed << ".\n";
            break;
        case UnlockedEntry::Handling::HardLink:
            out << removed << "; it had " << entry.links
                << " hard links, so only this name was unlinked and the file's mode and attributes were left as they "
                   "were.\n";
            break;
        case UnlockedEntry::Handling::Unreachable:
            out << removed << " without clearing its attributes: this volume ("
                << (outcome.fileSystem.isEmpty() ? QStringLiteral("?") : outcome.fileSystem)
                << ") gives no way to read them.\n";
            break;
        case UnlockedEntry::Handling::Folder:
        // These entries were not removed, so they get no line; a failure is reported afterwards
        // through failureText.
        case UnlockedEntry::Handling::Failed:
        case UnlockedEntry::Handling::NotReached:
            break;
        }
    }
}

} // namespace

int runUnlock(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // Exactly one argument is accepted. A wrong count and an argument that is not a root both
    // leave the optional empty and end in the usage message.
    const auto letter = arguments.size() == 1 ? driveLetterOfRoot(arguments[0]) : std::nullopt;
    if (!letter) {
        err << "usage: vantrel unlock <root>   (a drive root such as E:\\, E: or e)\n";
        return kExitUsage;
    }
    const QString root = driveRoot(*letter);
    // A letter with no root directory is a failure, reported before any list or unlock is built.
    if (GetDriveTypeA(root) == DriveNoRootDir) {
        err << "vantrel unlock: drive " << root << " is not in use\n";
        return kExitFailure;
    }
    // The folder returned for the letter is shown in parentheses next to the root on every output
    // line.
    const QString folder = services().drives().folderOf(*letter);

    SelectedRoot list(root);
    DriveUnlock unlock(list);
    const UnlockOutcome outcome = unlock.reparaautorun();
    // Failed, NoSelection and OtherVolume all fall through to the failure path below.
    switch (outcome.result) {
    case UnlockOutcome::Result::Removed:
        printRemoved(outcome, folder, out);
        return kExitOk;
    case UnlockOutcome::Result::NothingFound:
        out << "No autorun.inf on drive " << root << " (" << folder << "); nothing changed.\n";
        return kExitNothing;
    case UnlockOutcome::Result::Failed:
    case UnlockOutcome::Result::NoSelection:
    case UnlockOutcome::Result::OtherVolume:
        break;
    }
    // Entries removed before the failure are still listed. `out` is flushed first, so on a shared
    // terminal they appear before the reason on `err`.
    printRemoved(outcome, folder, out);
    out.flush();
    err << "vantrel unlock: " << failureText(outcome) << '\n';
    return kExitFailure;
}

int runUnlock(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runUnlock(arguments, out, err);
}

} // namespace vt::cli
