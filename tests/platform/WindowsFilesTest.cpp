// The Windows side of the files: the system's own attributes, deletion, links and data files, on a
// folder a drive letter stands for.
#include "platform/RuntimeError.h"
#include "platform/files/DataFile.h"
#include "platform/files/EntryAttributes.h"
#include "platform/files/FileSystem.h"
#include "platform/files/OutputFile.h"
#include "platform/files/windows/WindowsError.h"
#include "platform/services/Services.h"
#include "support/ErrorCode.h"
#include "support/ScopedDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace vt {
namespace {

using test::errorCode;

// Each test gets drive E mapped by test::ScopedDrives onto a fresh temporary folder holding
// autorun.inf and sub\inside.txt, plus outside.txt in a second folder that no drive letter names,
// and a native FileSystem built over registeredDriveFolder.
class WindowsFilesTest : public ::testing::Test {
protected:
    WindowsFilesTest()
        : m_drives(QStringLiteral("E=%1:2").arg(m_root.path()))
    {
        write(QStringLiteral("autorun.inf"), "[autorun]\r\nopen=x.exe\r\n");
        QDir(m_root.path()).mkdir(QStringLiteral("sub"));
        write(QStringLiteral("sub/inside.txt"), "inside");
        write(QStringLiteral("outside.txt"), "outside", m_outside);
    }
    QString at(const QString& name, const QTemporaryDir& dir) const
    {
        return QDir::toNativeSeparators(dir.filePath(name));
    }
    QString at(const QString& name) const { return at(name, m_root); }
    void write(const QString& name, const QByteArray& bytes) { write(name, bytes, m_root); }
    // A failed ASSERT_TRUE in this void helper ends only the helper; the failure is still recorded
    // for the test.
    static void write(const QString& name, const QByteArray& bytes, const QTemporaryDir& dir)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Reads the attributes straight from Windows, bypassing the FileSystem under test.
    DWORD systemAttributes(const QString& name) const { return GetFileAttributesW(wide(at(name))); }

    // Members are built in this order: both folders exist before m_drives maps E onto m_root's
    // path, and m_files is made after the mapping is in place.
    QTemporaryDir m_root;
    QTemporaryDir m_outside;
    test::ScopedDrives m_drives;
    std::unique_ptr<FileSystem> m_files = makeNativeFileSystem(registeredDriveFolder);
};

TEST_F(WindowsFilesTest, AttributesAreTheSystemsOwnAndTheResetKeepsTheOtherBits)
{
    ASSERT_TRUE(SetFileAttributesW(wide(at(QStringLiteral("autorun.inf"))),
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                                       | FILE_ATTRIBUTE_ARCHIVE));
    // Drive paths match regardless of case, and the four Windows bits map one to one onto the Attr
    // flags.
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\AUTORUN.INF")),
              AttrReadOnly | AttrHidden | AttrSystem | AttrArchive);
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\sub")) & AttrDirectory, AttrDirectory);
    // The query's mask: hidden and system entries are found only when asked for.
    EXPECT_EQ(m_files->dir(QStringLiteral("E:\\autorun.inf"), 0), QString());
    EXPECT_EQ(m_files->dir(QStringLiteral("E:\\autorun.inf"), AttrHidden | AttrSystem), QStringLiteral("autorun.inf"));

    // (Wine reports every file with the archive bit, whatever was set.)
    m_files->setAttributes(QStringLiteral("E:\\autorun.inf"), AttrNormal);
    // After AttrNormal none of read-only, hidden or system is left on disk; the archive bit is not
    // checked.
    EXPECT_EQ(systemAttributes(QStringLiteral("autorun.inf"))
                  & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              0u);
    m_files->remove(QStringLiteral("E:\\autorun.inf"));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("autorun.inf"))));
    // Removing a folder fails with PathFileAccess, and asking for the attributes of a missing file
    // gives FileNotFound.
    EXPECT_EQ(errorCode([&] { m_files->remove(QStringLiteral("E:\\sub")); }), RuntimeError::PathFileAccess);
    EXPECT_EQ(errorCode([&] { m_files->attributes(QStringLiteral("E:\\gone.inf")); }), RuntimeError::FileNotFound);
}

TEST_F(WindowsFilesTest, ADriveOfTheSystemIsReachedWhereTheTableDoesNotNameIt)
{
    // The table names only E; the temporary folder's own letter is the system's.
    EXPECT_EQ(m_files->readAll(at(QStringLiteral("outside.txt"), m_outside)), QByteArray("outside"));
    // Q is not in the table and resolves nowhere, so dir reports PathNotFound and nativePath gives
    // empty text.
    EXPECT_EQ(errorCode([&] { m_files->dir(QStringLiteral("Q:\\autorun.inf"), 22); }), RuntimeError::PathNotFound);
    EXPECT_EQ(m_files->nativePath(QStringLiteral("Q:\\x")), QString());
}

