#include "app/cli/CliCommand.h"
#include "app/cli/ThemeCommand.h"
#include "app/cli/ThemeWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vt::cli {

namespace {

int usage(QTextStream& err, const QString& why)
{
    err << "vantrel theme pack: " << why
        << "\nusage:\n  vantrel theme pack OUT.vqs Y,X:picture.bmp ...\n"
           "  Y and X are the picture's vertical and horizontal slice margins in pixels." << Qt::endl;
    return kExitUsage;
}

} // namespace

int runThemePack(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.size() < 2)
        return usage(err, QStringLiteral("give the output file and at least one picture"));
    const QString output = arguments[0];
    if (output.startsWith(QLatin1Char('-')))
        return usage(err, QStringLiteral("unknown option '%1'").arg(output));

    // "Y,X:path": the margins end at the first colon, so a path may hold colons of its own.
    static const QRegularExpression pictureArgument(QStringLiteral("^(-?\\d+),(-?\\d+):(.+)$"));
    std::vector<ThemePicture> pictures;
    for (const QString& argument : arguments.mid(1)) {
        const QRegularExpressionMatch match = pictureArgument.match(argument);
        if (!match.hasMatch())
            return usage(err, QStringLiteral("'%1' is not Y,X:picture.bmp").arg(argument));
        bool yOk = false;
        bool xOk = false;
        ThemePicture picture;
        picture.marginY = match.captured(1).toLongLong(&yOk);
        picture.marginX = match.captured(2).toLongLong(&xOk);
        const QString path = match.captured(3);
        picture.name = QFileInfo(path).fileName();
        if (!yOk || !xOk)
            return usage(err, QStringLiteral("'%1': margins too large").arg(argument));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "vantrel theme pack: " << path << ": " << file.errorString() << Qt::endl;
            return kExitFailure;
        }
        picture.bitmap = file.readAll();
        pictures.push_back(std::move(picture));
    }

    const QString error = writeThemeFile(output, pictures);
    if (!error.isEmpty()) {
        err << "vantrel theme pack: " << error << "; " << output << " was not written" << Qt::endl;
        return kExitFailure;
    }
    out << output << ": " << pictures.size() << " pictures" << Qt::endl;
    return kExitOk;
}

} // namespace vt::cli
