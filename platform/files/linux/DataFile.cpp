/*
 * Reads a whole file into memory, refusing folders, devices, FIFOs, sockets and anything longer
 * than the limit.
 */
#include "platform/files/DataFile.h"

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

const QString kFailure = QStringLiteral("Cannot read");

} // namespace

QByteArray readDataFile(const QString& path, std::int64_t limit)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. Such a file is then refused
    // once fstat shows it is not regular.
    UniqueFd fd(::open(native.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        throwFileError(errno, kFailure, path);
    struct stat status { };
    if (::fstat(fd.get(), &status) != 0)
        throwFileError(errno, kFailure, path);
    if (S_ISDIR(status.st_mode))
        throwFileError(EISDIR, kFailure, path);
    if (!S_ISREG(status.st_mode))
        refuseDataFile(path, QStringLiteral("it is not a regular file (a device, a FIFO or a socket)"));
    // The size is checked before reading and again while reading, because the file can grow in
    // between. For example, with a limit of 100, a 90-byte file that has grown to 120 bytes is
    // refused once the bytes read pass 100.
    if (status.st_size > limit)
        refuseLargeDataFile(path, limit);

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        // A read of zero bytes marks the end, and the bytes gathered so far are the file.
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, kFailure, path);
        }
        if (bytes.size() + got > limit)
            refuseLargeDataFile(path, limit);
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
}

} // namespace vt
