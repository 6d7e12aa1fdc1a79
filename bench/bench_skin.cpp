// Composing a nine-slice skin with DrawSkin, plain and smoothed, side by side with Qt's own
// nine-slice drawing (qDrawBorderPixmap onto a QImage of the same size, smooth pixmap transform on
// for the smoothed case and off for the plain one). A 153 x 33 pixel skin with 4-pixel margins is
// composed at 89 x 20 (a preview of the style page), 153 x 33, 200 x 40, 1000 x 300 and 2000 x 600
// pixels; each result reports the time per destination pixel, and a table after the run gives both
// and their ratio (with repetitions, the table takes the medians).
//
// Times are the CPU time of the whole process: Qt hands the rows of a large scaled drawing to a
// pool of threads of its own, whose time the calling thread's CPU time would leave out (at
// 2000 x 600 smoothed, about three quarters of it).
//
// Build and run (from the repository root, in a Release or RelWithDebInfo build folder):
//   cmake --build build/skin --target bench_skin && build/skin/bench/bench_skin
#include "bench/TableRuns.h"
#include "platform/Picture.h"
#include "platform/controls/SystemColors.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScopedBitmap.h"
#include "platform/gdi/ScopedMemoryDc.h"
#include "skin/BusyGate.h"
#include "skin/SkinComposer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtWidgets/qdrawutil.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr int kSkinW = 153;
constexpr int kSkinH = 33;
constexpr int kMarginPixels = 4;
constexpr int kTwipsPerPixel = 15;
constexpr QRgb kKey = 0xFFFF00FFu; // magenta, the skin's key colour

// A button face: a vertical gradient inside a dark one-pixel frame with rounded corners, the key
// colour outside the corners.
QImage makeSkin()
{
    QImage image(kSkinW, kSkinH, QImage::Format_RGB32);
    for (int y = 0; y < kSkinH; ++y)
        for (int x = 0; x < kSkinW; ++x) {
            const int dx = std::max({0, 3 - x, x - (kSkinW - 4)});
            const int dy = std::max({0, 3 - y, y - (kSkinH - 4)});
            const int d2 = dx * dx + dy * dy;
            QRgb c;
            if (d2 > 9)
                c = kKey;
            else if (d2 > 4 || x == 0 || y == 0 || x == kSkinW - 1 || y == kSkinH - 1)
                c = qRgb(40, 60, 90);
            else
                c = qRgb(200 - 3 * y, 215 - 2 * y, 240 - y + (x % 7));
            image.setPixel(x, y, c);
        }
    return image;
}

struct Size {
    int width;
    int height;
};

void setPixelCounter(benchmark::State& state, const Size& size)
{
    // Seconds per destination pixel (shown with an SI prefix: 2.5n is 2.5 ns).
    state.counters["per_pixel"]
        = benchmark::Counter(static_cast<double>(size.width) * size.height,
                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void composeWithDrawSkin(benchmark::State& state, Size size, std::int16_t smooth)
{
    const vt::PicturePtr skin = vt::Picture::fromImage(makeSkin());
    gdi::ScopedBitmap targetBitmap(gdi::CreateBitmapFromImage(QImage(size.width, size.height, QImage::Format_RGB32)));
    gdi::ScopedMemoryDc target;
    target.select(targetBitmap.get());
    for (auto _ : state) {
        std::int32_t marginX = kMarginPixels * kTwipsPerPixel;
        std::int32_t marginY = marginX;
        std::int32_t width = size.width * kTwipsPerPixel;
        std::int32_t height = size.height * kTwipsPerPixel;
        vt::basGeneral::DrawSkin(skin, target.dc(), marginX, marginY, width, height, smooth, vt::kButtonFace,
                                 {kTwipsPerPixel, kTwipsPerPixel});
        benchmark::ClobberMemory();
    }
    vt::basGeneral::SubBusy = 0;
    setPixelCounter(state, size);
}

void composeWithQt(benchmark::State& state, Size size, bool smooth)
{
    const QPixmap skin = QPixmap::fromImage(makeSkin());
    QImage target(size.width, size.height, QImage::Format_RGB32);
    const QMargins margins(kMarginPixels, kMarginPixels, kMarginPixels, kMarginPixels);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        qDrawBorderPixmap(&painter, QRect(0, 0, size.width, size.height), margins, skin);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    setPixelCounter(state, size);
}

// Prints, after the usual output, each comparison's time per pixel for both and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!vt::bench::fillsTable(run))
                continue;
            const std::string name = run.run_name.function_name;
            const auto slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            const auto perPixel = run.counters.find("per_pixel");
            if (perPixel == run.counters.end())
                continue;
            // The counter is already finished (seconds per pixel) when it reaches the reporter.
            const double ns = perPixel->second.value * 1e9;
            Entry& entry = m_pairs[name.substr(slash + 1)];
            const bool ours = name.compare(0, slash, "DrawSkin") == 0;
            if (vt::bench::takeInto(ours ? entry.oursMedian : entry.qtMedian, run))
                (ours ? entry.ours : entry.qt) = ns;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %16s %16s %8s\n", "case", "DrawSkin ns/px", "Qt ns/px", "ratio");
        for (const auto& [what, e] : m_pairs)
            std::printf("%-22s %16.3f %16.3f %8.2f\n", what.c_str(), e.ours, e.qt, e.qt > 0 ? e.ours / e.qt : 0.0);
    }

private:
    struct Entry {
        double ours = 0;
        double qt = 0;
        bool oursMedian = false;
        bool qtMedian = false;
    };
    std::map<std::string, Entry> m_pairs;
};

void registerAll()
{
    const Size sizes[] = {{89, 20}, {153, 33}, {200, 40}, {1000, 300}, {2000, 600}};
    for (const bool smooth : {false, true})
        for (const Size& s : sizes) {
            const std::string what = std::string(smooth ? "smooth" : "plain") + "/" + std::to_string(s.width) + "x"
                + std::to_string(s.height);
            benchmark::RegisterBenchmark(("DrawSkin/" + what).c_str(), composeWithDrawSkin, s,
                                         static_cast<std::int16_t>(smooth ? -1 : 0))
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("Qt/" + what).c_str(), composeWithQt, s, smooth)->MeasureProcessCPUTime();
        }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv); // QPixmap needs one
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
