#pragma once

#include <QImage>
#include <QString>

namespace vt {

class frmindex;

// What the window's client area shows, as an image of its pixel size.
QImage screenshotOf(frmindex& window);

// Builds the main window, renders it and saves the picture as PNG at `path`. Returns 0 on success,
// else 1 after a message on standard error. Needs a QApplication; any platform works, the offscreen
// one included, so it runs where no display is.
int saveMainWindowScreenshot(const QString& path);

} // namespace vt
