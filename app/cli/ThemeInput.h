#pragma once

#include "skin/ThemeReader.h"

#include <QString>
#include <QTextStream>

namespace vt::cli {

// Reads the theme file a theme verb is given with readTheme, finding it as LoadThemeFile does: a
// path that names no normal file (missing, a folder, hidden or system) gives no pictures and no
// error. An error is printed to `err` as the program's message box would show it, prefixed with
// "Vantrel: "; the theme's error says whether there was one.
basGeneral::Theme readThemeInput(const QString& path, QTextStream& err);

// The margins of picture k, in twips: those of a picture whose record was never reached are 0.
struct MarginTwips {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
MarginTwips marginTwips(const basGeneral::Theme& theme, std::size_t k);

} // namespace vt::cli
