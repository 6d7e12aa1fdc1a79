// Inspecting a big stick, side by side with a bare walk of the same root (opendir, readdir and an
// lstat per entry), which is the least any inspection must do. The stick holds what the shortcut
// virus leaves when an antivirus has already deleted its program: per user folder, hidden, a
// shortcut handing cmd.exe the missing program and the folder; or an autorun.inf of thousands of
// command lines, each naming a file that is not there, beside 2000 files. Inspection keeps a near
// constant ratio to the walk as the stick grows: about 21 times the walk for 500 and for 2000
// shortcuts (2000 take 3.6 times as long as 500), about 10 times for 3200 command lines.
//
// A big stick of ordinary use (a camera's photo library by year and month, documents, a music
// collection, the hidden leftovers Windows and Macs put beside them) is inspected beside a walk of
// the whole tree that reads every entry's attributes as the volume root does (lstat, open, read the
// attributes). Each run also reports the most heap the inspection held at once, above what was held
// before it, so that 25,000 and 100,000 entries can be compared. Inspection takes about 1.4 to 1.5
// times the walk's processor time for both sizes and holds about 170 KiB and 580 KiB at most: what
// grows is the listing of the widest folders (hundreds of artists), not the entries walked.
#include "platform/files/EntryAttributes.h"
#include "repair/DriveInspector.h"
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
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Heap held by the program, counted on every allocation, to show what one inspection holds at most.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long long> heldBytes {0};
std::atomic<long long> mostHeldBytes {0};

void* counted(void* block)
{
    if (block) {
        const long long held = heldBytes += static_cast<long long>(::malloc_usable_size(block));
        long long most = mostHeldBytes.load();
        while (held > most && !mostHeldBytes.compare_exchange_weak(most, held)) { }
    }
    return block;
}

void uncount(void* block)
{
    if (block)
        heldBytes -= static_cast<long long>(::malloc_usable_size(block));
}
} // namespace

extern "C" {
void* malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}
void* realloc(void* block, size_t size)
{
    uncount(block);
    void* moved = __libc_realloc(block, size);
    if (!moved && size != 0 && block) {
        heldBytes += static_cast<long long>(::malloc_usable_size(block)); // left where it was
        return nullptr;
    }
    return counted(moved);
}
void* memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** block, size_t alignment, size_t size)
{
    *block = counted(__libc_memalign(alignment, size));
    return *block || size == 0 ? 0 : ENOMEM;
}
void free(void* block)
{
    uncount(block);
    __libc_free(block);
}
}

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

void putRaw(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        ::close(fd);
    }
}

// Counts what a big stick is being filled with, to stop at the asked number of entries.
class StickFiller {
public:
    StickFiller(std::string root, int entries)
        : m_root(std::move(root))
        , m_left(entries)
    {
    }
    bool full() const { return m_left <= 0; }
    std::string folder(const std::string& path)
    {
        ::mkdir((m_root + path).c_str(), 0755);
        --m_left;
        return path;
    }
    void file(const std::string& path, std::string_view bytes)
    {
        putRaw(m_root + path, bytes);
        --m_left;
    }

private:
    std::string m_root;
    int m_left;
};

