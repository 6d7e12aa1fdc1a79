#include "platform/files/FileSystem.h"
#include "platform/RuntimeError.h"
#include "platform/files/Wildcard.h"
#include "platform/services/Services.h"
#include "support/ErrorCode.h"
#include "support/ScopedDrives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace vt {
namespace {

using test::errorCode;

// A drive E: on a temporary folder holding a plain file, a read-only file, a hidden file and a
// folder, with a second folder beside it standing for "somewhere outside the drive".
class FileSystemTest : public ::testing::Test {
protected:
    // m_root and m_outside are declared before m_drives, so the temporary folder already exists
    // when its path is put into the drive entry; the files are written in the body, after every
    // member is built.
    FileSystemTest()
        : m_drives(QStringLiteral("E=%1:2").arg(m_root.path()))
    {
        writeAt(QStringLiteral("plain.txt"), "plain");
        writeAt(QStringLiteral("ro.txt"), "ro");
        ::chmod(QFile::encodeName(at(QStringLiteral("ro.txt"))).constData(), 0444);
        writeAt(QStringLiteral(".hidden"), "hidden");
        QDir(m_root.path()).mkdir(QStringLiteral("sub"));
    }

    QString at(const QString& name) const { return m_root.filePath(name); }
    QString outside(const QString& name) const { return m_outside.filePath(name); }
    // Static so tests can write outside the drive too; the ASSERT returns only from this helper,
    // not from the calling test.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    void writeAt(const QString& name, const char* bytes) { writeFile(at(name), QByteArray(bytes)); }
#if !defined(_WIN32)
    // lstat reports a symbolic link itself rather than its target, and the mask keeps only the
    // permission bits, so 0444 compares directly.
    static mode_t modeOf(const QString& path)
    {
        struct stat status { };
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        return status.st_mode & 07777;
    }
#endif

    QTemporaryDir m_root;
    QTemporaryDir m_outside;
    test::ScopedDrives m_drives;
    // Declared after m_drives, so the file system is built once E: is registered.
    std::unique_ptr<FileSystem> m_files = makeNativeFileSystem(registeredDriveFolder);
};

// dir returns the first match in name order, or an empty string when none is allowed. Hidden (2)
// and folder (16) entries appear only when the mask has that bit; 22 has both, and read-only files
// show whatever the mask.
TEST_F(FileSystemTest, QueryHonoursTheAttributeMaskAndIgnoresCase)
{
    struct Case {
        const char* pattern;
        int mask;
        const char* found;
    };
    const Case cases[] = {
        {"plain.txt", 0, "plain.txt"},
        {"PLAIN.TXT", 0, "plain.txt"},
        {"ro.txt", 0, "ro.txt"}, // read-only is not one of the masked attributes
        {".hidden", 0, ""},
        {".hidden", 2, ".hidden"},
        {".hidden", 22, ".hidden"},
        {"sub", 0, ""},
        {"sub", 16, "sub"},
        {"SUB", 22, "sub"},
        {"*.txt", 0, "plain.txt"}, // entries come in name order
        {"R?.TXT", 0, "ro.txt"},
        {"*", 0, "plain.txt"}, // ".hidden" comes first but is not allowed
        {"*", 2, ".hidden"},
        {"*.*", 16, "plain.txt"},
        {"s*", 0, ""},
        {"", 16, ".hidden"}, // the folder itself ("E:\") lists its entries
        {"nothing*", 22, ""},
        {"missing.txt", 22, ""},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.pattern);
        // An empty name lists the drive root itself, and its first entry ".hidden" shows only with
        // AttrHidden, so that bit is added for that case alone.
        const int mask = c.mask | (name.isEmpty() ? AttrHidden : 0);
        EXPECT_EQ(m_files->dir(QStringLiteral("E:\\") + name, mask), QString::fromUtf8(c.found))
            << c.pattern << " mask " << c.mask;
        // A native path cannot name the root with an empty pattern, so only named cases are
        // repeated through at().
        if (!name.isEmpty()) {
            EXPECT_EQ(m_files->dir(at(name), c.mask), QString::fromUtf8(c.found)) << c.pattern << " native";
        }
    }
}

// Case is ignored; "*.*" also matches a name with no dot, "*" matches the empty name and an empty
// pattern matches nothing.
TEST_F(FileSystemTest, WildcardsMatchLikeTheDirectoryQuery)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"autorun.inf", "AUTORUN.INF", true},
        {"Theme.VQS", "*.vqs", true},
        {"a.vqs.bak", "*.vqs", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"noext", "*.*", true},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"", "*", true},
        {"x", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
            << c.name << " / " << c.pattern;
}

