#include "app/cli/ThemeCommand.h"

#include "app/cli/CliCommand.h"

namespace vt::cli {

const char* const kThemeUsage =
    "info FILE\n"
    "  vantrel theme render FILE --picture N --size W,H [--smooth] [--back COLOR] [--target COLOR] -o OUT.png\n"
    "  vantrel theme render FILE [--back COLOR] [--target COLOR] -o SHEET.png\n"
    "  vantrel theme pack OUT.vqs Y,X:picture.bmp ...";

int runTheme(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runTheme(arguments, out, err);
}

int runTheme(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString verb = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (verb == QLatin1String("info"))
        return runThemeInfo(rest, out, err);
    if (verb == QLatin1String("render"))
        return runThemeRender(rest, out, err);
    if (verb == QLatin1String("pack"))
        return runThemePack(rest, out, err);
    err << "vantrel theme: " << (verb.isEmpty() ? QStringLiteral("no verb given") : QStringLiteral("unknown verb '%1'").arg(verb))
        << "\nusage:\n  vantrel theme " << kThemeUsage << Qt::endl;
    return kExitUsage;
}

} // namespace vt::cli
