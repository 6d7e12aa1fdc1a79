#pragma once

#include "platform/UniqueFd.h"
#include "platform/files/EntryStatus.h"
#include "repair/EntryPath.h"

#include <QHash>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vt {
class EntryAttributes;
}

namespace vt::repair {

// One entry below the root, as the file system and the attributes describe it.
struct VolumeEntry {
    EntryPath path;
    EntryStatus status;
    int attributes = 0; // read-only 1, hidden 2, system 4, directory 16, archive 32
    QString unreadable; // why the entry itself cannot be opened (its attributes are then unknown)
    bool isFolder() const { return status.isFolder(); }
    bool isFile() const { return status.isFile(); }
    QByteArray name() const { return path.isEmpty() ? QByteArray() : path.last(); }
};

// A drive root opened once. Every operation names an entry by its path below the root and reaches
// it from the open root one component at a time, never following a link and never leaving the
// root, so nothing outside the drive is read or changed whatever the drive holds. Failures raise
// a RuntimeError whose description names the entry ("E:\RECYCLER\x.exe") and the reason.
class VolumeRoot {
public:
    // Opens a native folder as a drive root; `shown` is how messages name it ("E:\" or the folder).
    static std::unique_ptr<VolumeRoot> open(const QString& folder, const QString& shown, EntryAttributes& attributes);
    VolumeRoot(UniqueFd root, QString shown, EntryAttributes& attributes);

    const QString& shown() const { return m_shown; }
    QString shown(const EntryPath& path) const;
    // Whether the volume is mounted read-only (or write-protected).
    bool readOnly() const;
    // Whether the volume lets the entries' hidden and system attributes be seen (exfat-fuse keeps
    // them but gives no way to read them).
    bool seesAttributes() const;
    // Whether `find` or `unlisted` found an entry that its folder's listing leaves out: the volume
    // hides hidden entries from listings, so hidden items nothing names cannot be seen.
    bool foundUnlisted() const { return m_foundUnlisted; }
    // Where the mount the root is on is mounted; empty text when it cannot be told.
    QString mountPoint() const;

    // The entry at an exact path, or nothing when some component does not exist.
    std::optional<VolumeEntry> entry(const EntryPath& path);
    // The entry a Windows path names, each component matched as Windows matches names (the exact
    // name first, otherwise without regard to case; a name the listing leaves out, on a volume that
    // may hide entries from listings, only by its exact name). Nothing when absent, when a folder on the way
    // cannot be read or when a component is not a plain name ("..", empty); a path is never
    // resolved outside the root. Each folder is listed once and then looked up in a case-folded
    // index, so that looking up many names costs no more than listing the folders they lie in.
    std::optional<VolumeEntry> find(const QStringList& components);
    // The entries of a folder, in name order. An entry whose attributes cannot be read (a folder
    // without read permission) is listed with the reason in `unreadable`, and so is one the file
    // system lists but finds no entry by (its status then all zero); only a folder that cannot be
    // listed at all raises an error.
    std::vector<VolumeEntry> list(const EntryPath& folder);
    // The entry of an exact name in a folder that `list` left out, on a volume that may hide
    // entries from listings; nothing elsewhere or when there is none.
    std::optional<VolumeEntry> unlisted(const EntryPath& folder, const QByteArray& name);
    // Forgets the listings that `find` looks names up in; every change made through this root
    // does so itself.
    void forgetListings() { m_listings.clear(); }
    // The names of a folder in the order the volume stores them (on FAT, the directory's order).
    std::vector<QByteArray> storedOrder(const EntryPath& folder);
    // A plain file of the drive opened for reading, reached as every other entry is; anything else
    // (a link, a FIFO, a device, a folder) is refused without being opened.
    UniqueFd openFile(const EntryPath& path);
    // At most `limit` bytes from the start of a file.
    QByteArray read(const EntryPath& path, qint64 limit);
    // At most `limit` bytes of a file from `offset` on; fewer at its end.
    QByteArray read(const EntryPath& path, qint64 offset, qint64 limit);

    void setAttributes(const EntryPath& path, int attributes);
    // Renames within the volume; fails when `to` exists rather than replacing it.
    void move(const EntryPath& from, const EntryPath& to);
    void makeFolder(const EntryPath& path);
    void removeFolder(const EntryPath& path);
    void removeFile(const EntryPath& path);
    // Puts back the write permissions of a file or folder as `mode` holds them; every other bit
    // must already be as in `mode`, and a file with other names (hard links) is refused. A volume
    // that keeps no permission bits (any on Windows) has nothing to put back.
    void setWriteBits(const EntryPath& path, int mode);
    // A folder below the root, opened for work relative to it.
    UniqueFd folder(const EntryPath& path);

    // The access and modification times of an entry, and setting them back.
    struct Times {
        struct timespec accessed { };
        struct timespec modified { };
    };
    Times times(const EntryPath& path);
    // Only a folder's times are set back; anything else is refused.
    void setTimes(const EntryPath& path, const Times& times);

private:
    UniqueFd openFolder(const EntryPath& folder, const QString& failure);
    // Linux: the entry reopened, and checked to be the one its status describes.
    UniqueFd openEntry(int folderFd, const QByteArray& name, const EntryStatus& status, const QString& failure,
                       const EntryPath& path);

    // A folder's entries as listed, with the positions of each case-folded name in name order.
    struct Listing {
        std::vector<VolumeEntry> entries;
        QHash<QString, std::vector<std::size_t>> byFoldedName;
    };
    const Listing& listing(const EntryPath& folder);
    std::vector<VolumeEntry> readFolder(const EntryPath& folder);

    UniqueFd m_root;
    QString m_shown;
    EntryAttributes& m_attributes;
    std::map<EntryPath, Listing> m_listings;
    bool m_foundUnlisted = false;
};

} // namespace vt::repair
