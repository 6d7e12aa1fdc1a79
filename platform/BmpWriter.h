#pragma once

#include "platform/BmpHeader.h"

#include <QByteArray>
#include <QImage>

// BMP bytes written by our own code (sample themes, fuzz seeds, test fixtures): 24 bits per pixel,
// rows bottom-up, the 14-byte file header and the 40-byte information header (54 bytes before the
// pixels), 96 dpi.
namespace vt {

constexpr int kBmpHeaderBytes = BmpHeader::kFileHeaderSize + static_cast<int>(BmpHeader::kInfoSize);

// The bytes of one 24-bit row of `width` pixels, padded to a multiple of 4.
int bmpRowBytes(int width);

// A file of `fileBytes` bytes (at least the headers and the pixels) holding the headers of a
// width x height bitmap whose pixels are all zero (black), followed by zero bytes; the file-size
// field states `fileBytes`.
QByteArray bmpFrame(int width, int height, int fileBytes);

// Sets pixel (x, y) (y counted from the top) of a bitmap made by bmpFrame.
void putBmpPixel(QByteArray& bytes, int width, int height, int x, int y, QRgb colour);

// A bitmap of an image's pixels (converted to 24 bits).
QByteArray bmpFromImage(const QImage& image);

} // namespace vt
