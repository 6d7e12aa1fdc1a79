#include "SourceTree.h"

#include <QFile>

namespace vt::test {

QDir sourceTree()
{
    return QDir(QStringLiteral(VANTREL_SOURCE_DIR));
}

std::vector<QString> fuzzInputs(const QStringList& folders)
{
    std::vector<QString> files;
    const QDir fuzz(sourceTree().filePath(QStringLiteral("fuzz")));
    for (const QString& folder : folders) {
        const QDir dir(fuzz.filePath(folder));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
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
