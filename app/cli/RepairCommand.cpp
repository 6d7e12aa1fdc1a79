/*
 * Runs the repair verb: it reads the flags, opens the drive root and inspects it with a signature
 * scanner. DriveRepair then turns the inspection into a journal of steps. The verb either reports
 * that there is nothing to do, prints the plan for a dry run, or prints the plan and runs it. The
 * plan is computed before anything on the drive changes, so a dry run and a real run show the same
 * steps for the same inspection. Any RuntimeError raised along the way ends the verb with exit 1
 * and its escaped description on err.
 */
#include "app/cli/RepairCommand.h"

#include "app/RepairRoot.h"
#include "app/SignatureFolder.h"
#include "app/cli/CliCommand.h"
#include "platform/RuntimeError.h"
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/InspectionText.h"
#include "repair/RepairSummary.h"
#include "repair/ShownText.h"
#include "repair/SignatureScanner.h"

#include <QDateTime>

namespace vt::cli {

namespace {

// Numbers the steps from 1 and prints each one with its reason on the next line, then lists what
// the plan leaves alone. Every text is passed through escapedText before it is printed.
void printPlan(const repair::RepairJournal& journal, QTextStream& out)
{
    int number = 0;
    for (const repair::RepairStep& step : journal.steps)
        out << "  " << ++number << ". " << repair::escapedText(repair::stepText(step)) << "\n       ("
            << repair::escapedText(step.why) << ")\n";
    for (const QString& left : journal.leftAlone)
        out << "  left alone: " << repair::escapedText(left) << '\n';
}

} // namespace

int runRepair(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList rest = arguments;
    // removeAll strips every copy of the flag, so a repeated flag is accepted and only the root
    // and any signature folder option remain in rest.
    const bool dryRun = rest.removeAll(QStringLiteral("--dry-run")) > 0;
    const bool all = rest.removeAll(QStringLiteral("--all")) > 0;
    QString database;
    // Once the signature option has taken its folder, exactly one argument must remain and it must
    // look like a root. Anything else is a usage error, exit 2.
    if (!takeSignatureFolderOption(rest, database) || rest.size() != 1 || !isRootArgument(rest[0])) {
        err << "usage: vantrel repair <root> [--dry-run] [--all] [--clamav-db DIR]   (a drive root such as E:\\, E: "
               "or e, or a folder path)\n";
        return kExitUsage;
    }
    try {
        RepairRoot root = openRepairRoot(rest[0]);
        repair::DriveRepair repair(*root.volume);
        const repair::SignatureScanner scanner(signatureFolder(database));
        const repair::InspectionReport report = repair::DriveInspector(*root.volume, &scanner).inspect();
        // The journal is built from the inspection and stamped with the current UTC time. `all`
        // widens what it takes in.
        repair::RepairJournal journal = repair.plan(report, all, QDateTime::currentDateTimeUtc());
        // An empty plan exits 3 whether or not --dry-run was given, and it still reports what was
        // left alone and the signature line.
        if (journal.steps.empty()) {
            out << "Nothing to repair on drive " << root.shown << ".\n"
                << repair::leftText(repair::summarize(report, journal, all), root.shown)
                << repair::signatureLine(report.signatures);
            return kExitNothing;
        }
        // The quarantine path is taken before running, so the same path heads the output and
        // locates journal.json afterwards.
        const QString quarantine = repair::shownPath(journal.folder());
        if (dryRun) {
            out << "Dry run: repair of drive " << root.shown << " would take these steps (nothing was changed):\n";
            printPlan(journal, out);
            out << repair::signatureLine(report.signatures);
            return kExitOk;
        }
        out << "Repairing drive " << root.shown << " into " << quarantine << ":\n";
        printPlan(journal, out);
        // Flushes the plan before the repair starts, so it is already written if run throws and
        // the verb leaves through the catch.
        out.flush();
        repair.run(journal);
        out << "Done. The journal is " << quarantine << "\\journal.json.\n"
            << repair::summaryText(repair::summarize(report, journal, all), root.shown)
            << repair::signatureLine(report.signatures);
        return kExitOk;
    } catch (const RuntimeError& error) {
        err << "vantrel repair: " << repair::escapedText(error.description()) << '\n';
        return kExitFailure;
    }
}

int runRepair(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runRepair(arguments, out, err);
}

} // namespace vt::cli