// A missing folder on a usable drive is simply no match, while an unknown letter or a drive whose
// folder is gone raises PathNotFound and an empty path raises InvalidArgument.
TEST_F(FileSystemTest, MissingFoldersAnswerEmptyButUnusableDrivesRaise)
{
    EXPECT_EQ(m_files->dir(QStringLiteral("E:\\nowhere\\*"), 22), QString());
    EXPECT_EQ(m_files->dir(at(QStringLiteral("nowhere/x")), 22), QString());
    // ".." stops at the root of a drive.
    EXPECT_EQ(m_files->dir(QStringLiteral("E:\\sub\\..\\..\\..\\plain.txt"), 0), QStringLiteral("plain.txt"));
    EXPECT_EQ(m_files->nativePath(QStringLiteral("E:\\..\\sub\\x.txt")),
              QDir::toNativeSeparators(at(QStringLiteral("sub/x.txt"))));
    EXPECT_EQ(m_files->nativePath(QStringLiteral("Q:\\x.txt")), QString());

    EXPECT_EQ(errorCode([&] { m_files->dir(QStringLiteral("Q:\\autorun.inf"), 22); }), RuntimeError::PathNotFound);
    // E: is pointed at a folder that was never made; the table is reread at the next call, which
    // then fails.
    qputenv("VANTREL_DRIVES", QStringLiteral("E=%1:2").arg(outside(QStringLiteral("vanished"))).toUtf8());
    EXPECT_EQ(errorCode([&] { m_files->dir(QStringLiteral("E:\\autorun.inf"), 22); }), RuntimeError::PathNotFound);
    EXPECT_EQ(errorCode([&] { m_files->dir(QString(), 0); }), RuntimeError::InvalidArgument);
}

#if !defined(_WIN32) // Unix file kinds and calls
// On Unix read-only comes from the missing write bits and hidden from a leading dot; drive paths
// find the file in any case, and setAttributes writes the mode of the file actually found, as 0644
// or 0444.
TEST_F(FileSystemTest, AttributesReadAndResetOnTheFileItself)
{
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\ro.txt")), AttrReadOnly);
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\.HIDDEN")), AttrHidden);
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\sub")), AttrDirectory);
    EXPECT_EQ(m_files->attributes(at(QStringLiteral("plain.txt"))), AttrNormal);

    m_files->setAttributes(QStringLiteral("E:\\RO.TXT"), AttrNormal);
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\ro.txt")), AttrNormal);
    EXPECT_EQ(modeOf(at(QStringLiteral("ro.txt"))), mode_t(0644));
    m_files->setAttributes(QStringLiteral("E:\\ro.txt"), AttrReadOnly);
    EXPECT_EQ(modeOf(at(QStringLiteral("ro.txt"))), mode_t(0444));
    EXPECT_EQ(errorCode([&] { m_files->setAttributes(QStringLiteral("E:\\missing"), 0); }), RuntimeError::FileNotFound);
}
#endif

// remove deletes only files: a folder raises PathFileAccess and stays, a missing parent
// PathNotFound, the drive root InvalidArgument, and a second delete FileNotFound.
TEST_F(FileSystemTest, DeletesFilesButNeverFolders)
{
#if defined(_WIN32)
    // Windows refuses to delete a read-only file until the attribute is cleared.
    EXPECT_EQ(errorCode([&] { m_files->remove(QStringLiteral("E:\\RO.txt")); }), RuntimeError::PermissionDenied);
    m_files->setAttributes(QStringLiteral("E:\\RO.txt"), AttrNormal);
#endif
    m_files->remove(QStringLiteral("E:\\RO.txt"));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("ro.txt"))));
    EXPECT_EQ(errorCode([&] { m_files->remove(QStringLiteral("E:\\ro.txt")); }), RuntimeError::FileNotFound);
    EXPECT_EQ(errorCode([&] { m_files->remove(QStringLiteral("E:\\sub")); }), RuntimeError::PathFileAccess);
    EXPECT_TRUE(QDir(at(QStringLiteral("sub"))).exists());
    EXPECT_EQ(errorCode([&] { m_files->remove(QStringLiteral("E:\\nowhere\\x")); }), RuntimeError::PathNotFound);
    EXPECT_EQ(errorCode([&] { m_files->remove(QStringLiteral("E:\\")); }), RuntimeError::InvalidArgument);
}

