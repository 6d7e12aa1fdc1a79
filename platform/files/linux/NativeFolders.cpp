// The folders of a Unix machine; drive paths are resolved through the drive table.
#include "platform/files/NativeFolders.h"

#include "platform/RuntimeError.h"
#include "platform/drives/DrivePath.h"
#include "platform/files/linux/EntryLookup.h"
#include "platform/files/FileError.h"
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
    // Holds the folder reached. openNativeFolder hands it to a PosixFolder only when missing is
    // false.
    UniqueFd fd;
    // Set for drive paths, which makes PosixFolder open files without following a final link.
    bool confined = false;
    bool missing = false;
};

// ELOOP is what O_NOFOLLOW gives when a component has become a link.
bool meansMissing(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// Descends from the drive's host folder by name, matching each component as Windows would. It
// stops with missing set at the first component that is not a real folder.
OpenedFolder openDriveFolder(const DriveFolderLookup& folderOf, const DrivePath& drive, const QString& path)
{
    const QString root = driveRoot(drive.letter);
    const QString folder = folderOf(drive.letter);
    if (folder.isEmpty())
        throw RuntimeError(RuntimeError::PathNotFound, QStringLiteral("Drive %1 is not in use").arg(root))
            .inSpanish(QStringLiteral("La unidad %1 no está en uso").arg(root));
    OpenedFolder opened;
    opened.confined = true;
    // The host folder is opened with links followed, and confinement begins below it.
    opened.fd = UniqueFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.fd)
        throwFileError(errno, QStringLiteral("Cannot open drive"), QStringLiteral("%1 (%2)").arg(root, folder), true);
    // Below the root every folder is entered by name, without following links, so a drive path
    // stays on its drive.
    for (const QString& component : componentsWithinRoot(drive.rest)) {
        const auto entry = findEntry(opened.fd.get(), component, path);
        // lstat reports a link as a link, so a linked folder ends the walk as missing.
        if (!entry || !S_ISDIR(entry->status.st_mode)) {
            opened.missing = true;
            return opened;
        }
        UniqueFd next(
            ::openat(opened.fd.get(), entry->name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            // Errors such as EACCES are reported instead of being treated as a missing folder.
            if (!meansMissing(errno))
                throwFileError(errno, QStringLiteral("Cannot open the folder"), path, true);
            opened.missing = true;
            return opened;
        }
        opened.fd = std::move(next);
    }
    return opened;
}

OpenedFolder openFolderOf(const DriveFolderLookup& folderOf, const QString& path)
{
    if (const auto drive = splitDrivePath(path))
        return openDriveFolder(folderOf, *drive, path);
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    OpenedFolder opened;
    // Non-drive paths are not confined and open as the system resolves them.
    opened.fd = UniqueFd(::open(QFile::encodeName(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.fd) {
        if (errno != ENOENT && errno != ENOTDIR)
            throwFileError(errno, QStringLiteral("Cannot open the folder"), path, true);
        opened.missing = true;
    }
    return opened;
}

} // namespace

std::unique_ptr<Folder> openNativeFolder(const DriveFolderLookup& folderOf, const QString& path)
{
    OpenedFolder opened = openFolderOf(folderOf, path);
    // A missing folder becomes null here, and callers decide whether that is an error.
    if (opened.missing)
        return nullptr;
    return std::make_unique<PosixFolder>(std::move(opened.fd), path, opened.confined);
}

// Maps text only: the host folder plus the slash-joined components, with no slash doubled. A drive
// root gives the host folder alone, a path naming no drive comes back unchanged, and an unused
// drive gives empty text.
QString nativePathOf(const DriveFolderLookup& folderOf, const QString& path)
{
    const auto drive = splitDrivePath(path);
    if (!drive)
        return path;
    const QString folder = folderOf(drive->letter);
    if (folder.isEmpty())
        return {};
    const QStringList components = componentsWithinRoot(drive->rest);
    if (components.isEmpty())
        return folder;
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
        + components.join(QLatin1Char('/'));
}

} // namespace vt
