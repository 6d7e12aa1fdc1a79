// Writes the sample themes: gen_themes OUTPUT_FOLDER (the repository keeps them in assets/themes).
#include "skin/ThemeWriter.h"
#include "tools/SampleThemes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: gen_themes OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "gen_themes: cannot create " << folder.path() << "\n";
        return 1;
    }
    // Themes are written in the order sampleThemes returns them, and the first failure stops the
    // run; files already written stay, and later themes are not written.
    for (const vt::tools::SampleTheme& theme : vt::tools::sampleThemes()) {
        const QString path = folder.filePath(theme.fileName);
        // writeThemeFile reports failure as a non-empty message instead of throwing.
        const QString error = vt::basGeneral::writeThemeFile(path, vt::tools::themePictures(theme));
        if (!error.isEmpty()) {
            err << "gen_themes: " << path << ": " << error << "\n";
            return 1;
        }
        // Each sample theme prints 4 styles, which writeThemeFile stored as 12 pictures.
        QTextStream(stdout) << path << ": " << theme.styles.size() << " styles\n";
    }
    return 0;
}
