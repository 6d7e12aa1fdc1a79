/*
 * Implements Folder over a Windows folder whose handles, the folder's own and those on the way to
 * it, stay open in m_chain. Each lookup goes through find, which asks FindFirstFileExW for one
 * exact name, or through listing, which enumerates the folder and filters with matchesWildcard;
 * existing turns a missing entry into ENOENT. Later calls use m_native plus the name as stored,
 * not the name as asked. Reading goes through openForReading, which refuses folders, links and
 * anything not on a disk, and then hands the handle to a HandleReader or keeps only its size and
 * link count.
 */
#include "platform/files/windows/WindowsFolder.h"

#include "platform/RuntimeError.h"
#include "platform/files/EntryName.h"
#include "platform/files/FileError.h"
#include "platform/files/Wildcard.h"
#include "platform/files/windows/WindowsError.h"

#include <algorithm>
#include <cerrno>

namespace vt {

namespace {

// An entry carrying any of these bits is listed by dirAll only when attributeMask holds that bit
// as well.
constexpr int kMaskedAttributes = AttrHidden | AttrSystem | AttrDirectory;
// The only bits setAttributes takes from the caller; any other requested bit is dropped.
constexpr DWORD kResetAttributes
    = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
// Bits SetFileAttributesW also takes, which the reset keeps as they are.
constexpr DWORD kKeptAttributes
    = FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

// Characters the Windows listing calls read as wildcards; a name asked for exactly holds none.
bool holdsListingWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('<'))
        || name.contains(QLatin1Char('>')) || name.contains(QLatin1Char('"'));
}

WindowsEntry entryOf(const WIN32_FIND_DATAW& found)
{
    WindowsEntry entry;
    entry.name = QString::fromWCharArray(found.cFileName);
    entry.attributes = found.dwFileAttributes;
    // The high and low DWORDs form the 64-bit size, e.g. high 1 and low 16 give 4294967312.
    entry.size = (std::int64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    return entry;
}

// A file read in pieces through its own handle.
class HandleReader final : public FileReader {
public:
    // The reader owns the handle, so the file closes when the reader is destroyed; length is the
    // size read at open time and is never refreshed.
    HandleReader(UniqueHandle handle, std::int64_t length, QString shown)
        : m_handle(std::move(handle))
        , m_length(length)
        , m_shown(std::move(shown))
    {
    }
    std::int64_t length() const override { return m_length; }
    qsizetype read(char* into, qsizetype size) override
    {
        DWORD got = 0;
        // Each call asks for at most 1 GiB, which fits a DWORD, and a negative size asks for
        // nothing. The result is the count actually read, 0 at the end of the file, so a caller
        // loops until then.
        const DWORD wanted = static_cast<DWORD>(std::clamp<qsizetype>(size, 0, 1 << 30));
        if (!ReadFile(m_handle.get(), into, wanted, &got, nullptr))
            throwWindowsError(GetLastError(), QStringLiteral("Cannot read"), m_shown);
        return static_cast<qsizetype>(got);
    }

private:
    UniqueHandle m_handle;
    std::int64_t m_length;
    QString m_shown;
};

} // namespace

int queryAttributes(const WindowsEntry& entry)
{
    // The mask drops the reparse bit and every bit outside the reset set and the directory bit;
    // for a link, AttrDirectory is then cleared as well.
    int attributes = static_cast<int>(entry.attributes & (kResetAttributes | FILE_ATTRIBUTE_DIRECTORY));
    if (entry.isLink())
        attributes &= ~AttrDirectory;
    return attributes;
}

UniqueHandle openWindowsFolder(const QString& native, bool followLink)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder at all. The share mode leaves out
    // FILE_SHARE_DELETE, which keeps the folder from being renamed or removed while the handle
    // lives. Without followLink, FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, so the check
    // below can see it.
    UniqueHandle folder(CreateFileW(
        wide(native), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr));
    if (!folder)
        return folder;
    BY_HANDLE_FILE_INFORMATION information {};
    // Returning a fresh empty handle closes the one just opened.
    if (!GetFileInformationByHandle(folder.get(), &information))
        return UniqueHandle();
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        || (!followLink && (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))) {
        // Callers see ERROR_DIRECTORY for a file or a refused link, and meansMissing counts that
        // as nothing there.
        SetLastError(ERROR_DIRECTORY);
        return UniqueHandle();
    }
    return folder;
}

