// Writes the main window's form file from the button faces in the artwork folder:
// gen_mainform ASSETS_FOLDER (reads button-*.bmp there, writes frmindex.vfm there).
#include "tools/ArtworkButtonFaces.h"
#include "tools/MainFormData.h"

#include "platform/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Offscreen unless the caller set a platform, so no display is needed; it must be set before
    // QApplication.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: gen_mainform ASSETS_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Errors thrown as vt::RuntimeError are reported and give exit code 1; other exceptions are
    // not caught here.
    try {
        // faces[k] comes from kMainButtonFaceFiles[k], so that array's order must match the
        // normal, hover, pressed order that mainFormData takes.
        std::array<vt::PicturePtr, 3> faces;
        for (std::size_t k = 0; k < faces.size(); ++k) {
            QFile file(folder.filePath(vt::tools::kMainButtonFaceFiles[k]));
            // A missing face ends the run before frmindex.vfm is written.
            if (!file.open(QIODevice::ReadOnly)) {
                err << "gen_mainform: " << file.fileName() << ": " << file.errorString() << "\n";
                return 1;
            }
            faces[k] = vt::Picture::fromBmp(file.readAll());
        }
        const QString path = folder.filePath(QStringLiteral("frmindex.vfm"));
        vt::FormFile::write(path, vt::tools::mainFormData(faces));
        QTextStream(stdout) << "gen_mainform: wrote " << path << "\n";
    } catch (const vt::RuntimeError& e) {
        err << "gen_mainform: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
