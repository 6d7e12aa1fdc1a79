#include "app/cli/CliCommand.h"
#include "app/cli/ThemeCommand.h"

#include "platform/RuntimeError.h"
#include "platform/files/DataFile.h"
#include "skin/ThemeWriter.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vt::cli {

namespace {

int usage(QTextStream& err, const QString& why)
{
    err << "vantrel theme pack: " << why
        << "\nusage:\n  vantrel theme pack OUT.vqs Y,X:picture.bmp ...\n"
           "  Y and X are the picture's vertical and horizontal slice margins in pixels."
        << Qt::endl;
    return kExitUsage;
}

} // namespace

int runThemePack(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.size() < 2)
        return usage(err, QStringLiteral("give the output file and at least one picture"));
    const QString output = arguments[0];
    if (output.startsWith(QLatin1Char('-')) && output != QLatin1String("-"))
        return usage(err, QStringLiteral("unknown option '%1'").arg(output));

    // "Y,X:path": the margins end at the first colon, so a path may hold colons of its own.
    static const QRegularExpression pictureArgument(QStringLiteral("^(-?\\d+),(-?\\d+):(.+)$"));
    std::vector<basGeneral::ThemePicture> pictures;
    for (const QString& argument : arguments.mid(1)) {
        const QRegularExpressionMatch match = pictureArgument.match(argument);
        if (!match.hasMatch())
            return usage(err, QStringLiteral("'%1' is not Y,X:picture.bmp").arg(argument));
        bool yOk = false;
        bool xOk = false;
        basGeneral::ThemePicture picture;
        picture.marginY = match.captured(1).toLongLong(&yOk);
        picture.marginX = match.captured(2).toLongLong(&xOk);
        const QString path = match.captured(3);
        picture.name = QFileInfo(path).fileName();
        if (!yOk || !xOk)
            return usage(err, QStringLiteral("'%1': margins too large").arg(argument));
        // A regular file within the size cap, opened without blocking: a FIFO or /dev/zero given
        // as a picture is refused at once.
        try {
            picture.bitmap = readDataFile(path);
        } catch (const RuntimeError& error) {
            err << "vantrel theme pack: " << error.description() << Qt::endl;
            return kExitFailure;
        }
        pictures.push_back(std::move(picture));
    }

    const QString error = basGeneral::writeThemeFile(output, pictures);
    if (!error.isEmpty()) {
        err << "vantrel theme pack: " << error << "; " << output << " was not written" << Qt::endl;
        return kExitFailure;
    }
    // With the theme on standard output, the report goes to the error stream.
    (output == QLatin1String("-") ? err : out) << output << ": " << pictures.size() << " pictures" << Qt::endl;
    return kExitOk;
}

} // namespace vt::cli
