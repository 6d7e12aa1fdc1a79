// Placeholder implementation: replaced by the full native file system (drive paths, attribute masks,
// FAT attributes, safe deletion).
#include "platform/files/FileSystem.h"

#include "platform/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

namespace vt {
namespace {
class NativeFileSystem final : public FileSystem {
public:
    QString dir(const QString& pattern, int) override
    {
        QFileInfo info(pattern);
        return info.exists() && info.isFile() ? info.fileName() : QString();
    }
    int attributes(const QString&) override { return 0; }
    void setAttributes(const QString&, int) override {}
    void remove(const QString& path) override
    {
        if (!QFile::remove(path))
            throw RuntimeError(RuntimeError::PathFileAccess, QStringLiteral("Cannot delete %1").arg(path));
    }
    std::int64_t length(const QString& path) override { return QFileInfo(path).size(); }
    QByteArray readAll(const QString& path) override
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw RuntimeError(RuntimeError::PathFileAccess, QStringLiteral("Cannot read %1").arg(path));
        return f.readAll();
    }
    QString nativePath(const QString& path) override { return path; }
};
} // namespace

std::unique_ptr<FileSystem> makeNativeFileSystem() { return std::make_unique<NativeFileSystem>(); }

} // namespace vt
