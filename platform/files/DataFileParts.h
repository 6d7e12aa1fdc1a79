#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vt {

// The parts of readDataFile and writeOutputFile that both systems' sides share.

// "Cannot read <path>: <why>" as RuntimeError(PathFileAccess).
[[noreturn]] void refuseDataFile(const QString& path, const QString& why);
// The refusal of a file larger than `limit` bytes.
[[noreturn]] void refuseLargeDataFile(const QString& path, std::int64_t limit);
// Writes a regular file atomically (QSaveFile): on any failure the former file stays as it was.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace vt
