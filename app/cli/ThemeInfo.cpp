/*
 * Lists the pictures of one theme file, one tab-separated line each. The exit status comes from
 * whether the load failed and whether any picture was printed.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/ThemeCommand.h"
#include "app/cli/ThemeInput.h"

namespace vt::cli {

// One line per picture: index, width and height in pixels, MarginX, MarginY, tab-separated.
int runThemeInfo(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1Char('-'))) {
        err << "vantrel theme info: give exactly one theme file\nusage:\n  vantrel theme info FILE" << Qt::endl;
        return kExitUsage;
    }
    const basGeneral::Theme theme = readThemeInput(arguments[0], err);
    const basGeneral::PictureList& pictures = theme.pictures;
    bool any = false;
    // Index 0 is skipped, so pictures are numbered from 1. A picture with a zero handle is left
    // out but keeps its number.
    for (std::size_t k = 1; k < pictures.size(); ++k) {
        if (pictures[k]->handle() == 0)
            continue; // the record whose decoding failed
        any = true;
        out << k << '\t' << pictures[k]->pixelWidth() << '\t' << pictures[k]->pixelHeight() << '\t'
            << theme.margins[k].x << '\t' << theme.margins[k].y << '\n';
    }
    out.flush();
    // A load error outranks printed lines: the pictures read before it are shown, then the verb
    // exits 1.
    if (theme.error)
        return kExitFailure;
    return any ? kExitOk : kExitNothing;
}

} // namespace vt::cli
