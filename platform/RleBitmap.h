#pragma once

#include "platform/BmpHeader.h"

#include <QByteArray>
#include <QImage>

namespace vt {

// Decodes a run-length encoded BMP (RLE8 with 8 bits per pixel, RLE4 with 4) whose headers
// BmpHeader::read has read and accepted. Pixels that the runs do not reach (skipped by a delta, or after an early end
// of line or end of bitmap) keep palette colour 0, as the zero bits of a new bitmap do; runs that go past the right
// edge or the last row are cut off there. Throws RuntimeError(InvalidPicture) for a top-down or otherwise malformed
// header.
QImage decodeRleBitmap(const QByteArray& bytes, const BmpHeader& header);

} // namespace vt
