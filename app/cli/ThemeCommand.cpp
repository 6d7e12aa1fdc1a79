/*
 * Prefixes the arguments with "theme" and hands them to the shared command-line dispatch, which
 * picks the verb.
 */
#include "app/cli/ThemeCommand.h"

#include "app/cli/CommandLine.h"

namespace vt::cli {

int runTheme(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    return runCommandLine(QStringList {QStringLiteral("theme")} + arguments, out, err);
}

} // namespace vt::cli
