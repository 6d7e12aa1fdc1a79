#pragma once

#include <QByteArray>
#include <QString>

namespace vt {

// Writes a file the program makes (a theme file, a PNG, a screenshot, a form file) so that nothing
// that is not ours is replaced:
// - "-" writes the bytes to standard output;
// - an existing device, FIFO or socket is written to directly and stays what it was (a FIFO waits
//   for its reader, as any writer of a FIFO does; a socket cannot be opened and is reported);
// - an existing folder is refused;
// - a regular file, or a path where nothing is yet, is written atomically (QSaveFile): on any
//   failure the former file stays as it was;
// - a symbolic link is followed: what it points to is written by the rules above, and the link
//   itself stays a link.
// Failures raise RuntimeError(PathFileAccess, or PermissionDenied / PathNotFound by the reason)
// with the description "Cannot write <path>: <reason>".
void writeOutputFile(const QString& path, const QByteArray& bytes);

} // namespace vt
