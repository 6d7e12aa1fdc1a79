/*
 * Sends program output to standard output, into an existing device, FIFO or socket in place, or
 * atomically to a regular or new file, choosing by what stat reports for the path.
 */
#include "platform/files/OutputFile.h"

#include "platform/UniqueFd.h"
#include "platform/files/DataFileParts.h"
#include "platform/files/FileError.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vt {

namespace {

const QString kFailure = QStringLiteral("Cannot write");

// Loops because write may take only part of the buffer. An interrupted write is retried, and any
// other failure throws.
void writeAll(int fd, const QByteArray& bytes, const QString& path)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, at, static_cast<std::size_t>(left));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, kFailure, path);
        }
        at += put;
        left -= put;
    }
}

// A device, FIFO or socket: opened as it is, never created, truncated or replaced.
void writeToNode(const QString& path, const QByteArray& bytes)
{
    // Without O_CREAT or O_TRUNC, the node is never created or emptied. O_NOCTTY keeps a terminal
    // from becoming the controlling terminal.
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        throwFileError(errno, kFailure, path);
    writeAll(fd.get(), bytes, path);
}

} // namespace

void writeOutputFile(const QString& path, const QByteArray& bytes)
{
    if (path == QLatin1String("-")) {
        writeAll(STDOUT_FILENO, bytes, QStringLiteral("standard output"));
        return;
    }
    struct stat status { };
    // stat follows a symbolic link: what the link points to decides.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Only ENOENT means nothing is there yet. Other failures, such as a folder on the way that
        // cannot be searched, are reported.
        if (errno != ENOENT)
            throwFileError(errno, kFailure, path);
        writeFileAtomically(path, bytes);
        return;
    }
    if (S_ISDIR(status.st_mode))
        throwFileError(EISDIR, kFailure, path);
    if (S_ISREG(status.st_mode))
        writeFileAtomically(path, bytes);
    else
        writeToNode(path, bytes);
}

} // namespace vt
