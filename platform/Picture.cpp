#include "platform/Picture.h"

#include "platform/BmpHeader.h"
#include "platform/LoadBudget.h"
#include "platform/Numbers.h"
#include "platform/PictureErrors.h"
#include "platform/RleBitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace vt {

namespace {

constexpr std::uint32_t kDirectPixelOffset = BmpHeader::kFileHeaderSize + BmpHeader::kInfoSize;

// A bitmap of the commonest kind, the kind themes hold: a 40-byte header, one plane, 24 bits per
// pixel, no compression and the pixels right after the header. It is decoded here because the
// image reader looks its plugins up again on every read, which costs more than decoding a small
// bitmap.
bool isDirect24(const BmpHeader& header)
{
    return header.pixelOffset == kDirectPixelOffset && header.infoSize == BmpHeader::kInfoSize && header.planes == 1
        && header.bitCount == 24 && header.compression == BmpHeader::Rgb;
}

qsizetype direct24Stride(int width)
{
    return (static_cast<qsizetype>(width) * 24 + 31) / 32 * 4;
}

// The pixels of a bitmap of that kind, as the image reader gives them (0xffRRGGBB, rows bottom-up
// unless the height is negative); a null image when they cannot be allocated. The headers and the
// length of the pixel data have been checked by BmpHeader::read.
QImage decodeDirect24(const QByteArray& bytes, const BmpHeader& header)
{
    const int width = header.pixelWidth();
    const int height = header.pixelHeight();
    const bool topDown = header.topDown();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const qsizetype stride = direct24Stride(width);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + kDirectPixelOffset;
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

PicturePtr Picture::empty()
{
    return PicturePtr(new Picture());
}

PicturePtr Picture::fromBmp(const QByteArray& bytes)
{
    const BmpHeader header = BmpHeader::read(bytes);
    const QSize size(header.pixelWidth(), header.pixelHeight());
    // Charged before any pixel is allocated: a file's pictures share one budget.
    if (LoadBudget* budget = LoadBudget::current())
        budget->charge(size.width(), size.height());
    // Run-length encoded bitmaps are decoded here, so that pixels the runs do not reach have a
    // defined colour.
    if (header.isRle())
        return fromImage(decodeRleBitmap(bytes, header));
    if (isDirect24(header)) {
        QImage pixels = decodeDirect24(bytes, header);
        if (pixels.isNull())
            throwNoRoomForBitmap(size.width(), size.height());
        return fromImage(std::move(pixels));
    }
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // The reader gives the same error for bad data and for pixels it found no memory for; the
        // headers are sound by now, so ask whether the pixels can be had at all.
        if (QImage(size, QImage::Format_RGB32).isNull())
            throwNoRoomForBitmap(size.width(), size.height());
        throwInvalidPicture(reader.errorString());
    }
    return fromImage(std::move(image));
}

qsizetype Picture::decodedLength(const QByteArray& start)
{
    if (start.size() < static_cast<qsizetype>(kDirectPixelOffset))
        return 0;
    BmpHeader header;
    try {
        header = BmpHeader::readFields(start);
    } catch (const RuntimeError&) {
        return 0;
    }
    // The fields are not checked yet: the height is made positive in 64 bits.
    const std::int64_t width = header.width;
    const std::int64_t height = header.height < 0 ? -std::int64_t {header.height} : header.height;
    if (!isDirect24(header) || width < 1 || width > kMaxDimension || height < 1 || height > kMaxDimension)
        return 0;
    return kDirectPixelOffset + direct24Stride(static_cast<int>(width)) * height;
}

PicturePtr Picture::fromImage(const QImage& image)
{
    return fromImage(QImage(image)); // shares the pixels, so the bitmap copies them
}

PicturePtr Picture::fromImage(QImage&& image)
{
    PicturePtr picture(new Picture());
    if (image.isNull())
        return picture;
    const int width = image.width();
    const int height = image.height();
    if (width > kMaxDimension || height > kMaxDimension)
        throwInvalidPicture(QStringLiteral("image of %1 x %2 pixels").arg(width).arg(height));
    picture->m_handle = gdi::CreateBitmapFromImage(std::move(image));
    if (!picture->m_handle)
        throwNoRoomForBitmap(width, height);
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
        throwNoRoomForBitmap(image->width(), image->height());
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
        throwNoRoomForBitmap(pixels.width(), pixels.height());
    return bytes;
}

} // namespace vt
