#include "SourceTree.h"

#include <QFile>

#include <algorithm>
#include <filesystem>

namespace vt::test {

QDir sourceTree()
{
    return QDir(QStringLiteral(VANTREL_SOURCE_DIR));
}

std::vector<QString> fuzzInputs(const QStringList& folders)
{
    // Listed by the system's own listing, not by Qt's file information: on Windows that opens every
    // .lnk as a shortcut to find where it leads, and the seeds are hostile shortcuts.
    std::vector<QString> files;
    const QDir fuzz(sourceTree().filePath(QStringLiteral("fuzz")));
    for (const QString& folder : folders) {
        const QDir dir(fuzz.filePath(folder));
        std::error_code error;
        std::vector<QString> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdU16String(), error))
            if (entry.is_regular_file(error))
                names.push_back(QString::fromStdU16String(entry.path().filename().u16string()));
        std::sort(names.begin(), names.end());
        for (const QString& name : names)
            files.push_back(dir.filePath(name));
    }
    return files;
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vt::test
