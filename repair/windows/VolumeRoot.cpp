#include "repair/VolumeRoot.h"

#include "platform/RuntimeError.h"
#include "platform/SystemErrorText.h"
#include "platform/files/EntryAttributes.h"
#include "platform/files/FileError.h"
#include "platform/files/windows/EntryHandle.h"
#include "platform/files/windows/WindowsError.h"
#include "repair/VolumeRootParts.h"

#include <algorithm>
#include <cerrno>

namespace vt::repair {

// Each operation opens the folders on the way from the open root one name at a time, relative to
// the folder before (NtCreateFile with a root directory, as openat on Linux), with every link
// opened as itself: a reparse point where a folder is expected ends the walk, so nothing outside
// the drive is reached. The descriptors are the C runtime's, each owning its handle.

namespace {

constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

// A name as the volume stores it (UTF-16) and as an entry path holds it (UTF-8, which the journal
// keeps as text). A name with a lone surrogate, which UTF-8 cannot spell, is listed but cannot be
// opened by its spelling here, and is reported as such.
QString nameOf(const QByteArray& component)
{
    return QString::fromUtf8(component);
}

// A component that Windows would read as more than one plain name: a separator, or a stream.
bool windowsPlain(const QByteArray& component)
{
    return !component.contains('\\') && !component.contains(':');
}

void checkWindowsPath(const EntryPath& path, const QString& shown)
{
    checkPath(path, shown);
    for (const QByteArray& component : path)
        if (!windowsPlain(component))
            throw RuntimeError(RuntimeError::InvalidArgument,
                               QStringLiteral("Not a path within the drive: %1").arg(shown));
}

UniqueHandle openChild(int folder, const QByteArray& name, const OpenAt& how, DWORD& error)
{
    return openAt(handleOf(folder), nameOf(name), how, error);
}

} // namespace

std::unique_ptr<VolumeRoot> VolumeRoot::open(const QString& folder, const QString& shown, EntryAttributes& attributes)
{
    QString native = QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!native.endsWith(QLatin1Char('\\')))
        native += QLatin1Char('\\');
    UniqueHandle handle(CreateFileW(wide(native), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        throwWindowsError(GetLastError(), QStringLiteral("Cannot open drive"), shown, true);
    UniqueFd fd = descriptorOf(std::move(handle));
    if (!fd)
        throwFileError(EMFILE, QStringLiteral("Cannot open drive"), shown, true);
    return std::make_unique<VolumeRoot>(std::move(fd), shown, attributes);
}

bool VolumeRoot::readOnly() const
{
    DWORD flags = 0;
    return GetVolumeInformationByHandleW(handleOf(m_root.get()), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)
        && (flags & FILE_READ_ONLY_VOLUME) != 0;
}

bool VolumeRoot::seesAttributes() const
{
    return m_attributes.seesAttributes(m_root.get());
}

QString VolumeRoot::mountPoint() const
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetFinalPathNameByHandleW(handleOf(m_root.get()), path, MAX_PATH, VOLUME_NAME_DOS);
    if (length == 0 || length > MAX_PATH)
        return {};
    wchar_t volume[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(path, volume, MAX_PATH))
        return {};
    QString found = QString::fromWCharArray(volume);
    if (found.startsWith(QLatin1String("\\\\?\\")))
        found.remove(0, 4);
    return found;
}

UniqueFd VolumeRoot::openFolder(const EntryPath& folder, const QString& failure)
{
    checkWindowsPath(folder, shown(folder));
    // The root opened afresh (an empty name relative to it), not a duplicate of its handle: a
    // duplicate shares the open file and with it the listing a file system may keep of it.
    DWORD rootError = ERROR_SUCCESS;
    UniqueFd fd = descriptorOf(openAt(handleOf(m_root.get()), QString(), {kFolderAccess, FILE_DIRECTORY_FILE}, rootError));
    if (!fd)
        throwWindowsError(rootError == ERROR_SUCCESS ? ERROR_TOO_MANY_OPEN_FILES : rootError, failure, m_shown, true);
    for (const QByteArray& component : folder) {
        DWORD error = ERROR_SUCCESS;
        UniqueHandle next = openChild(fd.get(), component, {kFolderAccess, FILE_DIRECTORY_FILE}, error);
        if (!next)
            throwWindowsError(error, failure, shown(folder), true);
        EntryStatus status;
        if (!statusOfHandle(next.get(), status))
            throwWindowsError(GetLastError(), failure, shown(folder), true);
        if (!status.isFolder())
            throwFileError(ENOTDIR, failure, shown(folder), true); // a junction or link is no folder here
        fd = descriptorOf(std::move(next));
        if (!fd)
            throwFileError(EMFILE, failure, shown(folder), true);
    }
    return fd;
}

namespace {

// The entry of a name in an open folder, opened with `access`, and what it is. Nothing when the
// name is absent; `error` then holds why.
struct Opened {
    UniqueHandle handle;
    EntryStatus status;
};

std::optional<Opened> lookAt(int folder, const QByteArray& name, ACCESS_MASK access, DWORD& error)
{
    if (!windowsPlain(name)) {
        error = ERROR_INVALID_NAME;
        return std::nullopt;
    }
    Opened found;
    found.handle = openChild(folder, name, {access | FILE_READ_ATTRIBUTES | SYNCHRONIZE}, error);
    if (!found.handle)
        return std::nullopt;
    if (!statusOfHandle(found.handle.get(), found.status)) {
        error = GetLastError();
        return std::nullopt;
    }
    return found;
}

} // namespace

std::optional<VolumeEntry> VolumeRoot::entry(const EntryPath& path)
{
    if (path.isEmpty()) {
        VolumeEntry root;
        if (!statusOfHandle(handleOf(m_root.get()), root.status))
            throwWindowsError(GetLastError(), QStringLiteral("Cannot read"), m_shown, true);
        root.attributes = 16;
        return root;
    }
    checkWindowsPath(path, shown(path));
    UniqueFd folder;
    try {
        folder = openFolder(parentOf(path), QStringLiteral("Cannot read"));
    } catch (const RuntimeError& error) {
        if (error.code() == RuntimeError::PathNotFound)
            return std::nullopt;
        throw;
    }
    DWORD error = ERROR_SUCCESS;
    auto opened = lookAt(folder.get(), path.last(), 0, error);
    if (!opened) {
        if (meansMissing(error))
            return std::nullopt;
        throwWindowsError(error, QStringLiteral("Cannot look up"), shown(path));
    }
    VolumeEntry found;
    found.path = path;
    found.status = opened->status;
    if (found.status.hasOwnAttributes())
        found.attributes = m_attributes.read(descriptorOf(std::move(opened->handle)).get(), found.status, path.last());
    return found;
}

std::vector<VolumeEntry> VolumeRoot::readFolder(const EntryPath& folderPath)
{
    const QString failure = QStringLiteral("Cannot read the folder");
    const UniqueFd folder = openFolder(folderPath, failure);
    std::vector<QString> stored;
    DWORD listError = ERROR_SUCCESS;
    if (!listNames(handleOf(folder.get()), stored, listError))
        throwWindowsError(listError, failure, shown(folderPath), true);
    std::vector<QByteArray> names;
    names.reserve(stored.size());
    for (const QString& name : stored)
        names.push_back(name.toUtf8());
    // Name order, case ignored first and then the stored bytes, so that the order is stable.
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        const int folded = QString::compare(nameOf(a), nameOf(b), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    std::vector<VolumeEntry> entries;
    for (const QByteArray& name : names) {
        VolumeEntry item;
        item.path = folderPath;
        item.path.append(name);
        DWORD error = ERROR_SUCCESS;
        auto opened = lookAt(folder.get(), name, 0, error);
        if (!opened) {
            // Listed, yet not found by its name: kept as an entry that cannot be read, so that it is
            // reported and never taken for absent.
            item.unreadable
                = QStringLiteral("Cannot look up %1: %2")
                      .arg(shown(item.path),
                           meansMissing(error) ? QStringLiteral("the drive lists it, but finds no entry by this name")
                                               : systemErrorText(errnoOfWindowsError(error), true));
        } else {
            item.status = opened->status;
            if (item.status.hasOwnAttributes())
                item.attributes
                    = m_attributes.read(descriptorOf(std::move(opened->handle)).get(), item.status, name);
        }
        entries.push_back(std::move(item));
    }
    return entries;
}

std::vector<QByteArray> VolumeRoot::storedOrder(const EntryPath& folderPath)
{
    const QString failure = QStringLiteral("Cannot read the folder");
    const UniqueFd folder = openFolder(folderPath, failure);
    std::vector<QString> stored;
    DWORD error = ERROR_SUCCESS;
    if (!listNames(handleOf(folder.get()), stored, error))
        throwWindowsError(error, failure, shown(folderPath), true);
    std::vector<QByteArray> names;
    for (const QString& name : stored)
        names.push_back(name.toUtf8());
    return names;
}

UniqueFd VolumeRoot::openFile(const EntryPath& path)
{
    const QString failure = QStringLiteral("Cannot read");
    checkWindowsPath(path, shown(path));
    if (path.isEmpty())
        throwFileError(EISDIR, failure, m_shown);
    const UniqueFd folder = openFolder(parentOf(path), failure);
    DWORD error = ERROR_SUCCESS;
    auto opened = lookAt(folder.get(), path.last(), FILE_READ_DATA, error);
    if (!opened)
        throwWindowsError(error, failure, shown(path));
    if (!opened->status.isFile())
        throwFileError(opened->status.isFolder() ? EISDIR : EINVAL, failure, shown(path));
    return descriptorOf(std::move(opened->handle));
}

qint64 readAt(int fd, char* into, qint64 size, qint64 at, const QString& failure, const QString& shown)
{
    OVERLAPPED where {};
    where.Offset = static_cast<DWORD>(at & 0xffffffff);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (ReadFile(handleOf(fd), into, static_cast<DWORD>(size), &got, &where))
        return got;
    if (GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    throwWindowsError(GetLastError(), failure, shown);
}

void VolumeRoot::setAttributes(const EntryPath& path, int attributes)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the attributes of");
    checkWindowsPath(path, shown(path));
    if (path.isEmpty())
        return; // a root has no attributes of its own
    const UniqueFd folder = openFolder(parentOf(path), failure);
    DWORD error = ERROR_SUCCESS;
    auto opened = lookAt(folder.get(), path.last(), FILE_WRITE_ATTRIBUTES, error);
    if (!opened)
        throwWindowsError(error, failure, shown(path));
    if (!opened->status.hasOwnAttributes())
        return; // a link's would be its target's, which is never touched
    if (opened->status.isFile() && opened->status.links > 1)
        throwOtherNames(failure, shown(path));
    const EntryStatus status = opened->status;
    const UniqueFd fd = descriptorOf(std::move(opened->handle));
    if (const int failed = m_attributes.write(fd.get(), status, attributes); failed != 0)
        throwFileError(failed, failure, shown(path));
}

void VolumeRoot::move(const EntryPath& from, const EntryPath& to)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot move");
    checkWindowsPath(from, shown(from));
    checkWindowsPath(to, shown(to));
    const QString both = QStringLiteral("%1 to %2").arg(shown(from), shown(to));
    if (from.isEmpty() || to.isEmpty())
        throwFileError(EINVAL, failure, shown(from));
    const UniqueFd source = openFolder(parentOf(from), failure);
    const UniqueFd target = openFolder(parentOf(to), failure);
    DWORD error = ERROR_SUCCESS;
    auto opened = lookAt(source.get(), from.last(), DELETE, error);
    if (!opened)
        throwWindowsError(error, failure, both);
    // The new name relative to the target folder's handle; never over an existing entry.
    if (!renameAt(opened->handle.get(), handleOf(target.get()), nameOf(to.last()), error))
        throwWindowsError(error, failure, both);
}

void VolumeRoot::makeFolder(const EntryPath& path)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot make the folder");
    checkWindowsPath(path, shown(path));
    if (path.isEmpty())
        throwFileError(EEXIST, failure, m_shown, true);
    const UniqueFd folder = openFolder(parentOf(path), failure);
    DWORD error = ERROR_SUCCESS;
    const UniqueHandle made
        = openChild(folder.get(), path.last(), {kFolderAccess, FILE_DIRECTORY_FILE, FILE_CREATE, FILE_ATTRIBUTE_NORMAL},
                    error);
    if (!made)
        throwWindowsError(error, failure, shown(path));
}

