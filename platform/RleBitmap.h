#pragma once

#include <QByteArray>
#include <QImage>

namespace vt {

// Whether BMP bytes declare run-length encoded pixels (RLE8 or RLE4). Call after validateBmp.
bool isRleBitmap(const QByteArray& bytes);

// Decodes a run-length encoded BMP (RLE8 with 8 bits per pixel, RLE4 with 4) that validateBmp has
// accepted. Pixels that the runs do not reach (skipped by a delta, or after an early end of line
// or end of bitmap) keep palette colour 0, as the zero bits of a new bitmap do; runs that go past
// the right edge or the last row are cut off there. Throws RuntimeError(InvalidPicture) for a
// top-down or otherwise malformed header.
QImage decodeRleBitmap(const QByteArray& bytes);

} // namespace vt
