// Reading a large form file with FormFile::parse, side by side with parsing the same JSON with
// QJsonDocument alone: the difference is what checking every field, the name and key look-ups and
// building the records cost on top of the JSON parser. Both grow linearly with the number of
// controls; the ratio stays near constant from 10,000 to 80,000 controls.
#include "platform/controls/FormFile.h"

#include <QGuiApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// A form of `count` labels, each with a caption and a colour, as the designer writes it.
const QByteArray& largeForm(int count)
{
    static std::map<int, QByteArray> forms;
    QByteArray& json = forms[count];
    if (json.isEmpty()) {
        vt::FormData form;
        form.controls.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            vt::ControlRecord record;
            record.name = QStringLiteral("Label%1").arg(i);
            record.type = QStringLiteral("Label");
            record.left = 120 + i % 100 * 15;
            record.top = 120 + i / 100 % 100 * 15;
            record.width = 1200;
            record.height = 255;
            record.properties.WriteProperty(QStringLiteral("Caption"),
                                            vt::PropertyValue::text(QStringLiteral("Caption %1").arg(i)));
            record.properties.WriteProperty(QStringLiteral("Forecolor"), vt::PropertyValue::int32(i));
            form.controls.push_back(std::move(record));
        }
        json = vt::FormFile::serialize(form);
    }
    return json;
}

void FormFileParse(benchmark::State& state)
{
    const QByteArray& json = largeForm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const vt::FormData form = vt::FormFile::parse(json, QStringLiteral("large.vfm"));
        benchmark::DoNotOptimize(form.controls.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(FormFileParse)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

void QJsonDocumentOnly(benchmark::State& state)
{
    const QByteArray& json = largeForm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(json);
        benchmark::DoNotOptimize(document.isObject());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(QJsonDocumentOnly)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts and pictures need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
