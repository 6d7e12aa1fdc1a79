// The native file system: each operation opens the folder of its path on the system's side
// (NativeFolders.h) and works through it.
#include "platform/RuntimeError.h"
#include "platform/files/FileError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFolders.h"

#include <cerrno>
#include <utility>

namespace vt {

namespace {

// Holds only the drive lookup, so every call opens the folder of its path afresh and no folder
// object lives beyond a single call.
class NativeFileSystem final : public FileSystem {
public:
    explicit NativeFileSystem(DriveFolderLookup folderOf)
        : m_folderOf(std::move(folderOf))
    {
    }

    // Answers one name from the folder that the pattern's last component selects. Unlike the
    // per-entry operations, a folder that does not exist gives empty text instead of an error.
    QString dir(const QString& pattern, int attributeMask) override
    {
        if (pattern.isEmpty())
            throw RuntimeError(RuntimeError::InvalidArgument, QStringLiteral("The directory query needs a path"));
        // The folder part is opened, and the last component becomes the name or wildcard asked of
        // that folder.
        const PathParts parts = splitLastComponent(pattern);
        const auto folder = openNativeFolder(m_folderOf, parts.folder);
        return folder ? folder->dir(parts.name, attributeMask) : QString();
    }
    int attributes(const QString& path) override { return folderOf(path)->attributes(nameOf(path)); }
    void setAttributes(const QString& path, int attributes) override
    {
        folderOf(path)->setAttributes(nameOf(path), attributes);
    }
    void remove(const QString& path) override { folderOf(path)->remove(nameOf(path)); }
    std::int64_t length(const QString& path) override { return folderOf(path)->length(nameOf(path)); }
    QByteArray readAll(const QString& path) override { return folderOf(path)->readAll(nameOf(path)); }
    std::unique_ptr<FileReader> openReader(const QString& path) override
    {
        return folderOf(path)->openReader(nameOf(path));
    }

    QString nativePath(const QString& path) override { return nativePathOf(m_folderOf, path); }

    std::unique_ptr<Folder> openFolder(const QString& path) override
    {
        auto folder = openNativeFolder(m_folderOf, path);
        // openNativeFolder answers nothing for a missing folder. Here that becomes an ENOENT file
        // error, so a caller always gets a folder or an exception.
        if (!folder)
            throwFileError(ENOENT, QStringLiteral("Cannot open the folder"), path, true);
        return folder;
    }

private:
    // Goes through openFolder, so a missing parent throws instead of yielding null. The folder
    // itself then resolves the name.
    std::unique_ptr<Folder> folderOf(const QString& path) { return openFolder(splitLastComponent(path).folder); }
    static QString nameOf(const QString& path) { return splitLastComponent(path).name; }

    // Maps a drive letter to its host folder. An empty answer means the drive is not in use.
    DriveFolderLookup m_folderOf;
};

} // namespace

std::unique_ptr<FileSystem> makeNativeFileSystem(DriveFolderLookup folderOf)
{
    return std::make_unique<NativeFileSystem>(std::move(folderOf));
}

} // namespace vt
