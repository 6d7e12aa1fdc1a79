/*
 * Loads the theme file a verb names and turns every failure into the theme's error text, printed
 * to err after the application title. It also converts a picture's pixel margins into twips.
 */
#include "app/cli/ThemeInput.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"
#include "skin/ThemeLoader.h"

#include <new>

namespace vt::cli {

basGeneral::Theme readThemeInput(const QString& path, QTextStream& err)
{
    basGeneral::Theme theme;
    try {
        FileSystem& files = services().files();
        // An empty result means the path names no normal file. The default theme then goes back
        // with no error.
        const QString found = files.dir(path, AttrNormal);
        if (found.isEmpty())
            return theme;
        const std::unique_ptr<FileReader> file = files.openReader(path);
        theme = basGeneral::readTheme(*file, found);
    } catch (const RuntimeError& error) {
        theme.error = error.description();
    } catch (const std::bad_alloc&) {
        theme.error = RuntimeError::describe(RuntimeError::OutOfMemory);
    }
    if (theme.error)
        err << kApplicationTitle << ": " << basGeneral::kLoadErrorLine + *theme.error << Qt::endl;
    return theme;
}

MarginTwips marginTwips(const basGeneral::Theme& theme, std::size_t k)
{
    // An index past the margins that were read gives zero margins.
    if (k >= theme.margins.size())
        return {};
    return {theme.margins[k].x * num::kTwipsPerPixel, theme.margins[k].y * num::kTwipsPerPixel};
}

} // namespace vt::cli
