#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

namespace vt::test {

// A signature database as small as a test needs, written in ClamAV's own text formats: a file's
// whole-content MD5 (.hdb: "md5:size:name") and a byte pattern anywhere in a file (.ndb:
// "name:0:*:hex").
inline QByteArray hashSignature(const QByteArray& content, const char* name)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex() + ':' + QByteArray::number(content.size())
        + ':' + name + '\n';
}

inline QByteArray patternSignature(const QByteArray& pattern, const char* name)
{
    return QByteArray(name) + ":0:*:" + pattern.toHex() + '\n';
}

inline void writeDatabaseFile(const QString& folder, const QString& name, const QByteArray& lines)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(lines);
}

} // namespace vt::test