#if !defined(_WIN32) // Unix file kinds and calls
#if !defined(_WIN32) // Unix file kinds and calls
// The link is listed and reset under its own name, and the target's 0444 mode is checked after
// each step to show nothing reached it. Deleting the link leaves the target's mode and content as
// they were.
TEST_F(FileSystemTest, ALinkIsAnEntryOfItsOwnAndItsTargetIsNeverTouched)
{
    const QString target = outside(QStringLiteral("precious.txt"));
    writeFile(target, "keep me");
    ::chmod(QFile::encodeName(target).constData(), 0444);
    ASSERT_TRUE(QFile::link(target, at(QStringLiteral("link.txt"))));

    EXPECT_EQ(m_files->dir(QStringLiteral("E:\\link.txt"), 0), QStringLiteral("link.txt"));
    EXPECT_EQ(m_files->attributes(QStringLiteral("E:\\link.txt")), AttrNormal);
    m_files->setAttributes(QStringLiteral("E:\\link.txt"), AttrNormal);
    EXPECT_EQ(modeOf(target), mode_t(0444));
    // A drive path does not read through a link; a native path does.
    EXPECT_EQ(errorCode([&] { m_files->readAll(QStringLiteral("E:\\link.txt")); }), RuntimeError::PathFileAccess);
    EXPECT_EQ(errorCode([&] { m_files->openReader(QStringLiteral("E:\\link.txt")); }), RuntimeError::PathFileAccess);
    EXPECT_EQ(m_files->readAll(at(QStringLiteral("link.txt"))), QByteArray("keep me"));

    m_files->remove(QStringLiteral("E:\\LINK.TXT"));
    EXPECT_FALSE(QFileInfo(at(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(modeOf(target), mode_t(0444));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}
#endif
#endif

#if !defined(_WIN32) // Unix file kinds and calls
// A folder link leading off the drive looks missing through E:, so neither a listing nor a delete
// reaches the outside file, while the native path follows the link.
TEST_F(FileSystemTest, DrivePathsDoNotFollowLinkedFoldersOffTheDrive)
{
    writeFile(outside(QStringLiteral("secret.txt")), "secret");
    ASSERT_TRUE(QFile::link(m_outside.path(), at(QStringLiteral("away"))));
    EXPECT_EQ(m_files->dir(QStringLiteral("E:\\away\\*"), 0), QString());
    EXPECT_EQ(m_files->dir(at(QStringLiteral("away/*")), 0), QStringLiteral("secret.txt"));
    EXPECT_EQ(errorCode([&] { m_files->remove(QStringLiteral("E:\\away\\secret.txt")); }), RuntimeError::PathNotFound);
    EXPECT_TRUE(QFile::exists(outside(QStringLiteral("secret.txt"))));
}
#endif

// Every piece a reader hands out, up to the end of the file.
QByteArray readInPiecesOf(FileReader& reader, qsizetype piece)
{
    QByteArray bytes;
    QByteArray buffer(piece, '\0');
    while (const qsizetype got = reader.read(buffer.data(), piece))
        bytes += buffer.left(got);
    return bytes;
}

// The bytes hold a NUL, CR LF, 0x1A and 0xFF so that any text translation or early stop would
// change the result or the length of 7.
TEST_F(FileSystemTest, ReadsWholeFilesByteForByte)
{
    const QByteArray bytes("A\0B\r\n\x1a\xff", 7);
    writeFile(at(QStringLiteral("Theme.vqs")), bytes);
    writeFile(at(QStringLiteral("empty.vqs")), QByteArray());
    EXPECT_EQ(m_files->readAll(QStringLiteral("E:\\theme.VQS")), bytes);
    const std::unique_ptr<FileReader> reader = m_files->openReader(QStringLiteral("E:\\theme.VQS"));
    EXPECT_EQ(reader->length(), 7);
    EXPECT_EQ(readInPiecesOf(*reader, 3), bytes);
    EXPECT_EQ(readInPiecesOf(*m_files->openReader(at(QStringLiteral("empty.vqs"))), 3), QByteArray());
    EXPECT_EQ(errorCode([&] { m_files->openReader(at(QStringLiteral("gone.vqs"))); }), RuntimeError::FileNotFound);
    EXPECT_EQ(errorCode([&] { m_files->openReader(QStringLiteral("E:\\sub")); }), RuntimeError::PathFileAccess);
    EXPECT_EQ(m_files->length(QStringLiteral("E:\\theme.vqs")), 7);
    EXPECT_EQ(m_files->length(at(QStringLiteral("empty.vqs"))), 0);
    EXPECT_EQ(m_files->readAll(at(QStringLiteral("empty.vqs"))), QByteArray());
    EXPECT_EQ(errorCode([&] { m_files->readAll(at(QStringLiteral("gone.vqs"))); }), RuntimeError::FileNotFound);
    EXPECT_EQ(errorCode([&] { m_files->length(QStringLiteral("E:\\sub")); }), RuntimeError::PathFileAccess);
}

// asked grows once per call: the two G calls, the two E calls and the last G call make 5, which
// shows the lookup is asked again at each call rather than cached.
TEST_F(FileSystemTest, DrivePathsAreResolvedThroughTheLookupGivenAtEveryCall)
{
    // A file system given its own lookup sees neither the drive table of the registry nor a letter
    // the lookup does not know, and sees a letter moved to another folder at the next call.
    QString folderOfG = m_root.path();
    std::vector<QChar> asked;
    const std::unique_ptr<FileSystem> files = makeNativeFileSystem([&](QChar letter) {
        asked.push_back(letter);
        return letter == QLatin1Char('G') ? folderOfG : QString();
    });
    EXPECT_EQ(files->dir(QStringLiteral("g:\\PLAIN.TXT"), 0), QStringLiteral("plain.txt"));
    EXPECT_EQ(files->nativePath(QStringLiteral("G:\\sub\\..\\x")), QDir::toNativeSeparators(at(QStringLiteral("x"))));
    // The lookup answers an empty folder for E, which counts as an unknown letter: PathNotFound
    // from dir, an empty native path.
    EXPECT_EQ(errorCode([&] { files->dir(QStringLiteral("E:\\plain.txt"), 0); }), RuntimeError::PathNotFound);
    EXPECT_EQ(files->nativePath(QStringLiteral("E:\\plain.txt")), QString());
    folderOfG = m_outside.path();
    writeFile(outside(QStringLiteral("other.txt")), "other");
    EXPECT_EQ(files->dir(QStringLiteral("G:\\*.txt"), 0), QStringLiteral("other.txt"));
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked.front(), QLatin1Char('G'));
}

// openFolder fixes the folder at opening, so repointing E: afterwards changes nothing for it;
// names are taken inside that folder only, and one climbing out with ".." raises InvalidArgument.
TEST_F(FileSystemTest, AnOpenFolderKeepsWorkingOnTheFolderItOpened)
{
    auto folder = m_files->openFolder(QStringLiteral("E:\\"));
    // The drive is pointed elsewhere after opening: the open folder still means the old one.
    qputenv("VANTREL_DRIVES", QStringLiteral("E=%1:2").arg(m_outside.path()).toUtf8());
    EXPECT_EQ(folder->dir(QStringLiteral("plain.txt"), 22), QStringLiteral("plain.txt"));
    folder->remove(QStringLiteral("plain.txt"));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("plain.txt"))));
    EXPECT_EQ(errorCode([&] { folder->remove(QStringLiteral("../x")); }), RuntimeError::InvalidArgument);
    EXPECT_EQ(errorCode([&] { m_files->openFolder(QStringLiteral("E:\\nowhere")); }), RuntimeError::PathNotFound);
}

