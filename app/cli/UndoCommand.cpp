#include "app/cli/UndoCommand.h"

#include "app/RepairRoot.h"
#include "app/cli/CliCommand.h"
#include "platform/RuntimeError.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"

namespace vt::cli {

int runUndo(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty() || arguments.size() > 2 || !isRootArgument(arguments[0])
        || (arguments.size() == 2 && arguments[1].startsWith(QLatin1Char('-')))) {
        err << "usage: vantrel undo <root> [<stamp>]   (the stamp names a folder of VANTREL.QUARANTINE; the newest by "
               "default)\n";
        return kExitUsage;
    }
    try {
        RepairRoot root = openRepairRoot(arguments[0], repairAttributes());
        if (arguments.size() == 1 && repair::journalStamps(*root.volume).isEmpty()) {
            out << "No repair to undo on drive " << root.shown << ".\n";
            return kExitNothing;
        }
        const repair::UndoOutcome outcome = repair::DriveUndo(*root.volume).undo(arguments.value(1));
        out << "Undoing repair " << outcome.stamp << " of drive " << root.shown << ":\n";
        for (const QString& line : outcome.done)
            out << "  " << line << '\n';
        if (!outcome.complete()) {
            for (const QString& line : outcome.problems)
                err << "vantrel undo: " << line << '\n';
            err << "vantrel undo: the journal and the rest of the quarantine stay on the drive\n";
            return kExitFailure;
        }
        out << "Done: the drive is as it was before the repair.\n";
        return kExitOk;
    } catch (const RuntimeError& error) {
        err << "vantrel undo: " << error.description() << '\n';
        return kExitFailure;
    }
}

int runUndo(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runUndo(arguments, out, err);
}

} // namespace vt::cli
