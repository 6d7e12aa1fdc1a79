#pragma once

#include "platform/files/UniqueFd.h"
#include "repair/EntryPath.h"

#include <QStringList>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

namespace vt::repair {

class EntryAttributes;

// One entry below the root, as lstat and the attributes describe it.
struct VolumeEntry {
    EntryPath path;
    struct stat status { };
    int attributes = 0; // read-only 1, hidden 2, system 4, directory 16, archive 32
    bool isFolder() const { return S_ISDIR(status.st_mode); }
    bool isFile() const { return S_ISREG(status.st_mode); }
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
    // Where the mount the root is on is mounted; empty text when it cannot be told.
    QString mountPoint() const;

    // The entry at an exact path, or nothing when some component does not exist.
    std::optional<VolumeEntry> entry(const EntryPath& path);
    // The entry a Windows path names, each component matched as Windows matches names (the exact
    // name first, otherwise without regard to case). Nothing when absent or when a component is
    // not a plain name ("..", empty); a path is never resolved outside the root.
    std::optional<VolumeEntry> find(const QStringList& components);
    // The entries of a folder, in name order.
    std::vector<VolumeEntry> list(const EntryPath& folder);
    // The names of a folder in the order the volume stores them (on FAT, the directory's order).
    std::vector<QByteArray> storedOrder(const EntryPath& folder);
    // At most `limit` bytes from the start of a file.
    QByteArray read(const EntryPath& path, qint64 limit);

    void setAttributes(const EntryPath& path, int attributes);
    // Renames within the volume; fails when `to` exists rather than replacing it.
    void move(const EntryPath& from, const EntryPath& to);
    void makeFolder(const EntryPath& path);
    void removeFolder(const EntryPath& path);
    void removeFile(const EntryPath& path);
    // Writes a file whole: a temporary file beside it, flushed, then renamed over it.
    void writeFile(const EntryPath& path, const QByteArray& bytes);

    // The access and modification times of an entry, and setting them back.
    struct Times {
        struct timespec accessed { };
        struct timespec modified { };
    };
    Times times(const EntryPath& path);
    void setTimes(const EntryPath& path, const Times& times);

private:
    UniqueFd openFolder(const EntryPath& folder, const QString& failure);
    UniqueFd openEntry(int folderFd, const QByteArray& name, const struct stat& status, const QString& failure,
                       const EntryPath& path);

    UniqueFd m_root;
    QString m_shown;
    EntryAttributes& m_attributes;
};

} // namespace vt::repair
