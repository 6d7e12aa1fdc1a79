/*
 * Builds solid-colour test bitmaps on the program's BMP writer helpers. A frame of the right size
 * is made first, then every pixel is set through putPixel, which turns a 0x00BBGGRR colour into a
 * QRgb. solidBmpOfSize takes its width from solidBmpOfSizeWidth, so that one padded row fits in
 * the requested total.
 */
#include "support/BmpFixtures.h"

#include <stdexcept>

namespace vt::test {

namespace {

void putPixel(QByteArray& bytes, int width, int height, int x, int y, gdi::COLORREF colour)
{
    putBmpPixel(bytes, width, height, x, y,
                qRgb(gdi::GetRValue(colour), gdi::GetGValue(colour), gdi::GetBValue(colour)));
}

} // namespace

QByteArray solidBmp(int width, int height, gdi::COLORREF colour)
{
    QByteArray bytes = bmpFrame(width, height, kBmpHeaderBytes + bmpRowBytes(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            putPixel(bytes, width, height, x, y, colour);
    return bytes;
}

int solidBmpOfSizeWidth(int totalBytes)
{
    if (totalBytes < kBmpHeaderBytes + 4)
        throw std::invalid_argument("a bitmap needs at least 58 bytes");
    // The estimate allows three bytes a pixel, and the loop trims it while the row, padded to four
    // bytes, would overrun. For 60 bytes: 6 / 3 = 2 pixels, whose 8-byte row exceeds 6, so the
    // width is 1.
    int width = (totalBytes - kBmpHeaderBytes) / 3;
    while (bmpRowBytes(width) > totalBytes - kBmpHeaderBytes)
        --width;
    return width;
}

QByteArray solidBmpOfSize(int totalBytes, gdi::COLORREF colour)
{
    const int width = solidBmpOfSizeWidth(totalBytes);
    // A one-row frame whose stated size is totalBytes; the bytes after the row stay zero.
    QByteArray bytes = bmpFrame(width, 1, totalBytes);
    for (int x = 0; x < width; ++x)
        putPixel(bytes, width, 1, x, 0, colour);
    return bytes;
}

bool containsBm(const QByteArray& bytes, qsizetype from)
{
    return bytes.indexOf("BM", from) >= 0;
}

} // namespace vt::test