#if !defined(_WIN32) // Unix file kinds and calls
// dirAll returns every match in name order, case variants included, where dir would give only the
// first. ".Plain.txt" appears only with the hidden bit and only for a pattern that matches its
// leading dot.
TEST_F(FileSystemTest, AnOpenFolderListsEveryCaseVariantAndCountsNames)
{
    writeAt(QStringLiteral("PLAIN.TXT"), "upper");
    writeAt(QStringLiteral(".Plain.txt"), "hidden, another name");
    // A hard link outside the drive gives plain.txt a link count of 2, while PLAIN.TXT, a separate
    // file, keeps 1.
    ASSERT_EQ(::link(QFile::encodeName(at(QStringLiteral("plain.txt"))).constData(),
                     QFile::encodeName(outside(QStringLiteral("second"))).constData()),
              0);
    auto folder = m_files->openFolder(QStringLiteral("E:\\"));
    EXPECT_EQ(folder->dirAll(QStringLiteral("plain.txt"), 0),
              (QStringList {QStringLiteral("PLAIN.TXT"), QStringLiteral("plain.txt")}));
    EXPECT_EQ(folder->dirAll(QStringLiteral("Plain.Txt"), 22),
              (QStringList {QStringLiteral("PLAIN.TXT"), QStringLiteral("plain.txt")}));
    EXPECT_EQ(folder->dirAll(QStringLiteral("*plain.txt"), 2),
              (QStringList {QStringLiteral(".Plain.txt"), QStringLiteral("PLAIN.TXT"), QStringLiteral("plain.txt")}));
    EXPECT_EQ(folder->dirAll(QStringLiteral("missing"), 22), QStringList());
    EXPECT_EQ(folder->linkCount(QStringLiteral("plain.txt")), 2);
    EXPECT_EQ(folder->linkCount(QStringLiteral("PLAIN.TXT")), 1);
    EXPECT_EQ(errorCode([&] { folder->linkCount(QStringLiteral("missing")); }), RuntimeError::FileNotFound);

    const VolumeFacts volume = folder->volume();
    EXPECT_FALSE(volume.readOnly);
    EXPECT_FALSE(volume.fileSystem.isEmpty());
    EXPECT_EQ(volume.store, AttributeStore::Posix);
}
#endif

} // namespace
} // namespace vt
