#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vt::repair {

// A path below a drive root: its components as the volume stores them, bytes and all, so that a
// name in any encoding is found again exactly (on Windows, where names are UTF-16, their UTF-8).
// The empty path is the root itself.
using EntryPath = QList<QByteArray>;

// The folder a path lies in (the root for an item of the root).
inline EntryPath parentOf(const EntryPath& path)
{
    return path.mid(0, path.size() - 1);
}

// A stored name as text: UTF-8 when the bytes are valid UTF-8, otherwise byte for byte as Latin-1
// (a FAT volume mounted with a single-byte character set stores such names).
QString decodeName(const QByteArray& name);

// The path as people read it on Windows: components joined by '\' (the root is "\").
QString shownPath(const EntryPath& path);

// The last component shown on its own ("\" for the root).
QString shownName(const QByteArray& name);

// A path as the journal stores it: an array of components, each a string when its bytes are UTF-8
// without NUL, otherwise an object {"hex": "..."} holding the bytes, so that no name is lost.
QJsonValue pathToJson(const EntryPath& path);
// The path back from the journal; nothing on a malformed value (a component that is empty, ".",
// ".." or holds a separator or NUL is malformed, so a damaged journal cannot lead outside the root).
std::optional<EntryPath> pathFromJson(const QJsonValue& value);

// Whether a name is one safe component: not empty, not "." or "..", no '/' and no NUL.
bool isSafeComponent(const QByteArray& name);

} // namespace vt::repair
