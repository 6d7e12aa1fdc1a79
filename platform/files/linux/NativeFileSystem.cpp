// The file system of a Unix machine; drive paths are resolved through the drive table.
#include "platform/RuntimeError.h"
#include "platform/drives/DrivePath.h"
#include "platform/files/linux/EntryLookup.h"
#include "platform/files/FileError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/linux/PosixFolder.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>

#include <cerrno>
#include <utility>

namespace vt {

namespace {

// A folder opened for a path; `missing` when the path names no folder (which the directory query
// answers with empty text).
struct OpenedFolder {
    // Holds the deepest folder opened. Callers use it only when missing is false.
    UniqueFd fd;
    // True for drive paths. PosixFolder then refuses to follow a link when it opens a file for
    // reading.
    bool confined = false;
    bool missing = false;
};

// ELOOP counts as missing because an O_NOFOLLOW open of a link fails with it.
bool meansMissing(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// Walks a drive path down from the drive's host folder one component at a time, matching names
// case-insensitively.
OpenedFolder openDriveFolder(const DriveFolderLookup& folderOf, const DrivePath& drive, const QString& path)
{
    const QString root = driveRoot(drive.letter);
    const QString folder = folderOf(drive.letter);
    // An empty host folder means the letter is not assigned. The error carries both an English and
    // a Spanish text.
    if (folder.isEmpty())
        throw RuntimeError(RuntimeError::PathNotFound, QStringLiteral("Drive %1 is not in use").arg(root))
            .inSpanish(QStringLiteral("La unidad %1 no está en uso").arg(root));
    OpenedFolder opened;
    opened.confined = true;
    // The host folder itself is opened with links followed, so it may be a link to elsewhere.
    // Confinement starts only below it.
    opened.fd = UniqueFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.fd)
        throwFileError(errno, QStringLiteral("Cannot open drive"), QStringLiteral("%1 (%2)").arg(root, folder), true);
    // Below the root every folder is entered by name, without following links, so a drive path
    // stays on its drive.
    for (const QString& component : componentsWithinRoot(drive.rest)) {
        const auto entry = findEntry(opened.fd.get(), component, path);
        // A component naming a link, even a link to a folder, counts as missing, because lstat
        // does not report it as a directory.
        if (!entry || !S_ISDIR(entry->status.st_mode)) {
            opened.missing = true;
            return opened;
        }
        // O_NOFOLLOW covers an entry replaced by a link after the lookup: the open then fails with
        // ELOOP, and the path counts as missing.
        UniqueFd next(
            ::openat(opened.fd.get(), entry->name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            if (!meansMissing(errno))
                throwFileError(errno, QStringLiteral("Cannot open the folder"), path, true);
            opened.missing = true;
            return opened;
        }
        // Assigning the next descriptor closes the one for the folder above.
        opened.fd = std::move(next);
    }
    return opened;
}

// Drive paths take the confined walk. Any other path is opened as a native path, with backslashes
// turned into slashes and links followed.
OpenedFolder openFolderOf(const DriveFolderLookup& folderOf, const QString& path)
{
    if (const auto drive = splitDrivePath(path))
        return openDriveFolder(folderOf, *drive, path);
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    OpenedFolder opened;
    opened.fd = UniqueFd(::open(QFile::encodeName(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.fd) {
        // Only ENOENT and ENOTDIR mean missing here. A link loop or a denied permission is
        // reported.
        if (errno != ENOENT && errno != ENOTDIR)
            throwFileError(errno, QStringLiteral("Cannot open the folder"), path, true);
        opened.missing = true;
    }
    return opened;
}

class NativeFileSystem final : public FileSystem {
public:
    explicit NativeFileSystem(DriveFolderLookup folderOf)
        : m_folderOf(std::move(folderOf))
    {
    }

    // A missing folder gives empty text, not an error.
    QString dir(const QString& pattern, int attributeMask) override
    {
        if (pattern.isEmpty())
            throw RuntimeError(RuntimeError::InvalidArgument, QStringLiteral("The directory query needs a path"));
        const PathParts parts = splitLastComponent(pattern);
        OpenedFolder opened = openFolderOf(m_folderOf, parts.folder);
        if (opened.missing)
            return {};
        // The folder's descriptor moves into a temporary PosixFolder that serves this one query.
        return PosixFolder(std::move(opened.fd), parts.folder, opened.confined).dir(parts.name, attributeMask);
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

    // Builds text without touching the disk. For host folder "/srv/c" and components A and B the
    // result is "/srv/c/A/B", and a trailing slash on the host folder is not doubled. A drive root
    // gives the host folder itself, a non-drive path comes back as given, and an unused drive
    // gives empty text.
    QString nativePath(const QString& path) override
    {
        const auto drive = splitDrivePath(path);
        if (!drive)
            return path;
        const QString folder = m_folderOf(drive->letter);
        if (folder.isEmpty())
            return {};
        const QStringList components = componentsWithinRoot(drive->rest);
        if (components.isEmpty())
            return folder;
        return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
            + components.join(QLatin1Char('/'));
    }

    std::unique_ptr<Folder> openFolder(const QString& path) override
    {
        OpenedFolder opened = openFolderOf(m_folderOf, path);
        // Unlike dir, a missing folder is an error here.
        if (opened.missing)
            throwFileError(ENOENT, QStringLiteral("Cannot open the folder"), path, true);
        return std::make_unique<PosixFolder>(std::move(opened.fd), path, opened.confined);
    }

private:
    // Each per-entry call opens the parent afresh, so a missing parent throws ENOENT before the
    // entry is looked at.
    std::unique_ptr<Folder> folderOf(const QString& path) { return openFolder(splitLastComponent(path).folder); }
    static QString nameOf(const QString& path) { return splitLastComponent(path).name; }

    // Maps a drive letter to its host folder, and gives empty text for an unused letter.
    DriveFolderLookup m_folderOf;
};

} // namespace

std::unique_ptr<FileSystem> makeNativeFileSystem(DriveFolderLookup folderOf)
{
    return std::make_unique<NativeFileSystem>(std::move(folderOf));
}

} // namespace vt
