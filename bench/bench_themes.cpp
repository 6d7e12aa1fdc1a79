// Loading a theme of 999 pictures with LoadThemeFile, side by side with decoding the same 999
// bitmaps from memory alone (Picture::fromBmp over the byte arrays): the difference is what the
// file read, the signature scan and the "BM" searches cost on top of decoding. A third run reads the
// file alone, in the loader's pieces, into one buffer: the least any load that reads the file costs
// on top of decoding.
#include "platform/Picture.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"
#include "skin/ThemeBody.h"
#include "skin/ThemeLoader.h"
#include "skin/ThemeWriter.h"
#include "tools/SampleThemes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct LargeTheme {
    QTemporaryDir folder;
    QString path;
    std::vector<vt::basGeneral::ThemePicture> pictures;

    LargeTheme()
        : path(folder.filePath(QStringLiteral("large.vqs")))
        , pictures(vt::tools::largeThemePictures(999))
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(vt::basGeneral::themeFileBytes(pictures)) < 0)
            throw std::runtime_error("cannot write the large theme");
    }
};

const LargeTheme& largeTheme()
{
    static const LargeTheme theme;
    return theme;
}

void LoadThemeFile999(benchmark::State& state)
{
    const LargeTheme& theme = largeTheme();
    vt::basGeneral::PictureList pictures;
    for (auto _ : state) {
        vt::basGeneral::LoadThemeFile(theme.path, pictures);
        benchmark::DoNotOptimize(pictures.data());
    }
    if (pictures.size() != 1000)
        state.SkipWithError("the theme did not load whole");
    state.SetItemsProcessed(state.iterations() * 999);
}
BENCHMARK(LoadThemeFile999)->Unit(benchmark::kMillisecond);

void DecodeBitmapsFromMemory999(benchmark::State& state)
{
    const LargeTheme& theme = largeTheme();
    std::vector<vt::PicturePtr> pictures(theme.pictures.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < theme.pictures.size(); ++k)
            pictures[k] = vt::Picture::fromBmp(theme.pictures[k].bitmap);
        benchmark::DoNotOptimize(pictures.data());
    }
    state.SetItemsProcessed(state.iterations() * 999);
}
BENCHMARK(DecodeBitmapsFromMemory999)->Unit(benchmark::kMillisecond);

void ReadThemeFileInPieces(benchmark::State& state)
{
    const LargeTheme& theme = largeTheme();
    QByteArray buffer(vt::basGeneral::ThemeBody::kPieceSize, '\0');
    std::int64_t total = 0;
    for (auto _ : state) {
        const std::unique_ptr<vt::FileReader> file = vt::services().files().openReader(theme.path);
        while (const qsizetype got = file->read(buffer.data(), buffer.size()))
            total += got;
        benchmark::DoNotOptimize(buffer.data());
    }
    if (total != static_cast<std::int64_t>(state.iterations()) * QFileInfo(theme.path).size())
        state.SkipWithError("the file was not read whole");
    state.SetBytesProcessed(total);
}
BENCHMARK(ReadThemeFileInPieces)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
