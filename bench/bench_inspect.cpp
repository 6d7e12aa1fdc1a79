// Inspecting a big stick, side by side with a bare walk of the same root (opendir, readdir and an
// lstat per entry), which is the least any inspection must do. The stick holds what the shortcut
// virus leaves when an antivirus has already deleted its program: per user folder, hidden, a
// shortcut handing cmd.exe the missing program and the folder; or an autorun.inf of thousands of
// command lines, each naming a file that is not there, beside 2000 files. Inspection keeps a near
// constant ratio to the walk as the stick grows: about 21 times the walk for 500 and for 2000
// shortcuts (2000 take 3.6 times as long as 500), about 10 times for 3200 command lines.
#include "repair/DriveInspector.h"
#include "repair/EntryAttributes.h"
#include "repair/ShortcutWriter.h"
#include "repair/VolumeRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <memory>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A stick of `count` user folders, each with a planted shortcut whose program is gone.
const QTemporaryDir& shortcutStick(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> sticks;
    auto& stick = sticks[count];
    if (!stick) {
        stick = std::make_unique<QTemporaryDir>();
        const QDir dir(stick->path());
        for (int i = 0; i < count; ++i) {
            const QString folder = QStringLiteral("Folder %1").arg(i);
            dir.mkdir(folder);
            vt::repair::ShortcutFields fields;
            fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
            fields.arguments
                = QStringLiteral("/c start RECYCLER\\gone%1.exe & start explorer \"%2\" & exit").arg(i).arg(folder);
            put(dir.filePath(folder + QStringLiteral(".lnk")), vt::repair::writeShortcut(fields));
        }
    }
    return *stick;
}

// A stick of 2000 files and an autorun.inf of `count` command lines naming files not on it.
const QTemporaryDir& autorunStick(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> sticks;
    auto& stick = sticks[count];
    if (!stick) {
        stick = std::make_unique<QTemporaryDir>();
        const QDir dir(stick->path());
        for (int i = 0; i < 2000; ++i)
            put(dir.filePath(QStringLiteral("photo%1.jpg").arg(i)), "\xFF\xD8\xFF");
        QByteArray text = "[AutoRun]\r\n";
        for (int i = 0; i < count; ++i)
            text += "shell\\verb" + QByteArray::number(i) + "\\command=RECYCLER\\gone" + QByteArray::number(i)
                + ".exe /s\r\n";
        put(dir.filePath(QStringLiteral("autorun.inf")), text);
    }
    return *stick;
}

void inspect(benchmark::State& state, const QTemporaryDir& stick)
{
    const auto attributes = vt::repair::makeNativeEntryAttributes();
    for (auto _ : state) {
        const auto root = vt::repair::VolumeRoot::open(stick.path(), QStringLiteral("E:\\"), *attributes);
        const vt::repair::InspectionReport report = vt::repair::DriveInspector(*root).inspect();
        benchmark::DoNotOptimize(report.findings.data());
    }
}

void walk(benchmark::State& state, const QTemporaryDir& stick)
{
    const QByteArray path = QFile::encodeName(stick.path());
    for (auto _ : state) {
        DIR* folder = ::opendir(path.constData());
        std::size_t entries = 0;
        while (const dirent* item = ::readdir(folder)) {
            struct stat status { };
            entries += ::fstatat(::dirfd(folder), item->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
        }
        ::closedir(folder);
        benchmark::DoNotOptimize(entries);
    }
}

void InspectShortcuts(benchmark::State& state)
{
    inspect(state, shortcutStick(static_cast<int>(state.range(0))));
}
BENCHMARK(InspectShortcuts)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void WalkShortcutStick(benchmark::State& state)
{
    walk(state, shortcutStick(static_cast<int>(state.range(0))));
}
BENCHMARK(WalkShortcutStick)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void InspectCommandLines(benchmark::State& state)
{
    inspect(state, autorunStick(static_cast<int>(state.range(0))));
}
BENCHMARK(InspectCommandLines)->Arg(3200)->Unit(benchmark::kMillisecond);

void WalkCommandLineStick(benchmark::State& state)
{
    walk(state, autorunStick(static_cast<int>(state.range(0))));
}
BENCHMARK(WalkCommandLineStick)->Arg(3200)->Unit(benchmark::kMillisecond);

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
