#pragma once

#include "platform/gdi/Gdi.h"

#include <QByteArray>
#include <QImage>

// BMP bytes made by code for tests: uncompressed 24-bit bitmaps, rows bottom-up, with the standard
// 14-byte file header and 40-byte info header (54 bytes before the pixels).
namespace vt::test {

constexpr int kBmpHeaderBytes = 54;

// The bytes of one 24-bit row of `width` pixels, padded to a multiple of 4.
int bmpRowBytes(int width);

// A bitmap of width x height pixels, every pixel `colour` (0x00BBGGRR).
QByteArray solidBmp(int width, int height, gdi::COLORREF colour);

// A bitmap of exactly `totalBytes` bytes (at least 58): one row of `colour` pixels as wide as fits,
// followed by zero bytes up to the total, with the file-size field stating the total. The width is
// the largest w whose padded row fits in totalBytes - 54.
QByteArray solidBmpOfSize(int totalBytes, gdi::COLORREF colour);
int solidBmpOfSizeWidth(int totalBytes);

// A bitmap of an image's pixels (converted to 24 bits).
QByteArray bmpFromImage(const QImage& image);

// Whether the bytes hold the pair 'B', 'M' anywhere after `from`.
bool containsBm(const QByteArray& bytes, qsizetype from = 0);

} // namespace vt::test
