#include "app/Screenshot.h"

#include "app/frmindex.h"
#include "platform/RuntimeError.h"
#include "platform/files/OutputFile.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPixmap>
#include <QTextStream>

namespace vt {

QImage screenshotOf(frmindex& window)
{
    // Showing lays out and polishes every control; on the offscreen platform nothing appears.
    window.show();
    QApplication::processEvents();
    return window.grab().toImage();
}

int saveMainWindowScreenshot(const QString& path)
{
    QTextStream err(stderr);
    try {
        frmindex window;
        const QImage image = screenshotOf(window);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image)) {
            err << "vantrel: cannot save the screenshot to " << path << ": " << writer.errorString() << "\n";
            return 1;
        }
        // Written like every file the program makes: atomically over a regular file, directly to
        // a device or FIFO, "-" to standard output.
        writeOutputFile(path, png);
    } catch (const RuntimeError& e) {
        err << "vantrel: " << e.description() << "\n";
        return 1;
    }
    return 0;
}

} // namespace vt
