#pragma once

#include "platform/files/FileReader.h"
#include "platform/files/VolumeFacts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace vt {

// File attributes as the directory query and the attribute reset name them.
enum FileAttribute : int {
    AttrNormal = 0,
    AttrReadOnly = 1,
    AttrHidden = 2,
    AttrSystem = 4,
    AttrDirectory = 16,
    AttrArchive = 32,
};

// A folder opened once. Every operation names one entry of it (a single name, no separators) and
// works relative to the open folder, so the folder cannot be exchanged between operations and an
// entry is never reached through a link in between. Names are matched without regard to case: the
// exact name wins, otherwise the first entry (in name order) that equals it ignoring case. Failures
// raise a RuntimeError whose description names the path and the reason.
class Folder {
public:
    virtual ~Folder() = default;
    // The folder's path as it was given.
    virtual QString path() const = 0;
    // The directory query within this folder: `pattern` is one name, '*' and '?' allowed; empty
    // text stands for "*". Returns the first matching name as stored, or empty text.
    virtual QString dir(const QString& pattern, int attributeMask) = 0;
    // Every entry the query would answer for `pattern`, in name order: all the names that differ
    // only in case on a volume that tells them apart, and on NTFS an entry its driver hides from
    // listings but finds by the exact name given. The default answers the first one only.
    virtual QStringList dirAll(const QString& pattern, int attributeMask);
    virtual int attributes(const QString& name) = 0;
    // How many names the entry has (hard links); 1 where the volume does not say.
    virtual int linkCount(const QString& name);
    // The volume the folder lives on; empty facts where it cannot be told.
    virtual VolumeFacts volume();
    virtual void setAttributes(const QString& name, int attributes) = 0;
    virtual void remove(const QString& name) = 0;
    virtual std::int64_t length(const QString& name) = 0;
    virtual QByteArray readAll(const QString& name) = 0;
    // The entry opened for reading in pieces, with the same checks as readAll. The default reads
    // it whole with readAll.
    virtual std::unique_ptr<FileReader> openReader(const QString& name);
};

// The file operations the system uses. Paths are native paths or drive paths such as
// "E:\autorun.inf", which are resolved through the drive table; '\' and '/' both separate the
// components. Every failure raises a RuntimeError whose description names the path and the reason.
//
// The native form (makeNativeFileSystem) on Linux and other Unix systems:
// - A name starting with "." counts as hidden. On FAT volumes the real read-only, hidden, system
//   and archive attributes are read and written with the FAT attribute ioctls on an open descriptor
//   of the entry itself, on NTFS volumes (ntfs-3g, ntfs3) through the extended attribute
//   system.ntfs_attrib_be; elsewhere read-only is a missing owner write permission, and hidden and
//   system cannot be set (setting them changes nothing). On a volume that keeps the attributes but
//   gives no way to reach them (exfat-fuse) setting them raises a RuntimeError.
// - A symbolic link is an entry of its own: the query reports it as a plain file, the attribute
//   reset leaves it (and its target) alone, and deleting it removes the link, never the target.
// - A drive path never leaves its drive: ".." stops at the root, and the folders below the root
//   are entered without following links. Native paths follow links as usual.
// - The query skips "." and "..", takes entries in name order, and answers empty text when the
//   folder does not exist; a drive letter not in use, a drive root that cannot be opened (no
//   medium, vanished, access denied) and a folder that cannot be read raise a RuntimeError.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The name of the first entry that matches the path or pattern ('*' and '?' in the last
    // component, compared without regard to case) and whose attributes the mask allows (2 hidden,
    // 4 system, 16 directory; entries with none of these always match), or empty text.
    virtual QString dir(const QString& pattern, int attributeMask) = 0;
    virtual int attributes(const QString& path) = 0;
    virtual void setAttributes(const QString& path, int attributes) = 0;
    virtual void remove(const QString& path) = 0;
    virtual std::int64_t length(const QString& path) = 0;
    virtual QByteArray readAll(const QString& path) = 0;
    // The file opened for reading in pieces, with the same checks as readAll. The default reads it
    // whole with readAll.
    virtual std::unique_ptr<FileReader> openReader(const QString& path);
    // The native path a path stands for (drive letters resolved), or empty text if none.
    virtual QString nativePath(const QString& path) = 0;
    // Opens a folder ("E:\", "E:\Themes", "/media/stick") for several operations in a row; a
    // folder that does not exist raises a RuntimeError. The default hands each operation of the
    // folder to the path operations above, joined with the folder's path.
    virtual std::unique_ptr<Folder> openFolder(const QString& path);
};

// How the native file system finds the folder a drive letter stands for now: empty text for a
// letter not in use. It is asked again for every drive path, so a table changed meanwhile is seen.
using DriveFolderLookup = std::function<QString(QChar letter)>;

std::unique_ptr<FileSystem> makeNativeFileSystem(DriveFolderLookup folderOf);

// The folder part of a path (up to and including its last separator, "." when there is none) and
// the last component.
struct PathParts {
    QString folder;
    QString name;
};
PathParts splitLastComponent(const QString& path);

} // namespace vt