void VolumeRoot::removeFolder(const EntryPath& path)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot remove the folder");
    checkWindowsPath(path, shown(path));
    if (path.isEmpty())
        throwFileError(EBUSY, failure, m_shown, true);
    const UniqueFd folder = openFolder(parentOf(path), failure);
    DWORD error = ERROR_SUCCESS;
    auto opened = lookAt(folder.get(), path.last(), DELETE, error);
    if (!opened)
        throwWindowsError(error, failure, shown(path));
    if (!opened->status.isFolder())
        throwFileError(ENOTDIR, failure, shown(path), true);
    if (!deleteOpened(opened->handle.get(), error))
        throwWindowsError(error, failure, shown(path));
}

void VolumeRoot::removeFile(const EntryPath& path)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot delete");
    checkWindowsPath(path, shown(path));
    if (path.isEmpty())
        throwFileError(EISDIR, failure, m_shown);
    const UniqueFd folder = openFolder(parentOf(path), failure);
    DWORD error = ERROR_SUCCESS;
    auto opened = lookAt(folder.get(), path.last(), DELETE, error);
    if (!opened)
        throwWindowsError(error, failure, shown(path));
    if (opened->status.isFolder())
        throwFileError(EISDIR, failure, shown(path));
    if (!deleteOpened(opened->handle.get(), error))
        throwWindowsError(error, failure, shown(path));
}

