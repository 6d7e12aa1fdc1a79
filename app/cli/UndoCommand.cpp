/*
 * Parses the undo command line, opens the named drive root, and then follows one of three paths.
 * It can set a repair's journal aside under another name, or it can show the steps of an undo, ask
 * the user and take them back. It can also end early when there is no journal. Steps taken go to
 * `out`, problems go to `err`, and the return value is one of the exit codes. The two shorter
 * overloads only supply the standard streams.
 */
#include "app/cli/UndoCommand.h"

#include "app/RepairRoot.h"
#include "app/cli/CliCommand.h"
#include "platform/RuntimeError.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"
#include "repair/ShownText.h"

namespace vt::cli {

namespace {

// Reads one line of answer. Only "y" or "yes" agrees, in any case and with spaces trimmed. An
// empty line declines, and so does the end of input, which yields a null string.
bool agreed(QTextStream& in, QTextStream& out)
{
    out << "Take these steps back? [y/N] ";
    out.flush();
    const QString line = in.readLine();
    if (line.isNull())
        out << '\n'; // no answer at all: end the question's line
    const QString answer = line.trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

} // namespace

int runUndo(const QStringList& arguments, QTextStream& in, QTextStream& out, QTextStream& err)
{
    QStringList rest = arguments;
    // removeAll takes out every copy, so a flag given twice counts once and flags may stand
    // anywhere. What is left must be the root and at most one stamp.
    const bool yes = rest.removeAll(QStringLiteral("--yes")) > 0;
    const bool setAside = rest.removeAll(QStringLiteral("--set-aside")) > 0;
    // For example, "E: -x" leaves two entries whose second starts with '-', so a misspelt flag is
    // reported as a usage error rather than taken as a stamp.
    if (rest.isEmpty() || rest.size() > 2 || !isRootArgument(rest[0])
        || (rest.size() == 2 && rest[1].startsWith(QLatin1Char('-')))) {
        err << "usage: vantrel undo <root> [<stamp>] [--yes] [--set-aside]   (the stamp names a folder of "
               "VANTREL.QUARANTINE; the newest by default)\n";
        return kExitUsage;
    }
    try {
        RepairRoot root = openRepairRoot(rest[0]);
        // Only when no stamp is named: with no journal at all, leftovers are tidied and the run
        // ends with kExitNothing.
        if (rest.size() == 1 && repair::journalStamps(*root.volume).isEmpty()) {
            repair::DriveUndo(*root.volume).tidyLeftovers();
            out << "No repair to undo on drive " << root.shown << ".\n";
            return kExitNothing;
        }
        repair::DriveUndo undo(*root.volume);
        if (setAside) {
            // The list cannot be empty here, because an empty one without a stamp already returned
            // above, so last() always has an entry.
            const QString stamp = rest.size() == 2 ? rest[1] : repair::journalStamps(*root.volume).last();
            const QString kept = [&] {
                // The drive lock lives only inside this lambda, for the setting aside alone.
                const repair::DriveLock lock(*root.volume);
                return repair::setJournalAside(*root.volume, stamp);
            }();
            out << "The journal of repair " << stamp << " is set aside as " << kept << "; nothing else was changed.\n";
            return kExitOk;
        }
        if (!yes) {
            // value(1) is an empty string when no stamp was given; preview and undo both receive
            // it for the default case.
            const repair::UndoPreview preview = undo.preview(rest.value(1));
            out << "Undoing repair " << preview.stamp << " of drive " << root.shown << " takes these steps:\n";
            // Journal lines come from the drive, so each is passed through escapedText before it
            // is printed.
            for (const QString& line : preview.steps)
                out << "  " << repair::escapedText(line) << '\n';
            if (!agreed(in, out)) {
                out << "Nothing was changed.\n";
                return kExitNothing;
            }
        }
        const repair::UndoOutcome outcome = undo.undo(rest.value(1));
        out << "Undoing repair " << outcome.stamp << " of drive " << root.shown << ":\n";
        for (const QString& line : outcome.done)
            out << "  " << repair::escapedText(line) << '\n';
        // A partial undo still lists what was done on `out`, then each problem on `err`, and
        // fails.
        if (!outcome.complete()) {
            for (const QString& line : outcome.problems)
                err << "vantrel undo: " << repair::escapedText(line) << '\n';
            err << "vantrel undo: the journal and the rest of the quarantine stay on the drive\n";
            return kExitFailure;
        }
        out << "Done: every step of the repair is taken back.\n";
        return kExitOk;
    } catch (const RuntimeError& error) {
        err << "vantrel undo: " << repair::escapedText(error.description()) << '\n';
        // Only for a description that contains " is damaged: ", a ready command line is suggested
        // that repeats the root, and the stamp if one was given.
        if (error.description().contains(QLatin1String(" is damaged: ")))
            err << "vantrel undo: to keep it under another name and repair the drive again: vantrel undo " << rest[0]
                << (rest.size() == 2 ? QStringLiteral(" ") + rest[1] : QString()) << " --set-aside\n";
        return kExitFailure;
    }
}

int runUndo(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QTextStream in(stdin);
    return runUndo(arguments, in, out, err);
}

int runUndo(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runUndo(arguments, out, err);
}

} // namespace vt::cli
