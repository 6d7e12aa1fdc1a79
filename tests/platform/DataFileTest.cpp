// Files read as data and files written as output: only regular files are read, within a size cap
// and without blocking; outputs never replace what is not a regular file.
#include "platform/files/DataFile.h"
#include "platform/RuntimeError.h"
#include "platform/files/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

namespace vt {
namespace {

QString failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const RuntimeError& e) {
        return e.description();
    }
    return {};
}

mode_t typeOf(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DataFile, ReadsOnlyRegularFilesWithinTheCapWithoutBlocking)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.vqs"));
    writeBytes(plain, QByteArray("theme bytes"));
    EXPECT_EQ(readDataFile(plain), QByteArray("theme bytes"));

    // A FIFO without a writer would block a plain open and read for ever.
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A sparse file one byte over the cap takes no room on disk.
    const QString huge = dir.filePath(QStringLiteral("huge.vqs"));
    writeBytes(huge, QByteArray());
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), kMaxDataFileSize + 1), 0);

    struct Case {
        const char* name;
        QString path;
        const char* fault;
    };
    const Case cases[] = {
        {"a FIFO", fifo, "not a regular file"},
        {"a device", QStringLiteral("/dev/zero"), "not a regular file"},
        {"a folder", dir.path(), "folder"},
        {"a file over the cap", huge, "larger than 256 MB"},
        {"a missing file", dir.filePath(QStringLiteral("absent")), "absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString failure = failureOf([&] { readDataFile(c.path); });
        EXPECT_TRUE(failure.contains(c.path)) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QLatin1String(c.fault))) << failure.toStdString();
    }
    // The cap holds for a file that grows while it is read as well: here, a lower cap.
    EXPECT_FALSE(failureOf([&] { readDataFile(plain, 4); }).isEmpty());
}

TEST(OutputFile, ReplacesRegularFilesAtomicallyAndWritesIntoAnythingElse)
{
    QTemporaryDir dir;
    // A regular file is replaced by a new one (a new inode), so a failure could not have left it
    // half-written.
    const QString regular = dir.filePath(QStringLiteral("out.png"));
    writeBytes(regular, QByteArray("old contents, longer than the new"));
    struct stat before { };
    ASSERT_EQ(::stat(QFile::encodeName(regular).constData(), &before), 0);
    writeOutputFile(regular, QByteArray("new"));
    struct stat after { };
    ASSERT_EQ(::stat(QFile::encodeName(regular).constData(), &after), 0);
    EXPECT_EQ(readBytes(regular), QByteArray("new"));
    EXPECT_NE(before.st_ino, after.st_ino);

    // A path where nothing is yet becomes a regular file.
    const QString fresh = dir.filePath(QStringLiteral("fresh.vqs"));
    writeOutputFile(fresh, QByteArray("made"));
    EXPECT_EQ(readBytes(fresh), QByteArray("made"));
    EXPECT_EQ(typeOf(fresh), S_IFREG);

    // A symbolic link is followed: its target is written and the link stays a link.
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(regular, link));
    writeOutputFile(link, QByteArray("through the link"));
    EXPECT_EQ(typeOf(link), S_IFLNK);
    EXPECT_EQ(readBytes(regular), QByteArray("through the link"));

    // A folder is refused and stays.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString failure = failureOf([&] { writeOutputFile(folder, QByteArray("x")); });
    EXPECT_TRUE(failure.contains(QStringLiteral("folder"))) << failure.toStdString();
    EXPECT_EQ(typeOf(folder), S_IFDIR);

    // A FIFO is written into and stays a FIFO.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    writeOutputFile(fifo, QByteArray("through the pipe"));
    char got[64] {};
    EXPECT_EQ(::read(reader, got, sizeof got), 16);
    EXPECT_EQ(QByteArray(got), QByteArray("through the pipe"));
    ::close(reader);
    EXPECT_EQ(typeOf(fifo), S_IFIFO);
}

TEST(OutputFile, WritesIntoADeviceAndLeavesItADevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    QTemporaryDir dir;
    // A node of its own with the numbers of the null device, in a temporary folder.
    const QString node = dir.filePath(QStringLiteral("null"));
    ASSERT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    writeOutputFile(node, QByteArray("discarded"));
    EXPECT_EQ(typeOf(node), S_IFCHR);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList {QStringLiteral("null")});
}

TEST(OutputFile, DashIsStandardOutput)
{
    int pipeEnds[2] {};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int savedOut = ::dup(STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const QString failure = failureOf([] { writeOutputFile(QStringLiteral("-"), QByteArray("to stdout")); });
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    ::close(pipeEnds[1]);
    char got[32] {};
    EXPECT_EQ(::read(pipeEnds[0], got, sizeof got), 9);
    ::close(pipeEnds[0]);
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(QByteArray(got), QByteArray("to stdout"));
}

} // namespace
} // namespace vt
