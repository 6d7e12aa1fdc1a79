/*
 * Platform-independent half of VolumeRoot: it builds the names that messages show, resolves
 * Windows-style paths through cached folder listings, and reads files in bounded pieces. `find`
 * walks the components one folder at a time. For each folder it asks `listing` for a cached,
 * case-folded index, and for names that index lacks it falls back to `unlisted`. `list` throws
 * away any cached listing of the folder it reads afresh. Reads open the file through `openFile`
 * and take at most 64 KiB per `readAt` call until they reach the limit or the end of the file.
 */
#include "repair/VolumeRoot.h"

#include "platform/RuntimeError.h"
#include "platform/files/EntryAttributes.h"
#include "platform/files/FileError.h"
#include "repair/VolumeRootParts.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace vt::repair {

// `attributes` is held by reference, so the EntryAttributes object must outlive this root.
VolumeRoot::VolumeRoot(UniqueFd root, QString shown, EntryAttributes& attributes)
    : m_root(std::move(root))
    , m_shown(std::move(shown))
    , m_attributes(attributes)
{
}

QString VolumeRoot::shown(const EntryPath& path) const
{
    if (path.isEmpty())
        return m_shown;
    // No slash is doubled for a root shown as "E:\": it gives "E:\x.exe". A folder shown as
    // "/media/stick" gives "/media/stick/x.exe".
    const bool slash = m_shown.endsWith(QLatin1Char('\\')) || m_shown.endsWith(QLatin1Char('/'));
    return m_shown + (slash ? QString() : QStringLiteral("/")) + shownPath(path);
}

std::optional<VolumeEntry> VolumeRoot::find(const QStringList& components)
{
    // Starts at the root, and each matched folder's path replaces it. An empty `components` skips
    // the loop and returns nothing.
    EntryPath path;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components[i];
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..")
            || component.contains(QLatin1Char('/')) || component.contains(QChar(0)))
            return std::nullopt;
        const Listing* folder = nullptr;
        // Only the root's listing may throw out of `find`; a deeper folder that cannot be read
        // counts as holding nothing.
        if (path.isEmpty()) {
            folder = &listing(path);
        } else {
            try {
                folder = &listing(path);
            } catch (const RuntimeError&) {
                return std::nullopt; // a folder that cannot be read holds nothing that can be started
            }
        }
        // The component is case-folded just as `listing` folds the decoded names, so "AUTORUN.INF"
        // and "autorun.inf" share a key.
        const auto candidates = folder->byFoldedName.constFind(component.toCaseFolded());
        const QByteArray exact = component.toUtf8();
        if (candidates == folder->byFoldedName.cend()) {
            const auto hidden = unlisted(path, exact);
            // A hidden entry that is not a folder cannot continue a longer path.
            if (!hidden || (i + 1 < components.size() && !hidden->isFolder()))
                return std::nullopt;
            if (i + 1 == components.size())
                return hidden;
            path = hidden->path;
            continue;
        }
        // Several entries may fold to the same key. An exact byte match wins; otherwise the first
        // position in listing order is taken. For example, with [Autorun.inf, autorun.inf] at [0,
        // 1], "autorun.inf" picks 1 and "AUTORUN.INF" picks 0.
        std::size_t chosen = candidates->front();
        for (const std::size_t position : *candidates)
            if (folder->entries[position].name() == exact) {
                chosen = position;
                break;
            }
        const VolumeEntry& found = folder->entries[chosen];
        if (i + 1 < components.size() && !found.isFolder())
            return std::nullopt;
        if (i + 1 == components.size())
            return found;
        path = found.path;
    }
    return std::nullopt;
}

const VolumeRoot::Listing& VolumeRoot::listing(const EntryPath& folderPath)
{
    // Cached per folder path until `list`, `forgetListings` or a change made through this root
    // drops it.
    if (const auto known = m_listings.find(folderPath); known != m_listings.end())
        return known->second;
    Listing made;
    made.entries = readFolder(folderPath);
    // Positions are pushed in listing order, so `front()` in `find` is the earliest entry under
    // that folded name.
    for (std::size_t i = 0; i < made.entries.size(); ++i)
        made.byFoldedName[decodeName(made.entries[i].name()).toCaseFolded()].push_back(i);
    return m_listings.insert_or_assign(folderPath, std::move(made)).first->second;
}

std::vector<VolumeEntry> VolumeRoot::list(const EntryPath& folderPath)
{
    // A listing asked for is read afresh and not kept: a walk of the whole drive would otherwise
    // hold every folder's entries at once. Only the folders `find` looks names up in are kept.
    m_listings.erase(folderPath);
    return readFolder(folderPath);
}

std::optional<VolumeEntry> VolumeRoot::unlisted(const EntryPath& folder, const QByteArray& name)
{
    // On a volume whose listings show every entry, a name that is absent from the listing simply
    // does not exist.
    if (!m_attributes.mayHideEntries(m_root.get()))
        return std::nullopt;
    EntryPath path = folder;
    path.append(name);
    std::optional<VolumeEntry> found;
    try {
        found = entry(path);
    } catch (const RuntimeError&) {
        return std::nullopt; // an entry that cannot be read is no more than an absent one here
    }
    // Set only when the lookup succeeds, so `foundUnlisted` reports that hidden entries really
    // were missed.
    if (found)
        m_foundUnlisted = true;
    return found;
}

QByteArray VolumeRoot::read(const EntryPath& path, qint64 limit)
{
    return read(path, 0, limit);
}

QByteArray VolumeRoot::read(const EntryPath& path, qint64 offset, qint64 limit)
{
    const QString failure = QStringLiteral("Cannot read");
    // Refuses an offset and limit whose end would overflow, for example offset = max − 10 with
    // limit 20. `checkPath` runs first, so a malformed path gets its own message.
    if (offset < 0 || limit > std::numeric_limits<qint64>::max() - offset) {
        checkPath(path, shown(path));
        throwFileError(EINVAL, failure, shown(path));
    }
    // Opened even when `limit` is 0 or negative, so a non-file is still refused although no bytes
    // are read.
    const UniqueFd fd = openFile(path);
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        // Splits the read into buffer-sized pieces: a limit of 100000 reads 65536 and then 34464.
        const qint64 wanted = std::min<qint64>(limit - bytes.size(), qint64(sizeof buffer));
        const qint64 got = readAt(fd.get(), buffer, wanted, offset + bytes.size(), failure, shown(path));
        // Zero means the end of the file, so fewer than `limit` bytes come back.
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    return bytes;
}

UniqueFd VolumeRoot::folder(const EntryPath& path)
{
    return openFolder(path, QStringLiteral("Cannot open the folder"));
}

VolumeRoot::Times VolumeRoot::times(const EntryPath& path)
{
    const auto found = entry(path);
    // An absent entry is an error here, unlike in `entry`, because there are no times to give
    // back.
    if (!found)
        throwFileError(ENOENT, QStringLiteral("Cannot read the times of"), shown(path));
    return {found->status.accessed, found->status.modified};
}

} // namespace vt::repair