std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A stick of about `entries` entries as people keep them: a camera's photos by year and month
// (JPEG heads, a few short videos, Windows' Thumbs.db and a Mac's ._ twins beside some), a music
// collection by artist and album (MP3 heads, cover art, Windows' hidden desktop.ini), and documents
// by subject and year (PDF, Office and text heads). The root holds the Mac's and Windows' own
// folders and a few loose files.
const QTemporaryDir& bigStick(int entries)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> sticks;
    auto& stick = sticks[entries];
    if (stick)
        return *stick;
    stick = std::make_unique<QTemporaryDir>();
    StickFiller fill(QFile::encodeName(stick->path()).toStdString(), entries);
    constexpr std::string_view kJpeg("\xFF\xD8\xFF\xE1\x00\x18"
                                     "Exif\0\0",
                                     12);
    constexpr std::string_view kMp4("\0\0\0\x18"
                                    "ftypmp42",
                                    12);
    constexpr std::string_view kMp3("ID3\x04\0\0\0\0\x01\x00", 10);
    constexpr std::string_view kPdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", 15);
    constexpr std::string_view kOffice("PK\x03\x04\x14\0\x06\0", 8);
    fill.folder("/System Volume Information");
    fill.file("/System Volume Information/IndexerVolumeGuid", "{3f2504e0-4f89-11d3-9a0c-0305e82c3301}");
    fill.folder("/.Trashes");
    fill.folder("/.fseventsd");
    fill.file("/.fseventsd/fseventsd-uuid", "5C1A1D0E-2B4F-4E8A-9C61-0E5D8A7F3B21");
    fill.file("/.DS_Store",
              "\0\0\0\x01"
              "Bud1");
    fill.file("/shopping list.txt", "milk, bread\r\n");
    fill.file("/CV 2024.docx", kOffice);
    // Shares of the stick: photos 60%, music 25%, documents the rest.
    const int photos = entries * 6 / 10;
    const int music = entries / 4;
    int made = 0;
    const std::string library = fill.folder("/DCIM");
    for (int year = 2010; !fill.full() && made < photos; ++year) {
        const std::string yearFolder = fill.folder(library + "/" + std::to_string(year));
        for (int month = 1; month <= 12 && !fill.full() && made < photos; ++month) {
            const std::string monthFolder = fill.folder(yearFolder + "/" + twoDigits(month));
            for (int shot = 1; shot <= 240 && !fill.full() && made < photos; ++shot, ++made) {
                const std::string name = "IMG_" + std::to_string(year * 10000 + month * 100 + shot);
                if (shot % 40 == 0)
                    fill.file(monthFolder + "/" + name + ".MP4", kMp4);
                else
                    fill.file(monthFolder + "/" + name + ".JPG", kJpeg);
                if (shot % 60 == 0)
                    fill.file(monthFolder + "/._" + name + ".JPG", "\0\x05\x16\x07");
            }
            if (month % 3 == 0)
                fill.file(monthFolder + "/Thumbs.db", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
        }
    }
    const std::string collection = fill.folder("/Music");
    made = 0;
    for (int artist = 1; !fill.full() && made < music; ++artist) {
        const std::string artistFolder = fill.folder(collection + "/Artist " + std::to_string(artist));
        for (int album = 1; album <= 4 && !fill.full() && made < music; ++album) {
            const std::string albumFolder = fill.folder(artistFolder + "/Album " + std::to_string(album));
            fill.file(albumFolder + "/Folder.jpg", kJpeg);
            fill.file(albumFolder + "/desktop.ini", "[.ShellClassInfo]\r\nIconResource=Folder.jpg,0\r\n");
            for (int track = 1; track <= 12 && !fill.full() && made < music; ++track, ++made)
                fill.file(albumFolder + "/" + twoDigits(track) + " Track " + std::to_string(track) + ".mp3", kMp3);
        }
    }
    const std::string documents = fill.folder("/Documents");
    static const char* const kSubjects[] = {"Work", "School", "Taxes", "Letters", "Manuals", "Recipes"};
    for (int round = 0; !fill.full(); ++round) {
        const std::string subject
            = fill.folder(documents + "/" + kSubjects[round % 6] + (round < 6 ? "" : " " + std::to_string(round)));
        for (int year = 2015; year <= 2024 && !fill.full(); ++year) {
            const std::string yearFolder = fill.folder(subject + "/" + std::to_string(year));
            for (int item = 1; item <= 40 && !fill.full(); ++item) {
                const std::string name = yearFolder + "/note " + std::to_string(item);
                if (item % 3 == 0)
                    fill.file(name + ".pdf", kPdf);
                else if (item % 3 == 1)
                    fill.file(name + ".docx", kOffice);
                else
                    fill.file(name + ".txt", "Dear all,\r\n");
            }
            if (year % 4 == 0)
                fill.file(yearFolder + "/~$note 1.docx", "\x0Auser");
        }
    }
    return *stick;
}

// The most heap held at once while `step` ran, above what was held when it began, in KiB.
template <typename Step>
double mostHeldKiB(Step step)
{
    const long long before = heldBytes.load();
    mostHeldBytes = before;
    step();
    return static_cast<double>(mostHeldBytes.load() - before) / 1024.0;
}

void inspect(benchmark::State& state, const QTemporaryDir& stick)
{
    const auto attributes = vt::makeNativeEntryAttributes();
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

void InspectBigStick(benchmark::State& state)
{
    const QTemporaryDir& stick = bigStick(static_cast<int>(state.range(0)));
    const auto attributes = vt::makeNativeEntryAttributes();
    double held = 0;
    std::size_t findings = 0;
    for (auto _ : state)
        held = std::max(held, mostHeldKiB([&] {
                            const auto root
                                = vt::repair::VolumeRoot::open(stick.path(), QStringLiteral("E:\\"), *attributes);
                            const vt::repair::InspectionReport report = vt::repair::DriveInspector(*root).inspect();
                            findings = report.findings.size();
                            benchmark::DoNotOptimize(report.findings.data());
                        }));
    state.counters["held_KiB"] = held;
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(InspectBigStick)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every folder of the tree, depth first, each entry lstat'ed, opened without following a link,
// checked to be the entry lstat'ed and its attributes read: what listing a folder of the volume
// root costs, and nothing more.
std::size_t walkTree(int folder, vt::EntryAttributes& attributes)
{
    std::size_t entries = 0;
    DIR* stream = ::fdopendir(folder);
    if (!stream)
        return 0;
    std::vector<QByteArray> names;
    while (const dirent* item = ::readdir(stream)) {
        const QByteArray name(item->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    const int fd = ::dirfd(stream);
    for (const QByteArray& name : names) {
        struct stat status { };
        if (::fstatat(fd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const int flags
            = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (S_ISDIR(status.st_mode) ? O_DIRECTORY : 0);
        const int entry = ::openat(fd, name.constData(), flags);
        if (entry < 0)
            continue;
        struct stat opened { };
        if (::fstat(entry, &opened) != 0 || opened.st_ino != status.st_ino || opened.st_dev != status.st_dev) {
            ::close(entry);
            continue;
        }
        entries += 1 + static_cast<std::size_t>(attributes.read(entry, vt::entryStatusOf(status), name) < 0);
        if (S_ISDIR(status.st_mode))
            entries += walkTree(entry, attributes);
        else
            ::close(entry);
    }
    ::closedir(stream);
    return entries;
}

void WalkBigStick(benchmark::State& state)
{
    const QTemporaryDir& stick = bigStick(static_cast<int>(state.range(0)));
    const auto attributes = vt::makeNativeEntryAttributes();
    const QByteArray path = QFile::encodeName(stick.path());
    double held = 0;
    std::size_t entries = 0;
    for (auto _ : state)
        held = std::max(held, mostHeldKiB([&] {
                            entries
                                = walkTree(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), *attributes);
                            benchmark::DoNotOptimize(entries);
                        }));
    state.counters["held_KiB"] = held;
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(WalkBigStick)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