WindowsFolder::WindowsFolder(std::vector<UniqueHandle> chain, QString native, QString path, bool confined)
    : m_chain(std::move(chain))
    , m_native(std::move(native))
    , m_path(std::move(path))
    , m_confined(confined)
{
}

QString WindowsFolder::shown(const QString& name) const
{
    return entryShownPath(m_path, name);
}

std::vector<WindowsEntry> WindowsFolder::listing(const QString& wanted)
{
    std::vector<WindowsEntry> entries;
    WIN32_FIND_DATAW found {};
    // The basic information only: short (8.3) names would let "*.inf" match "autorun.info".
    const HANDLE search = FindFirstFileExW(wide(m_native + QLatin1Char('*')), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // ERROR_FILE_NOT_FOUND from the first call is taken as no entries, not as a failure.
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return entries;
        throwWindowsError(error, QStringLiteral("Cannot read the folder"), m_path, true);
    }
    // The loop ends when FindNextFileW fails. Its error is read before FindClose can change it, to
    // tell the normal end (ERROR_NO_MORE_FILES) from a read failure.
    do {
        WindowsEntry entry = entryOf(found);
        // Windows is given only '*'; the . and .. entries are dropped, and the pattern is applied
        // here by matchesWildcard.
        if (entry.name != QLatin1String(".") && entry.name != QLatin1String("..")
            && matchesWildcard(entry.name, wanted))
            entries.push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES)
        throwWindowsError(error, QStringLiteral("Cannot read the folder"), m_path, true);
    // The sort is case-insensitive, with an exact comparison breaking ties so the order is fixed:
    // "a" and "A" fold equal and "A" comes first, while "a" still precedes "B".
    std::sort(entries.begin(), entries.end(), [](const WindowsEntry& a, const WindowsEntry& b) {
        const int folded = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return entries;
}

std::optional<WindowsEntry> findWindowsEntry(const QString& native, const QString& name, const QString& shown)
{
    // checkEntryName may throw before any lookup. A name holding a listing wildcard is then
    // answered as missing, because FindFirstFileExW would read it as a pattern and could return
    // some other entry.
    checkEntryName(name, shown);
    if (holdsListingWildcard(name))
        return std::nullopt;
    WIN32_FIND_DATAW found {};
    const HANDLE search
        = FindFirstFileExW(wide(native + name), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A missing entry, or a missing folder on the way, gives nothing; any other error throws.
        if (meansMissing(error))
            return std::nullopt;
        throwWindowsError(error, QStringLiteral("Cannot look up"), shown);
    }
    // Only the first match is used. Its name is the stored one, e.g. asking for "readme.txt" may
    // return "README.TXT".
    FindClose(search);
    return entryOf(found);
}

std::optional<WindowsEntry> WindowsFolder::find(const QString& name)
{
    return findWindowsEntry(m_native, name, shown(name));
}

WindowsEntry WindowsFolder::existing(const QString& name, const QString& failure)
{
    const auto entry = find(name);
    // A missing entry becomes ENOENT under the caller's own failure message.
    if (!entry)
        throwFileError(ENOENT, failure, shown(name));
    return *entry;
}

QString WindowsFolder::dir(const QString& pattern, int attributeMask)
{
    const QStringList all = dirAll(pattern, attributeMask);
    // The first name in the sorted order, or an empty string when nothing matches.
    return all.isEmpty() ? QString() : all.first();
}

QStringList WindowsFolder::dirAll(const QString& pattern, int attributeMask)
{
    // An empty pattern lists every entry.
    const QString wanted = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    checkEntryName(wanted, shown(wanted));
    // An entry passes when each maskable bit it carries is also in attributeMask: a hidden file is
    // left out with mask 0 and listed with AttrHidden. Mask bits outside kMaskedAttributes change
    // nothing.
    const auto allowed
        = [&](const WindowsEntry& entry) { return (queryAttributes(entry) & kMaskedAttributes & ~attributeMask) == 0; };
    QStringList found;
    // A pattern without wildcards is a single find, so "FOO" can find "foo" and is reported under
    // its stored name.
    if (!hasWildcard(wanted)) {
        const auto entry = find(wanted);
        if (entry && allowed(*entry))
            found << entry->name;
        return found;
    }
    for (const WindowsEntry& entry : listing(wanted))
        if (allowed(entry))
            found << entry.name;
    return found;
}

int WindowsFolder::attributes(const QString& name)
{
    return queryAttributes(existing(name, QStringLiteral("Cannot read the attributes of")));
}

int WindowsFolder::linkCount(const QString& name)
{
    BY_HANDLE_FILE_INFORMATION information {};
    // openForReading checks that the entry is a plain disk file and fills in the information; the
    // handle closes again on return.
    openForReading(name, information);
    return static_cast<int>(information.nNumberOfLinks);
}

VolumeFacts WindowsFolder::volume()
{
    return volumeFactsOfFolder(m_native);
}

void WindowsFolder::setAttributes(const QString& name, int attributes)
{
    const QString failure = QStringLiteral("Cannot set the attributes of");
    // existing throws ENOENT before anything is changed.
    const WindowsEntry entry = existing(name, failure);
    // A link has no attributes of its own to clear; its target is never opened or changed.
    if (entry.isLink())
        return;
    // Only kKeptAttributes survive from the entry, and only the reset bits come from the request,
    // e.g. an OFFLINE entry asked for HIDDEN gets OFFLINE | HIDDEN.
    DWORD wanted = (entry.attributes & kKeptAttributes) | (static_cast<DWORD>(attributes) & kResetAttributes);
    // An empty set is sent as FILE_ATTRIBUTE_NORMAL, which stands for no attributes.
    if (wanted == 0)
        wanted = FILE_ATTRIBUTE_NORMAL;
    // SetFileAttributesW changes the entry the path names and never what a link there points to.
    if (!SetFileAttributesW(wide(m_native + entry.name), wanted))
        throwWindowsError(GetLastError(), failure, shown(name));
}

void WindowsFolder::remove(const QString& name)
{
    const QString failure = QStringLiteral("Cannot delete");
    const WindowsEntry entry = existing(name, failure);
    // Only a real folder is refused; a link to a folder is not isFolder and is removed below.
    if (entry.isFolder())
        throwFileError(EISDIR, failure, shown(name));
    // Removes the entry itself: a link goes (a link to a folder is removed as a folder is), its
    // target stays.
    const QString native = m_native + entry.name;
    // A link carrying the directory bit, such as a junction, needs RemoveDirectoryW; any other
    // entry goes through DeleteFileW.
    const bool removed
        = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(wide(native)) : DeleteFileW(wide(native));
    if (!removed)
        throwWindowsError(GetLastError(), failure, shown(name));
}

UniqueHandle WindowsFolder::openForReading(const QString& name, BY_HANDLE_FILE_INFORMATION& information)
{
    const QString failure = QStringLiteral("Cannot read");
    const WindowsEntry entry = existing(name, failure);
    // The entry is opened by its stored name. In a confined folder a link is opened itself and
    // refused below; elsewhere it is followed to its target.
    UniqueHandle file(CreateFileW(
        wide(m_native + entry.name), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS | (m_confined ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
        nullptr));
    if (!file)
        throwWindowsError(GetLastError(), failure, shown(name));
    if (!GetFileInformationByHandle(file.get(), &information))
        throwWindowsError(GetLastError(), failure, shown(name));
    // A real folder gives EISDIR; a link opened without being followed falls through to the next
    // check.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        throwFileError(EISDIR, failure, shown(name));
    // A reparse point still open here, or a handle whose type is not a disk file (a device or a
    // pipe), is refused as not a file.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || GetFileType(file.get()) != FILE_TYPE_DISK)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("%1 %2: it is not a file").arg(failure, shown(name)));
    return file;
}

std::int64_t WindowsFolder::length(const QString& name)
{
    BY_HANDLE_FILE_INFORMATION information {};
    openForReading(name, information);
    // The size as the open handle reports it, e.g. high 0 and low 1024 give 1024.
    return (std::int64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
}

QByteArray WindowsFolder::readAll(const QString& name)
{
    // readWhole pulls every byte through the reader, and the file closes when the temporary reader
    // is destroyed.
    return readWhole(*openReader(name));
}

std::unique_ptr<FileReader> WindowsFolder::openReader(const QString& name)
{
    BY_HANDLE_FILE_INFORMATION information {};
    UniqueHandle file = openForReading(name, information);
    // The length is fixed at open time and handed to the reader with the handle.
    const std::int64_t length = (std::int64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return std::make_unique<HandleReader>(std::move(file), length, shown(name));
}

} // namespace vt
