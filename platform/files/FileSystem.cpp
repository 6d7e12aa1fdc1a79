/*
 * Supplies the defaults of Folder and FileSystem. A folder opened by path forwards each operation
 * to the file system with its path joined to the name, and readers fall back to reading whole
 * files into memory. Also splits a path into its folder and last component.
 */
#include "platform/files/FileSystem.h"

namespace vt {

namespace {
// A folder reached by path: each operation joins the folder and the name and asks the file system.
class PathFolder final : public Folder {
public:
    PathFolder(FileSystem& files, QString path)
        : m_files(files)
        , m_path(std::move(path))
    {
    }
    QString path() const override { return m_path; }
    QString dir(const QString& pattern, int mask) override
    {
        // An empty pattern becomes "*", so it matches every entry rather than joining to the bare
        // folder path.
        return m_files.dir(join(pattern.isEmpty() ? QStringLiteral("*") : pattern), mask);
    }
    int attributes(const QString& name) override { return m_files.attributes(join(name)); }
    void setAttributes(const QString& name, int attributes) override { m_files.setAttributes(join(name), attributes); }
    void remove(const QString& name) override { m_files.remove(join(name)); }
    std::int64_t length(const QString& name) override { return m_files.length(join(name)); }
    QByteArray readAll(const QString& name) override { return m_files.readAll(join(name)); }
    std::unique_ptr<FileReader> openReader(const QString& name) override { return m_files.openReader(join(name)); }

private:
    QString join(const QString& name) const
    {
        if (m_path.endsWith(QLatin1Char('\\')) || m_path.endsWith(QLatin1Char('/')))
            return m_path + name;
        // '\' is used for every form of path, since FileSystem takes both '\' and '/' as
        // separators.
        return m_path + QLatin1Char('\\') + name;
    }
    FileSystem& m_files;
    QString m_path;
};
} // namespace

QStringList Folder::dirAll(const QString& pattern, int attributeMask)
{
    const QString first = dir(pattern, attributeMask);
    // The default gives at most one name: the first match, or none when the query answers empty
    // text.
    return first.isEmpty() ? QStringList() : QStringList {first};
}

int Folder::linkCount(const QString&)
{
    return 1;
}

VolumeFacts Folder::volume()
{
    return {};
}

std::unique_ptr<FileReader> Folder::openReader(const QString& name)
{
    return readerOver(readAll(name));
}

std::unique_ptr<FileReader> FileSystem::openReader(const QString& path)
{
    return readerOver(readAll(path));
}

std::unique_ptr<Folder> FileSystem::openFolder(const QString& path)
{
    return std::make_unique<PathFolder>(*this, path);
}

PathParts splitLastComponent(const QString& path)
{
    // The cut is the later of the last '\' and the last '/'; it is -1 when neither occurs.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (cut < 0) {
        // "E:name" keeps its drive as the folder; a bare name lives in the current folder.
        if (path.size() >= 2 && path[1] == QLatin1Char(':'))
            return {path.left(2), path.mid(2)};
        return {QStringLiteral("."), path};
    }
    // The folder keeps its separator: "E:\Themes\a.ini" gives "E:\Themes\" and "a.ini", and "E:\"
    // gives "E:\" and an empty name.
    return {path.left(cut + 1), path.mid(cut + 1)};
}

} // namespace vt
