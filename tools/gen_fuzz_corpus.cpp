// Writes the fuzz harnesses' seed corpora: gen_fuzz_corpus FUZZ_FOLDER (the repository's fuzz/)
// fills FUZZ_FOLDER/corpus_theme, FUZZ_FOLDER/corpus_bmp, FUZZ_FOLDER/corpus_form, corpus_autorun and
// corpus_shortcut, and writes the form reproducers to FUZZ_FOLDER/repro_form.
#include "tools/FormSeeds.h"
#include "tools/FuzzSeeds.h"
#include "tools/StickSeeds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace {

bool writeSeeds(const QDir& folder, const std::vector<vt::tools::Seed>& seeds, QTextStream& err)
{
    if (!QDir().mkpath(folder.path())) {
        err << "gen_fuzz_corpus: cannot create " << folder.path() << "\n";
        return false;
    }
    for (const auto& [name, bytes] : seeds) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            err << "gen_fuzz_corpus: cannot write " << file.fileName() << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Form seeds hold fonts, which need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: gen_fuzz_corpus FUZZ_FOLDER\n";
        return 2;
    }
    const QDir fuzz(QString::fromLocal8Bit(argv[1]));
    const bool written = writeSeeds(QDir(fuzz.filePath(QStringLiteral("corpus_theme"))), vt::tools::themeSeeds(), err)
        && writeSeeds(QDir(fuzz.filePath(QStringLiteral("corpus_bmp"))), vt::tools::bmpSeeds(), err)
        && writeSeeds(QDir(fuzz.filePath(QStringLiteral("corpus_form"))), vt::tools::formSeeds(), err)
        && writeSeeds(QDir(fuzz.filePath(QStringLiteral("repro_form"))), vt::tools::formReproducers(), err)
        && writeSeeds(QDir(fuzz.filePath(QStringLiteral("corpus_autorun"))), vt::tools::autorunSeeds(), err)
        && writeSeeds(QDir(fuzz.filePath(QStringLiteral("corpus_shortcut"))), vt::tools::shortcutSeeds(), err);
    return written ? 0 : 1;
}
