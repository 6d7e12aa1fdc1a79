// The folders of a Windows machine; drive paths are resolved through the drive table.
#include "platform/files/NativeFolders.h"

#include "platform/RuntimeError.h"
#include "platform/drives/DrivePath.h"
#include "platform/files/FileError.h"
#include "platform/files/windows/WindowsError.h"
#include "platform/files/windows/WindowsFolder.h"

#include <QDir>

#include <cerrno>

namespace vt {

namespace {

QString withSeparator(QString native)
{
    native.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!native.endsWith(QLatin1Char('\\')))
        native += QLatin1Char('\\');
    return native;
}

// The folder a drive letter stands for: the drive table's folder, or for a letter the table does
// not name the system's own drive of that letter, if it has one. On Windows every absolute path
// starts with a letter, so the program's own files stay reachable while the table (VANTREL_DRIVES,
// a test's table) names only some letters.
QString folderOfLetter(const DriveFolderLookup& folderOf, QChar letter)
{
    const QString folder = folderOf(letter);
    if (!folder.isEmpty())
        return folder;
    const int bit = letter.unicode() - u'A';
    return (bit >= 0 && bit < 26 && (GetLogicalDrives() & (DWORD {1} << bit))) ? driveRoot(letter) : QString();
}

// A folder opened for a path; no folder when the path names none (which the directory query
// answers with empty text).
std::unique_ptr<WindowsFolder> openDriveFolder(const DriveFolderLookup& folderOf, const DrivePath& drive,
                                               const QString& path)
{
    const QString root = driveRoot(drive.letter);
    const QString folder = folderOfLetter(folderOf, drive.letter);
    if (folder.isEmpty())
        throw RuntimeError(RuntimeError::PathNotFound, QStringLiteral("Drive %1 is not in use").arg(root))
            .inSpanish(QStringLiteral("La unidad %1 no está en uso").arg(root));
    QString native = withSeparator(QDir::toNativeSeparators(folder));
    std::vector<UniqueHandle> chain;
    chain.push_back(openWindowsFolder(native, true));
    if (!chain.back())
        throwWindowsError(GetLastError(), QStringLiteral("Cannot open drive"),
                          QStringLiteral("%1 (%2)").arg(root, folder), true);
    // Below the root every folder is entered by its stored name and never through a link, so a
    // drive path stays on its drive.
    for (const QString& component : componentsWithinRoot(drive.rest)) {
        const auto entry = findWindowsEntry(native, component, path);
        if (!entry || !entry->isFolder())
            return nullptr;
        UniqueHandle next = openWindowsFolder(native + entry->name, false);
        if (!next) {
            if (!meansMissing(GetLastError()))
                throwWindowsError(GetLastError(), QStringLiteral("Cannot open the folder"), path, true);
            return nullptr;
        }
        chain.push_back(std::move(next));
        native += entry->name + QLatin1Char('\\');
    }
    return std::make_unique<WindowsFolder>(std::move(chain), native, path, true);
}

// A path that starts with a letter goes through the drive table, as everywhere in the program;
// any other (a share, a relative path) is opened as it is, following links.
std::unique_ptr<WindowsFolder> openFolderOf(const DriveFolderLookup& folderOf, const QString& path)
{
    if (const auto drive = splitDrivePath(path))
        return openDriveFolder(folderOf, *drive, path);
    const QString native = withSeparator(QDir::toNativeSeparators(path));
    std::vector<UniqueHandle> chain;
    chain.push_back(openWindowsFolder(native, true));
    if (!chain.back()) {
        if (!meansMissing(GetLastError()))
            throwWindowsError(GetLastError(), QStringLiteral("Cannot open the folder"), path, true);
        return nullptr;
    }
    return std::make_unique<WindowsFolder>(std::move(chain), native, path, false);
}

} // namespace

std::unique_ptr<Folder> openNativeFolder(const DriveFolderLookup& folderOf, const QString& path)
{
    return openFolderOf(folderOf, path);
}

QString nativePathOf(const DriveFolderLookup& folderOf, const QString& path)
{
    const auto drive = splitDrivePath(path);
    if (!drive)
        return path;
    const QString folder = folderOfLetter(folderOf, drive->letter);
    if (folder.isEmpty())
        return {};
    const QStringList components = componentsWithinRoot(drive->rest);
    const QString native = QDir::toNativeSeparators(folder);
    if (components.isEmpty())
        return native;
    return withSeparator(native) + components.join(QLatin1Char('\\'));
}

} // namespace vt
