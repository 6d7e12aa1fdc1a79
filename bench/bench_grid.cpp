// The style page's load and grid build for a theme of 999 pictures (333 styles), side by side with
// a plain Qt build of the same screen: the same 999 bitmaps decoded from memory with QImage, each
// drawn nine-slice into 89 x 20 pixels with qDrawBorderPixmap and shown in a QLabel of its own.
//
// Ours is a pick in the page's file list: LoadThemeFile, then ShowStyles (the previews composed by
// DrawSkin, the boxes of the previous build removed). The pick alternates between two copies of
// the theme, since picking the file already shown does nothing. The Qt partner likewise removes the
// labels of its previous build. A table after the run gives both CPU times (the machine may be
// shared, which stretches wall-clock time) and their ratio (medians with --benchmark_repetitions).
//
// Build and run (from the repository root, in a Release build folder):
//   cmake --build build/release --target bench_grid && build/release/bench/bench_grid
#include "bench/TableRuns.h"
#include "platform/controls/FileListBox.h"
#include "skin/ThemeWriter.h"
#include "stylepage/shtStyles.h"
#include "tools/SampleThemes.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtWidgets/qdrawutil.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPictures = 999;
constexpr int kPreviewW = 89; // the template box, 1335 x 300 twips
constexpr int kPreviewH = 20;
constexpr int kGapPixels = 3; // 50 twips, rounded as the grid does not need exactly here

struct LargeThemeFolder {
    QTemporaryDir folder;
    std::vector<vt::basGeneral::ThemePicture> pictures = vt::tools::largeThemePictures(kPictures);

    LargeThemeFolder()
    {
        const QByteArray bytes = vt::basGeneral::themeFileBytes(pictures);
        for (const char* name : {"a.vqs", "b.vqs"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
                throw std::runtime_error("cannot write the large theme");
        }
    }
};

const LargeThemeFolder& themeFolder()
{
    static const LargeThemeFolder theme;
    return theme;
}

void PageLoadAndBuild333(benchmark::State& state)
{
    const LargeThemeFolder& theme = themeFolder();
    vt::shtStyles page;
    page.File1().setPath(theme.folder.path());
    if (page.File1().ListCount() != 2) {
        state.SkipWithError("the file list does not show the two themes");
        return;
    }
    int pick = 0;
    for (auto _ : state) {
        page.File1().setListIndex(pick);
        pick = 1 - pick;
    }
    if (page.ThemePictures().size() != kPictures + 1)
        state.SkipWithError("the theme did not load whole");
}
BENCHMARK(PageLoadAndBuild333)->Unit(benchmark::kMillisecond);

void QtDecodeDrawAndShow999(benchmark::State& state)
{
    const LargeThemeFolder& theme = themeFolder();
    QWidget page;
    page.resize(480, 400);
    const QColor back(0xF0, 0xF0, 0xF0);
    std::vector<std::unique_ptr<QLabel>> labels;
    for (auto _ : state) {
        labels.clear();
        for (int k = 0; k < kPictures; ++k) {
            const vt::basGeneral::ThemePicture& picture = theme.pictures[static_cast<std::size_t>(k)];
            const QPixmap skin = QPixmap::fromImage(QImage::fromData(picture.bitmap, "BMP"));
            QPixmap preview(kPreviewW, kPreviewH);
            preview.fill(back);
            {
                QPainter painter(&preview);
                const auto mx = static_cast<int>(picture.marginX);
                const auto my = static_cast<int>(picture.marginY);
                qDrawBorderPixmap(&painter, QRect(0, 0, kPreviewW, kPreviewH), QMargins(mx, my, mx, my), skin);
            }
            auto label = std::make_unique<QLabel>(&page);
            const int style = k / 3;
            label->setGeometry(8 + (style % 4) * (kPreviewW + kGapPixels), 8 + (style / 4) * (kPreviewH + kGapPixels),
                               kPreviewW, kPreviewH);
            label->setPixmap(preview);
            label->show();
            labels.push_back(std::move(label));
        }
        QApplication::processEvents();
    }
}
BENCHMARK(QtDecodeDrawAndShow999)->Unit(benchmark::kMillisecond);

// Prints, after the usual output, both times and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!vt::bench::fillsTable(run))
                continue;
            Entry& entry = m_times[run.run_name.str()];
            if (vt::bench::takeInto(entry.median, run))
                entry.ms = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double ours = m_times["PageLoadAndBuild333"].ms;
        const double qt = m_times["QtDecodeDrawAndShow999"].ms;
        std::printf("\n%-28s %10s %10s %8s\n", "case", "ours ms", "Qt ms", "ratio");
        std::printf("%-28s %10.2f %10.2f %8.2f\n", "load and build, 333 styles", ours, qt, qt > 0 ? ours / qt : 0.0);
    }

private:
    struct Entry {
        double ms = 0;
        bool median = false;
    };
    std::map<std::string, Entry> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