void VolumeRoot::setWriteBits(const EntryPath& path, int mode)
{
    // Windows keeps no permission bits of this kind; read-only is an attribute, set back with the
    // others. A journal written on Linux that names some has nothing to put back here.
    checkWindowsPath(path, shown(path));
    Q_UNUSED(mode);
}

void VolumeRoot::setTimes(const EntryPath& path, const Times& times)
{
    forgetListings();
    const QString failure = QStringLiteral("Cannot set the times of");
    checkWindowsPath(path, shown(path));
    UniqueHandle own;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (path.isEmpty()) {
        DWORD error = ERROR_SUCCESS;
        own = openAt(handleOf(m_root.get()), QString(), {FILE_WRITE_ATTRIBUTES | SYNCHRONIZE, FILE_DIRECTORY_FILE},
                     error);
        if (!own)
            throwWindowsError(error, failure, m_shown, true);
        handle = own.get();
    } else {
        const UniqueFd folder = openFolder(parentOf(path), failure);
        DWORD error = ERROR_SUCCESS;
        auto opened = lookAt(folder.get(), path.last(), FILE_WRITE_ATTRIBUTES, error);
        if (!opened)
            throwWindowsError(error, failure, shown(path));
        if (!opened->status.isFolder())
            throwFileError(ENOTDIR, failure, shown(path), true);
        own = std::move(opened->handle);
        handle = own.get();
    }
    // Times of 0 and attributes of 0 leave those as they are: only the two times change.
    FILE_BASIC_INFO basic {};
    basic.LastAccessTime = windowsTime(times.accessed);
    basic.LastWriteTime = windowsTime(times.modified);
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic))
        throwWindowsError(GetLastError(), failure, shown(path), path.isEmpty());
}

} // namespace vt::repair
