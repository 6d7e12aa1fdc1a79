#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vt {

// The largest file the program reads as data (a theme file, a picture to pack, a form file).
constexpr std::int64_t kMaxDataFileSize = std::int64_t {256} * 1024 * 1024;

// Reads a file that the program takes as data, defensively: it must be a regular file (a device, a
// FIFO, a socket or a folder is refused), it is opened without blocking (a FIFO cannot hold the
// program up), and a file larger than `limit` is refused before anything is read; a file that
// grows past the limit while it is read is refused too. Failures raise RuntimeError with the
// usual file error numbers and "Cannot read <path>: <reason>". Paths are native paths.
QByteArray readDataFile(const QString& path, std::int64_t limit = kMaxDataFileSize);

} // namespace vt
