/*
 * Implements `vantrel quarantine <root> [verb]` on the volume that openRepairRoot opens. list
 * prints each quarantined item with its origin and reason. restore picks one item and replays a
 * restore journal through DriveRepair, so undo can take it back. empty deletes the whole
 * quarantine, but only after --yes. A RuntimeError from opening or acting becomes one escaped line
 * on err with exit 1. Problems reported alongside a result also turn the exit status into 1.
 */
#include "app/cli/QuarantineCommand.h"

#include "app/RepairRoot.h"
#include "app/cli/CliCommand.h"
#include "platform/RuntimeError.h"
#include "repair/DriveRepair.h"
#include "repair/Quarantine.h"
#include "repair/ShownText.h"

#include <QDateTime>

namespace vt::cli {

namespace {

constexpr char kUsage[]
    = "usage: vantrel quarantine <root> [list | restore <item> | empty --yes]   (an item as list shows it, "
      "<stamp>\\<name>.quarantined, or the path it came from)\n";

// Problems found while reading the quarantine are printed first but do not stop the listing. With
// no items the exit is 3, or 1 if there were problems.
int list(repair::VolumeRoot& volume, const QString& drive, QTextStream& out, QTextStream& err)
{
    QStringList problems;
    const std::vector<repair::QuarantinedItem> items = repair::quarantinedItems(volume, &problems);
    for (const QString& problem : problems)
        err << "vantrel quarantine: " << repair::escapedText(problem) << '\n';
    if (items.empty()) {
        out << "The quarantine of drive " << drive << " is empty.\n";
        return problems.isEmpty() ? kExitNothing : kExitFailure;
    }
    out << "The quarantine of drive " << drive << " holds:\n";
    // Each item takes three lines: its id as restore accepts it, its origin with "(folder)" or its
    // size in bytes, and why it was quarantined.
    for (const repair::QuarantinedItem& item : items) {
        out << "  " << repair::escapedText(item.id()) << '\n'
            << "      from " << repair::escapedText(repair::shownPath(item.original))
            << (item.isFolder ? QStringLiteral(" (folder)") : QStringLiteral(" (%1 bytes)").arg(item.size)) << '\n'
            << "      " << repair::escapedText(item.why) << '\n';
    }
    out << "To put one back: vantrel quarantine " << drive << " restore <item>\n";
    return problems.isEmpty() ? kExitOk : kExitFailure;
}

// Plans the restore as a journal, runs it with DriveRepair, then prints the journal's stamp so
// that "vantrel undo <drive> <stamp>" can reverse it. There is no failure path here; any
// RuntimeError raised by these calls reaches the handler in runQuarantine.
int restore(repair::VolumeRoot& volume, const QString& drive, const QString& wanted, QTextStream& out)
{
    const std::vector<repair::QuarantinedItem> items = repair::quarantinedItems(volume, nullptr);
    const repair::QuarantinedItem& item = repair::pickItem(items, wanted, drive);
    repair::RepairJournal journal = repair::planRestore(volume, item, QDateTime::currentDateTimeUtc());
    repair::DriveRepair(volume).run(journal);
    out << "Restored " << repair::escapedText(repair::shownPath(item.original)) << " from "
        << repair::escapedText(item.id()) << ". It stays visible; do not open it unless you know what it is.\n"
        << "To put it back into the quarantine: vantrel undo " << drive << ' ' << journal.stamp << '\n';
    return kExitOk;
}

} // namespace

int runQuarantine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList rest = arguments;
    // --yes is taken out wherever it stands, so the counts below see only the root and the verb
    // words.
    const bool yes = rest.removeAll(QStringLiteral("--yes")) > 0;
    const QString verb = rest.value(1, QStringLiteral("list"));
    // The expected word counts: "E: restore X" needs 3, a lone "E:" (list by default) needs 1, and
    // "E: list" or "E: empty" need 2. An unknown verb such as "E: foo" passes the count of 2 but
    // fails the verb check.
    const qsizetype expected = verb == QLatin1String("restore") ? 3 : rest.size() == 1 ? 1 : 2;
    if (rest.isEmpty() || !isRootArgument(rest[0]) || rest.size() != expected
        || !(verb == QLatin1String("list") || verb == QLatin1String("restore") || verb == QLatin1String("empty"))
        || (yes && verb != QLatin1String("empty"))) {
        err << kUsage;
        return kExitUsage;
    }
    // Emptying without --yes is a usage error (exit 2), and nothing is deleted.
    if (verb == QLatin1String("empty") && !yes) {
        err << "vantrel quarantine: emptying deletes every quarantined item and the journals that undo needs, for "
               "good; add --yes to do it\n";
        return kExitUsage;
    }
    try {
        RepairRoot root = openRepairRoot(rest[0]);
        if (verb == QLatin1String("list"))
            return list(*root.volume, root.shown, out, err);
        if (verb == QLatin1String("restore"))
            return restore(*root.volume, root.shown, rest[2], out);
        const repair::EmptyOutcome outcome = repair::emptyQuarantine(*root.volume);
        for (const QString& problem : outcome.problems)
            err << "vantrel quarantine: " << repair::escapedText(problem) << '\n';
        // Nothing removed and no problems means the quarantine was already empty: exit 3.
        if (outcome.removed == 0 && outcome.problems.isEmpty()) {
            out << "The quarantine of drive " << root.shown << " is empty.\n";
            return kExitNothing;
        }
        // The count uses "entry" for exactly 1 and "entries" otherwise. Problems from the emptying
        // still give exit 1 after this line.
        out << "Deleted " << outcome.removed << (outcome.removed == 1 ? " entry" : " entries")
            << " of the quarantine of drive " << root.shown << "; its repairs can no longer be undone.\n";
        return outcome.problems.isEmpty() ? kExitOk : kExitFailure;
    } catch (const RuntimeError& error) {
        err << "vantrel quarantine: " << repair::escapedText(error.description()) << '\n';
        return kExitFailure;
    }
}

int runQuarantine(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runQuarantine(arguments, out, err);
}

} // namespace vt::cli
