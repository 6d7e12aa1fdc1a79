#pragma once

#include "platform/BmpWriter.h"
#include "platform/gdi/Gdi.h"

#include <QByteArray>
#include <QImage>

// BMP bytes made by code for tests, through the program's own writer (platform/BmpWriter.h):
// uncompressed 24-bit bitmaps, rows bottom-up, 54 bytes of headers before the pixels.
namespace vt::test {

using vt::bmpFromImage;
using vt::bmpRowBytes;
using vt::kBmpHeaderBytes;

// A bitmap of width x height pixels, every pixel `colour` (0x00BBGGRR).
QByteArray solidBmp(int width, int height, gdi::COLORREF colour);

// A bitmap of exactly `totalBytes` bytes (at least 58): one row of `colour` pixels as wide as fits,
// followed by zero bytes up to the total, with the file-size field stating the total. The width is
// the largest w whose padded row fits in totalBytes - 54.
QByteArray solidBmpOfSize(int totalBytes, gdi::COLORREF colour);
int solidBmpOfSizeWidth(int totalBytes);

// Whether the bytes hold the pair 'B', 'M' anywhere after `from`.
bool containsBm(const QByteArray& bytes, qsizetype from = 0);

} // namespace vt::test
