#include "platform/Picture.h"

#include "platform/LoadBudget.h"
#include "platform/Numbers.h"
#include "platform/RleBitmap.h"
#include "platform/RuntimeError.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <cstring>

namespace vt {

namespace {

[[noreturn]] void invalid(const QString& why)
{
    throw RuntimeError(RuntimeError::InvalidPicture, QStringLiteral("Invalid picture: %1").arg(why));
}

std::uint32_t u32(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;   // little-endian host: the BMP fields are little-endian
}
std::uint16_t u16(const QByteArray& b, int at)
{
    std::uint16_t v = 0;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

[[noreturn]] void outOfMemory(int width, int height)
{
    throw RuntimeError(RuntimeError::OutOfMemory,
                       QStringLiteral("Out of memory: no room for a bitmap of %1 x %2 pixels").arg(width).arg(height));
}

// A bitmap of the commonest kind, the kind themes hold: a 40-byte header, one plane, 24 bits per
// pixel, no compression and the pixels right after the header. It is decoded here because the
// image reader looks its plugins up again on every read, which costs more than decoding a small
// bitmap; the pixels are those the reader gives (0xffRRGGBB, rows bottom-up unless the height is
// negative). A null image for any other kind, or when the pixels cannot be allocated. The headers
// and the length of the pixel data have been checked by validateBmp.
QImage decodePlain24(const QByteArray& bytes, QSize size)
{
    constexpr std::uint32_t kPixelOffset = 54;
    if (u32(bytes, 10) != kPixelOffset || u32(bytes, 14) != 40 || u16(bytes, 26) != 1 || u16(bytes, 28) != 24
        || u32(bytes, 30) != 0)
        return {};
    const int width = size.width();
    const int height = size.height();
    const bool topDown = static_cast<std::int32_t>(u32(bytes, 22)) < 0;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const qsizetype stride = (static_cast<qsizetype>(width) * 24 + 31) / 32 * 4;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + kPixelOffset;
    for (int row = 0; row < height; ++row) {
        const unsigned char* in = data + row * stride;
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(topDown ? row : height - 1 - row));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[1]) << 8
                     | in[0];
    }
    return image;
}

} // namespace

