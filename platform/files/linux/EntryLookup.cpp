/*
 * Finds folder entries as Windows does: the exact name first, then a case-insensitive match taken
 * from a sorted listing of an open folder descriptor.
 */
#include "platform/files/linux/EntryLookup.h"

#include "platform/UniqueFd.h"
#include "platform/files/FileError.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace vt {

// Appends to names without clearing it first.
bool listEntryNames(int folderFd, std::vector<QByteArray>& names)
{
    // A descriptor of its own for the listing: fdopendir takes it over and closedir closes it.
    UniqueFd listing(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return false;
    DIR* stream = ::fdopendir(listing.get());
    // If fdopendir fails, listing still owns the descriptor and closes it. folderFd is never
    // handed over.
    if (!stream)
        return false;
    listing.release();
    // errno is cleared before each readdir, because a null result means either the end or a
    // failure, and only a nonzero errno tells them apart.
    errno = 0;
    while (const dirent* item = ::readdir(stream)) {
        const QByteArray name(item->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(stream);
    if (readError != 0) {
        errno = readError;
        return false;
    }
    // Sorts case-insensitively, with the raw bytes as tie-break. "README" and "Readme" are equal
    // ignoring case, then 'E' (0x45) sorts before 'e' (0x65), so "README" comes first.
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        const int folded = QString::compare(QFile::decodeName(a), QFile::decodeName(b), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return true;
}

std::optional<FoundEntry> findEntry(int folderFd, const QString& name, const QString& shownPath)
{
    FoundEntry found;
    found.name = QFile::encodeName(name);
    if (::fstatat(folderFd, found.name.constData(), &found.status, AT_SYMLINK_NOFOLLOW) == 0)
        return found;
    // Only a missing name leads to the case-insensitive search. Any other lstat failure is
    // reported.
    if (errno != ENOENT)
        throwFileError(errno, QStringLiteral("Cannot look up"), shownPath);
    std::vector<QByteArray> names;
    if (!listEntryNames(folderFd, names))
        throwFileError(errno, QStringLiteral("Cannot read the folder of"), shownPath, true);
    for (const QByteArray& candidate : names) {
        if (QString::compare(QFile::decodeName(candidate), name, Qt::CaseInsensitive) != 0)
            continue;
        found.name = candidate;
        // A candidate that vanished since the listing is skipped, and the next spelling in name
        // order is tried.
        if (::fstatat(folderFd, candidate.constData(), &found.status, AT_SYMLINK_NOFOLLOW) == 0)
            return found;
    }
    return std::nullopt;
}

} // namespace vt
