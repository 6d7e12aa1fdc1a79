#include "tools/ThemeBitmap.h"

#include <QtEndian>

#include <stdexcept>

namespace vt::tools {

namespace {

constexpr int kHeaderBytes = 54;
constexpr int kPixelsPerMetre = 3780;   // 96 dpi

void put32(QByteArray& bytes, int at, std::uint32_t value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void put16(QByteArray& bytes, int at, std::uint16_t value)
{
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

QByteArray plainBitmapBytes(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    const int stride = (3 * width + 3) / 4 * 4;
    const int size = kHeaderBytes + stride * height;
    QByteArray bytes(size, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::uint32_t>(size));
    put32(bytes, 10, kHeaderBytes);
    put32(bytes, 14, 40);
    put32(bytes, 18, static_cast<std::uint32_t>(width));
    put32(bytes, 22, static_cast<std::uint32_t>(height));
    put16(bytes, 26, 1);
    put16(bytes, 28, 24);
    put32(bytes, 34, static_cast<std::uint32_t>(stride * height));
    put32(bytes, 38, kPixelsPerMetre);
    put32(bytes, 42, kPixelsPerMetre);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        char* out = bytes.data() + kHeaderBytes + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<char>(qBlue(line[x]));
            out[3 * x + 1] = static_cast<char>(qGreen(line[x]));
            out[3 * x + 2] = static_cast<char>(qRed(line[x]));
        }
    }
    return bytes;
}

QByteArray themeBitmapBytes(const QImage& image)
{
    QByteArray bytes = plainBitmapBytes(image);
    if (bytes.indexOf("BM", 1) >= 0 && bytes.indexOf("BM", 1) < kHeaderBytes)
        throw std::runtime_error("the bitmap header holds \"BM\"; choose another picture size");
    // Row padding is zero, so every 'B' found past the header is a colour byte.
    for (qsizetype at = bytes.indexOf("BM", kHeaderBytes); at >= 0; at = bytes.indexOf("BM", at + 1))
        bytes[at] = 'C';
    return bytes;
}

} // namespace vt::tools
