#include "tools/ThemeBitmap.h"

#include "platform/BmpWriter.h"

#include <stdexcept>

namespace vt::tools {

QByteArray themeBitmapBytes(const QImage& image)
{
    QByteArray bytes = bmpFromImage(image);
    if (bytes.indexOf("BM", 1) >= 0 && bytes.indexOf("BM", 1) < kBmpHeaderBytes)
        throw std::runtime_error("the bitmap header holds \"BM\"; choose another picture size");
    // Row padding is zero, so every 'B' found past the header is a colour byte.
    for (qsizetype at = bytes.indexOf("BM", kBmpHeaderBytes); at >= 0; at = bytes.indexOf("BM", at + 1))
        bytes[at] = 'C';
    return bytes;
}

} // namespace vt::tools