QSize validateBmp(const QByteArray& bytes)
{
    constexpr int fileHeader = 14;
    if (bytes.size() < fileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        invalid(QStringLiteral("not a bitmap file"));
    const std::uint32_t pixelOffset = u32(bytes, 10);
    const std::uint32_t infoSize = u32(bytes, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    if (infoSize == 12) {   // OS/2 core header
        width = u16(bytes, 18);
        height = u16(bytes, 20);
        bitCount = u16(bytes, 24);
    } else if (infoSize >= 40 && infoSize <= 124) {
        if (bytes.size() < fileHeader + 40)
            invalid(QStringLiteral("bitmap header cut short"));
        width = static_cast<std::int32_t>(u32(bytes, 18));
        height = static_cast<std::int32_t>(u32(bytes, 22));
        bitCount = u16(bytes, 28);
        compression = u32(bytes, 30);
        imageSize = u32(bytes, 34);
    } else {
        invalid(QStringLiteral("unknown bitmap header size %1").arg(infoSize));
    }
    if (height < 0)
        height = -height;   // top-down rows
    if (width <= 0 || height <= 0)
        invalid(QStringLiteral("bitmap of %1 x %2 pixels").arg(width).arg(height));
    if (width > Picture::kMaxDimension || height > Picture::kMaxDimension)
        invalid(QStringLiteral("bitmap of %1 x %2 pixels is larger than %3 x %3")
                    .arg(width).arg(height).arg(Picture::kMaxDimension));
    if (fileHeader + infoSize > static_cast<std::uint64_t>(bytes.size()))
        invalid(QStringLiteral("bitmap header cut short"));

    std::uint64_t needed = 0;
    if (compression == 0 || compression == 3 || compression == 6) {   // RGB, BITFIELDS, ALPHABITFIELDS
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
            invalid(QStringLiteral("%1 bits per pixel").arg(bitCount));
        const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
        needed = stride * static_cast<std::uint64_t>(height);
    } else if (compression == 1 || compression == 2) {
        // RLE8, RLE4: a compressed bitmap must declare its size, and all of it must be there.
        if (imageSize == 0)
            invalid(QStringLiteral("compressed bitmap without its data size"));
        needed = imageSize;
    } else {
        invalid(QStringLiteral("unsupported compression %1").arg(compression));
    }
    if (pixelOffset > static_cast<std::uint64_t>(bytes.size())
        || needed > static_cast<std::uint64_t>(bytes.size()) - pixelOffset)
        invalid(QStringLiteral("pixel data cut short (%1 bytes declared, %2 present)")
                    .arg(needed)
                    .arg(pixelOffset > static_cast<std::uint64_t>(bytes.size())
                             ? 0 : static_cast<std::uint64_t>(bytes.size()) - pixelOffset));
    return {static_cast<int>(width), static_cast<int>(height)};
}

PicturePtr Picture::empty()
{
    return PicturePtr(new Picture());
}

PicturePtr Picture::fromBmp(const QByteArray& bytes)
{
    const QSize size = validateBmp(bytes);
    // Charged before any pixel is allocated: a file's pictures share one budget.
    if (LoadBudget* budget = LoadBudget::current())
        budget->charge(size.width(), size.height());
    // Run-length encoded bitmaps are decoded here, so that pixels the runs do not reach have a
    // defined colour.
    if (isRleBitmap(bytes))
        return fromImage(decodeRleBitmap(bytes));
    if (QImage plain = decodePlain24(bytes, size); !plain.isNull())
        return fromImage(std::move(plain));
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // The reader gives the same error for bad data and for pixels it found no memory for; the
        // headers are sound by now, so ask whether the pixels can be had at all.
        if (QImage(size, QImage::Format_RGB32).isNull())
            outOfMemory(size.width(), size.height());
        invalid(reader.errorString());
    }
    return fromImage(std::move(image));
}

PicturePtr Picture::fromImage(const QImage& image)
{
    return fromImage(QImage(image));   // shares the pixels, so the bitmap copies them
}

PicturePtr Picture::fromImage(QImage&& image)
{
    PicturePtr picture(new Picture());
    if (image.isNull())
        return picture;
    const int width = image.width();
    const int height = image.height();
    if (width > kMaxDimension || height > kMaxDimension)
        invalid(QStringLiteral("image of %1 x %2 pixels").arg(width).arg(height));
    picture->m_handle = gdi::CreateBitmapFromImage(std::move(image));
    if (!picture->m_handle)
        outOfMemory(width, height);
    picture->m_widthHiMetric = num::pixelsToHiMetric(width);
    picture->m_heightHiMetric = num::pixelsToHiMetric(height);
    return picture;
}

PicturePtr Picture::fromBitmap(gdi::HBITMAP bitmap)
{
    const QImage* image = gdi::bitmapImage(bitmap);
    if (!image || image->isNull())
        return empty();
    // fromImage makes its own copy of the pixels for the new bitmap.
    return fromImage(*image);
}

PicturePtr Picture::fromDc(gdi::HDC dc)
{
    return fromBitmap(gdi::selectedBitmap(dc));
}

Picture::~Picture()
{
    if (m_handle)
        gdi::DeleteObject(m_handle);
}

int Picture::pixelWidth() const
{
    const QImage* image = gdi::bitmapImage(m_handle);
    return image ? image->width() : 0;
}

int Picture::pixelHeight() const
{
    const QImage* image = gdi::bitmapImage(m_handle);
    return image ? image->height() : 0;
}

QImage Picture::image() const
{
    const QImage* image = gdi::bitmapImage(m_handle);
    if (!image)
        return {};
    QImage copy = image->copy();
    if (copy.isNull() && !image->isNull())
        outOfMemory(image->width(), image->height());
    return copy;
}

QByteArray Picture::toBmp() const
{
    const QImage pixels = image();
    if (pixels.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes 24-bit BMP for RGB888 images. A picture that cannot be written is an error, never
    // an empty picture in its place.
    const QImage rgb = pixels.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull() || !rgb.save(&buffer, "BMP"))
        outOfMemory(pixels.width(), pixels.height());
    return bytes;
}

} // namespace vt
