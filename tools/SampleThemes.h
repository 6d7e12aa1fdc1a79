#pragma once

#include "skin/ThemeWriter.h"
#include "tools/ButtonArt.h"

#include <QSize>
#include <QString>

#include <vector>

// The sample themes shipped under assets/themes/, and the large theme that tests and benchmarks
// make when they run. Every style is three pictures: normal, hover, pressed.
namespace vt::tools {

struct SampleTheme {
    QString fileName; // e.g. "Aqua.vqs"
    FaceFrame frame;
    int marginX = 8; // slice margins in pixels
    int marginY = 8;
    std::vector<FaceStyle> styles;
};

// Aqua (153 x 33 pixels, the main window's button size; its first style is the main button's),
// Graphite and Emerald.
std::vector<SampleTheme> sampleThemes();

// The pictures of a theme in file order, named "<style> normal", "<style> hover", "<style> pressed".
std::vector<basGeneral::ThemePicture> themePictures(const SampleTheme& theme);

// A theme of `count` pictures of the given size, the styles' colours walking round the colour
// wheel; made at run time, never committed.
std::vector<basGeneral::ThemePicture> largeThemePictures(int count = 999, QSize size = QSize(153, 33));

} // namespace vt::tools
