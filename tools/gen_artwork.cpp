// Draws the main window's artwork: gen_artwork OUTPUT_FOLDER (the repository keeps it in assets/).
#include "tools/ArtworkBackground.h"
#include "tools/ArtworkButtonFaces.h"
#include "tools/ArtworkSymbols.h"

#include "app/WindowArtwork.h"

#include <QApplication>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

namespace {

// A quality below zero leaves the writer's default. A failure is reported with the path and
// returned rather than ending the program, so main goes on writing the remaining files.
bool saveImage(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (writer.write(image))
        return true;
    QTextStream(stderr) << "gen_artwork: " << path << ": " << writer.errorString() << "\n";
    return false;
}

// QSaveFile replaces the target only on commit, so a failed or short write leaves any older file
// in place.
bool saveBytes(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    QTextStream(stderr) << "gen_artwork: " << path << ": " << file.errorString() << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is used unless the caller chose a platform, so the tool runs without a display; it
    // must be set before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication takes argc by reference and strips the options Qt recognises, so this count
    // sees only the tool's own arguments.
    if (argc != 2) {
        QTextStream(stderr) << "usage: gen_artwork OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates any missing parent folders.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        QTextStream(stderr) << "gen_artwork: cannot create " << folder.path() << "\n";
        return 1;
    }
    // Results are joined with &=, so every file is still attempted after a failure, and any
    // failure makes the exit code 1.
    bool ok = true;
    // The background is stored as JPEG where Qt can write it, else as PNG.
    const bool jpeg = QImageWriter::supportedImageFormats().contains("jpeg");
    const QImage background = vt::tools::mainWindowBackground();
    ok &= jpeg ? saveImage(background, folder.filePath(QStringLiteral("background.jpg")), "jpeg", 95)
               : saveImage(background, folder.filePath(QStringLiteral("background.png")), "png");
    // One PNG per entry of kIconSizes, named icon-<size>.png.
    for (const int size : vt::artwork::kIconSizes)
        ok &= saveImage(vt::tools::programIcon(size), folder.filePath(QStringLiteral("icon-%1.png").arg(size)), "png");
    ok &= saveImage(vt::tools::unitedKingdomFlag(), folder.filePath(QStringLiteral("flag-en.png")), "png");
    ok &= saveImage(vt::tools::spainFlag(), folder.filePath(QStringLiteral("flag-es.png")), "png");
    ok &= saveImage(vt::tools::handCursor(), folder.filePath(QStringLiteral("hand.png")), "png");
    const auto faces = vt::tools::mainButtonFaces();
    // Written under kMainButtonFaceFiles by index; gen_mainform reads them back by the same index.
    for (std::size_t k = 0; k < faces.size(); ++k)
        ok &= saveBytes(faces[k]->toBmp(), folder.filePath(vt::tools::kMainButtonFaceFiles[k]));
    if (ok)
        QTextStream(stdout) << "gen_artwork: wrote the artwork to " << folder.path() << "\n";
    // Exit codes are 2 for bad usage, 1 when any file failed, and 0 otherwise.
    return ok ? 0 : 1;
}
