// What the signature scan adds to an inspection: one stick inspected without a scanner (the
// partner) and with ClamAV's engine loaded with a database of two signatures, side by side in one
// run, and what loading such a database costs. The stick is the shortcut virus's after it copied
// itself around: autorun.inf and 50 planted shortcuts starting one program in RECYCLER, 30 hidden
// copies of a 150 KiB program in the root, and 50 user folders of 20 photos each. Every program is
// handed to the engine (31 files, 4.6 MiB).
//
// Measured (RelWithDebInfo, medians of 5 repetitions, two runs on 2 cores shared with other work):
// inspecting with the engine takes 2.3 to 2.9 times the processor time of inspecting without it
// (40 ms beside 17.6 ms, 38.4 ms beside 13.3 ms; 3.1 to 3.8 times the wall time), as the engine
// reads each of the 31 programs whole where the inspection reads only their heads; loading the
// two-signature database costs 0.3 to 0.37 of an inspection without signatures (about 5 ms of
// processor time). The public database (main, daily and bytecode) is loaded by LoadSystemDatabase
// only where the machine has one in the system's folder; none was present where these figures were
// taken, and none is downloaded for it.
#include "platform/files/EntryAttributes.h"
#include "repair/DriveInspector.h"
#include "repair/ShortcutWriter.h"
#include "repair/SignatureScanner.h"
#include "repair/VolumeRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kUserFolders = 50;
constexpr int kPhotosPerFolder = 20;
constexpr int kHiddenCopies = 30;
constexpr qsizetype kProgramSize = 150 * 1024;
const QString kProgram = QStringLiteral("RECYCLER/S-1-5-21-1482476501-1644491937-682003330-1013/jwgkvsq.exe");

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A Windows program's header followed by bytes that vary as code does (a fixed sequence, so that
// every run scans the same bytes).
QByteArray program(unsigned seed)
{
    QByteArray bytes(kProgramSize, '\0');
    bytes.replace(0, 2, "MZ");
    bytes[0x3C] = char(0x80);
    bytes.replace(0x80, 4, QByteArray("PE\0\0", 4));
    unsigned state = seed * 2654435761u + 1;
    for (qsizetype i = 0x200; i < bytes.size(); ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

struct Stick {
    QTemporaryDir root;
    QTemporaryDir database;
};

const Stick& stick()
{
    static const std::unique_ptr<Stick> made = [] {
        auto stick = std::make_unique<Stick>();
        const QDir dir(stick->root.path());
        const QString shown = QString(kProgram).replace(QLatin1Char('/'), QLatin1Char('\\'));
        put(dir.filePath(QStringLiteral("autorun.inf")), "[AutoRun]\r\nopen=" + shown.toUtf8() + "\r\n");
        const QByteArray worm = program(0);
        put(dir.filePath(kProgram), worm);
        for (int i = 0; i < kHiddenCopies; ++i)
            put(dir.filePath(QStringLiteral(".copy%1.exe").arg(i)), program(static_cast<unsigned>(i + 1)));
        const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(32 * 1024, 'p');
        for (int f = 0; f < kUserFolders; ++f) {
            const QString folder = QStringLiteral("Folder %1").arg(f);
            for (int p = 0; p < kPhotosPerFolder; ++p)
                put(dir.filePath(QStringLiteral("%1/IMG_%2.JPG").arg(folder).arg(p)), photo);
            vt::repair::ShortcutFields fields;
            fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
            fields.arguments = QStringLiteral("/c start %1 & start explorer \"%2\" & exit").arg(shown, folder);
            put(dir.filePath(folder + QStringLiteral(".lnk")), vt::repair::writeShortcut(fields));
        }
        const QDir database(stick->database.path());
        put(database.filePath(QStringLiteral("bench.hdb")),
            QCryptographicHash::hash(worm, QCryptographicHash::Md5).toHex() + ':' + QByteArray::number(worm.size())
                + ":Win.Worm.Bench-1\n");
        put(database.filePath(QStringLiteral("bench.ndb")),
            "Vbs.Worm.Bench-1:0:*:" + QByteArray("cHRw(111)&chRW(110)").toHex() + '\n');
        return stick;
    }();
    return *made;
}

void inspect(benchmark::State& state, const vt::repair::SignatureScanner* scanner)
{
    const auto attributes = vt::makeNativeEntryAttributes();
    for (auto _ : state) {
        const auto root = vt::repair::VolumeRoot::open(stick().root.path(), QStringLiteral("E:\\"), *attributes);
        const vt::repair::InspectionReport report = vt::repair::DriveInspector(*root, scanner).inspect();
        benchmark::DoNotOptimize(report.findings.data());
    }
}

void InspectWithoutSignatures(benchmark::State& state)
{
    inspect(state, nullptr);
}
BENCHMARK(InspectWithoutSignatures)->Unit(benchmark::kMillisecond);

void InspectWithTinyDatabase(benchmark::State& state)
{
    const vt::repair::SignatureScanner scanner(stick().database.path());
    if (!scanner.ready()) {
        state.SkipWithError(scanner.offReason().toStdString().c_str());
        return;
    }
    inspect(state, &scanner);
}
BENCHMARK(InspectWithTinyDatabase)->Unit(benchmark::kMillisecond);

void LoadTinyDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        const vt::repair::SignatureScanner scanner(stick().database.path());
        benchmark::DoNotOptimize(scanner.signatureCount());
    }
}
BENCHMARK(LoadTinyDatabase)->Unit(benchmark::kMillisecond);

// Only where the machine keeps ClamAV's public database; nothing is downloaded for it.
void LoadSystemDatabase(benchmark::State& state)
{
    const QString folder = vt::repair::SignatureScanner::systemDatabaseFolder();
    if (QDir(folder).entryList(QDir::Files).isEmpty()) {
        state.SkipWithError(("no database at " + folder.toStdString()).c_str());
        return;
    }
    for (auto _ : state) {
        const vt::repair::SignatureScanner scanner(folder);
        state.counters["signatures"] = scanner.signatureCount();
    }
}
BENCHMARK(LoadSystemDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
