/*
 * Builds 24-bit, bottom-up BMP files. bmpFrame writes the 54 header bytes and zero-fills the file
 * to its stated size. putBmpPixel stores one pixel at its padded row and column. bmpFromImage
 * sizes a frame for an image and fills every pixel through putBmpPixel.
 */
#include "platform/BmpWriter.h"

#include "platform/LittleEndian.h"

namespace vt {

namespace {

constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 dpi

} // namespace

int bmpRowBytes(int width)
{
    // Each pixel takes 3 bytes and the row is rounded up to a multiple of 4: width 5 gives (15 +
    // 3) / 4 * 4 = 16 bytes, and width 4 gives 12.
    return (3 * width + 3) / 4 * 4;
}

QByteArray bmpFrame(int width, int height, int fileBytes)
{
    QByteArray bytes;
    bytes.reserve(fileBytes);
    // The file header.
    bytes.append("BM", 2);
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(fileBytes));
    appendLittleEndian32(bytes, 0);               // reserved
    appendLittleEndian32(bytes, kBmpHeaderBytes); // where the pixels start
    // The information header.
    appendLittleEndian32(bytes, BmpHeader::kInfoSize);
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(width));
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(height)); // positive: rows bottom-up
    appendLittleEndian16(bytes, 1);                                  // planes
    appendLittleEndian16(bytes, 24);                                 // bits per pixel
    appendLittleEndian32(bytes, BmpHeader::Rgb);                     // no compression
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(bmpRowBytes(width) * height));
    appendLittleEndian32(bytes, kPixelsPerMetre);
    appendLittleEndian32(bytes, kPixelsPerMetre);
    appendLittleEndian32(bytes, 0); // colours used: none, there is no palette
    appendLittleEndian32(bytes, 0); // important colours: all
    // The resize pads with zero bytes, so any pixel not set afterwards stays black.
    bytes.resize(fileBytes, '\0');
    return bytes;
}

void putBmpPixel(QByteArray& bytes, int width, int height, int x, int y, QRgb colour)
{
    // Rows are stored bottom-up, so y = 0 lands in the last stored row, and the bytes go blue,
    // green, red. The offset is not checked, so x and y must lie inside a frame of this width and
    // height.
    char* out = bytes.data() + kBmpHeaderBytes + (height - 1 - y) * bmpRowBytes(width) + 3 * x;
    out[0] = static_cast<char>(qBlue(colour));
    out[1] = static_cast<char>(qGreen(colour));
    out[2] = static_cast<char>(qRed(colour));
}

QByteArray bmpFromImage(const QImage& image)
{
    // Converting to RGB32 makes each scan line an array of 32-bit QRgb values, which the cast
    // below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    QByteArray bytes = bmpFrame(width, height, kBmpHeaderBytes + bmpRowBytes(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x)
            putBmpPixel(bytes, width, height, x, y, line[x]);
    }
    return bytes;
}

} // namespace vt