TEST_F(WindowsFilesTest, ALinkOnTheDriveIsAnEntryOfItsOwn)
{
    // The link is made only where this system allows it without privileges; otherwise the test is
    // skipped.
    const QString link = at(QStringLiteral("away"));
    if (!CreateSymbolicLinkW(wide(link), wide(QDir::toNativeSeparators(m_outside.path())),
                             SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "this system makes no symbolic links here (error " << GetLastError() << ")";
    // Never entered from a drive path.
    EXPECT_EQ(m_files->dir(QStringLiteral("E:\\away\\outside.txt"), 0), QString());
    // Reading through the link is refused as PathNotFound even though the target file exists.
    EXPECT_EQ(errorCode([&] { m_files->readAll(QStringLiteral("E:\\away\\outside.txt")); }),
              RuntimeError::PathNotFound);
    // Reported as a plain file, and deleting it removes the link.
    if (!(GetFileAttributesW(wide(link)) & FILE_ATTRIBUTE_REPARSE_POINT)
        || m_files->dir(QStringLiteral("E:\\away"), AttrDirectory).isEmpty())
        GTEST_SKIP() << "this system lists the link as no link (Wine keeps it as its own kind of file)";
    // The link is not reported as a folder; it takes attributes, and removing it deletes only the
    // link, so outside.txt remains.
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\away")) & AttrDirectory, 0);
    m_files->setAttributes(QStringLiteral("E:\\away"), AttrHidden);
    m_files->remove(QStringLiteral("E:\\away"));
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("outside.txt"), m_outside)));
}

TEST_F(WindowsFilesTest, EntryAttributesReadAndSetThroughTheDescriptorsHandle)
{
    // The handle is opened with FILE_WRITE_ATTRIBUTES so attributes can be set through it, then
    // handed to the C runtime as a descriptor.
    const HANDLE handle = CreateFileW(wide(at(QStringLiteral("autorun.inf"))), GENERIC_READ | FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
    ASSERT_GE(fd, 0);
    const auto attributes = makeNativeEntryAttributes();
    const EntryStatus none;
    // (Wine reports every file with the archive bit, whatever was set.)
    EXPECT_EQ(attributes->write(fd, none, AttrHidden | AttrSystem), 0);
    // Each write replaces the whole set: after hidden and system, writing read-only leaves only
    // read-only, and AttrNormal clears it; each write returns 0.
    EXPECT_EQ(attributes->read(fd, none, QByteArray("autorun.inf")) & ~AttrArchive, AttrHidden | AttrSystem);
    EXPECT_EQ(attributes->write(fd, none, AttrReadOnly), 0);
    EXPECT_EQ(attributes->read(fd, none, QByteArray("autorun.inf")) & ~AttrArchive, AttrReadOnly);
    EXPECT_EQ(attributes->write(fd, none, AttrNormal), 0);
    EXPECT_EQ(attributes->read(fd, none, QByteArray("autorun.inf")) & ~AttrArchive, AttrNormal);
    // Closing the descriptor also closes the Windows handle, which the C runtime owns after
    // _open_osfhandle.
    _close(fd);
}

TEST_F(WindowsFilesTest, DataFilesAreRegularFilesWithinTheCapAndOutputIsReplacedWhole)
{
    // readDataFile returns the whole file; a cap of 4 bytes, smaller than the file, the NUL
    // device, a missing file and a folder are each errors.
    EXPECT_EQ(readDataFile(at(QStringLiteral("autorun.inf"))), QByteArray("[autorun]\r\nopen=x.exe\r\n"));
    EXPECT_NE(errorCode([&] { readDataFile(at(QStringLiteral("autorun.inf")), 4); }), 0);
    EXPECT_NE(errorCode([&] { readDataFile(QStringLiteral("NUL")); }), 0);
    EXPECT_EQ(errorCode([&] { readDataFile(at(QStringLiteral("absent"))); }), RuntimeError::FileNotFound);
    EXPECT_EQ(errorCode([&] { readDataFile(m_root.path()); }), RuntimeError::PathFileAccess);

    // writeOutputFile replaces the old content entirely; aimed at a folder it fails with
    // PathFileAccess and leaves the folder in place.
    writeOutputFile(at(QStringLiteral("autorun.inf")), QByteArray("new"));
    EXPECT_EQ(readDataFile(at(QStringLiteral("autorun.inf"))), QByteArray("new"));
    EXPECT_EQ(errorCode([&] { writeOutputFile(at(QStringLiteral("sub")), QByteArray("x")); }),
              RuntimeError::PathFileAccess);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("sub"))).isDir());
}

} // namespace
} // namespace vt
