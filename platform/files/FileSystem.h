#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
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

// The file operations the system uses. Paths are native paths or drive paths such as
// "E:\autorun.inf", which are resolved through the drive table. Every failure raises a RuntimeError
// whose description names the path and the reason.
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
    // The native path a path stands for (drive letters resolved), or empty text if none.
    virtual QString nativePath(const QString& path) = 0;
};

std::unique_ptr<FileSystem> makeNativeFileSystem();

} // namespace vt
