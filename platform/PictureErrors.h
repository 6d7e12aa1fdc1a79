#pragma once

#include <QString>

namespace vt {

// The errors of reading and making pictures, worded alike wherever they arise.
// RuntimeError(InvalidPicture): "Invalid picture: <why>".
[[noreturn]] void throwInvalidPicture(const QString& why);
// RuntimeError(OutOfMemory): "Out of memory: no room for a bitmap of <width> x <height> pixels".
[[noreturn]] void throwNoRoomForBitmap(qint64 width, qint64 height);

} // namespace vt
