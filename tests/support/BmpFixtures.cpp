#include "support/BmpFixtures.h"

#include <QtEndian>

#include <stdexcept>

namespace vt::test {

namespace {

void put32(QByteArray& bytes, int at, std::uint32_t value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void put16(QByteArray& bytes, int at, std::uint16_t value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Headers for a width x height 24-bit bitmap whose file is `fileBytes` long; pixels left zero.
QByteArray bmpFrame(int width, int height, int fileBytes)
{
    QByteArray bytes(fileBytes, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::uint32_t>(fileBytes));
    put32(bytes, 10, kBmpHeaderBytes);
    put32(bytes, 14, 40);
    put32(bytes, 18, static_cast<std::uint32_t>(width));
    put32(bytes, 22, static_cast<std::uint32_t>(height));
    put16(bytes, 26, 1);
    put16(bytes, 28, 24);
    put32(bytes, 34, static_cast<std::uint32_t>(bmpRowBytes(width) * height));
    return bytes;
}

void putPixel(QByteArray& bytes, int width, int height, int x, int y, gdi::COLORREF colour)
{
    const int at = kBmpHeaderBytes + (height - 1 - y) * bmpRowBytes(width) + 3 * x;
    bytes[at] = static_cast<char>(gdi::GetBValue(colour));
    bytes[at + 1] = static_cast<char>(gdi::GetGValue(colour));
    bytes[at + 2] = static_cast<char>(gdi::GetRValue(colour));
}

} // namespace

int bmpRowBytes(int width)
{
    return (3 * width + 3) / 4 * 4;
}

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
    int width = (totalBytes - kBmpHeaderBytes) / 3;
    while (bmpRowBytes(width) > totalBytes - kBmpHeaderBytes)
        --width;
    return width;
}

QByteArray solidBmpOfSize(int totalBytes, gdi::COLORREF colour)
{
    const int width = solidBmpOfSizeWidth(totalBytes);
    QByteArray bytes = bmpFrame(width, 1, totalBytes);
    for (int x = 0; x < width; ++x)
        putPixel(bytes, width, 1, x, 0, colour);
    return bytes;
}

QByteArray bmpFromImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    QByteArray bytes = bmpFrame(width, height, kBmpHeaderBytes + bmpRowBytes(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = rgb.pixel(x, y);
            putPixel(bytes, width, height, x, y, gdi::RGB(qRed(p), qGreen(p), qBlue(p)));
        }
    return bytes;
}

bool containsBm(const QByteArray& bytes, qsizetype from)
{
    return bytes.indexOf("BM", from) >= 0;
}

} // namespace vt::test
