/*
 * Implements `vantrel inspect`. runInspect takes --json and the signature-folder option out of the
 * words itself and requires exactly one root argument. It opens the drive, builds a
 * SignatureScanner on the chosen database, and prints DriveInspector's report either as text or as
 * indented JSON. Any RuntimeError is reported on err as an escaped one-line message with exit 1.
 */
#include "app/cli/InspectCommand.h"

#include "app/RepairRoot.h"
#include "app/SignatureFolder.h"
#include "app/cli/CliCommand.h"
#include "platform/RuntimeError.h"
#include "repair/DriveInspector.h"
#include "repair/InspectionText.h"
#include "repair/ShownText.h"
#include "repair/SignatureScanner.h"

#include <QJsonDocument>

namespace vt::cli {

int runInspect(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList rest = arguments;
    // removeAll accepts --json anywhere in the words, even more than once.
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    QString database;
    // The signature option is taken out before the count, so "E: --clamav-db DIR" leaves exactly
    // one word.
    if (!takeSignatureFolderOption(rest, database) || rest.size() != 1 || !isRootArgument(rest[0])) {
        err << "usage: vantrel inspect <root> [--json] [--clamav-db DIR]   (a drive root such as E:\\, E: or e, or "
               "a folder path)\n";
        return kExitUsage;
    }
    try {
        RepairRoot root = openRepairRoot(rest[0]);
        const repair::SignatureScanner scanner(signatureFolder(database));
        const repair::InspectionReport report = repair::DriveInspector(*root.volume, &scanner).inspect();
        if (json)
            out << QJsonDocument(repair::inspectionJson(report)).toJson(QJsonDocument::Indented);
        else
            out << repair::inspectionText(report);
        // Any malicious or suspicious finding gives exit 4 rather than 0, so scripts can tell a
        // clean drive from one with findings.
        return report.hasProblems() ? kExitFindings : kExitOk;
    } catch (const RuntimeError& error) {
        err << "vantrel inspect: " << repair::escapedText(error.description()) << '\n';
        return kExitFailure;
    }
}

int runInspect(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runInspect(arguments, out, err);
}

} // namespace vt::cli
