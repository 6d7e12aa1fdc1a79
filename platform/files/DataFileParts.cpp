/*
 * Builds the RuntimeError(PathFileAccess) refusals that data-file reads raise, and writes files
 * through QSaveFile so that a failed write leaves the former file as it was.
 */
#include "platform/files/DataFileParts.h"

#include "platform/RuntimeError.h"

#include <QSaveFile>

namespace vt {

void refuseDataFile(const QString& path, const QString& why)
{
    throw RuntimeError(RuntimeError::PathFileAccess, QStringLiteral("Cannot read %1: %2").arg(path, why));
}

void refuseLargeDataFile(const QString& path, std::int64_t limit)
{
    // The limit is shown in whole MB by integer division, so 268435456 bytes reads as 256.
    refuseDataFile(path, QStringLiteral("it is larger than %1 MB, the limit for a file read as data")
                             .arg(limit / (1024 * 1024)));
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Any failure stops the chain, and the uncommitted QSaveFile is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace vt
