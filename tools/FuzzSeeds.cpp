#include "tools/FuzzSeeds.h"

#include "platform/BmpWriter.h"
#include "platform/LittleEndian.h"
#include "skin/ThemeWriter.h"
#include "tools/ThemeBitmap.h"

#include <QImage>

namespace vt::tools {

namespace {

struct BmpParts {
    int infoSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bitCount = 24;
    int compression = 0;
    QByteArray extra; // colour masks or palette, between the headers and the pixels
    QByteArray pixels;
    int coloursUsed = 0;
};

QByteArray bmp(const BmpParts& p)
{
    QByteArray info;
    if (p.infoSize == 12) {
        appendLittleEndian32(info, 12);
        appendLittleEndian16(info, static_cast<std::uint16_t>(p.width));
        appendLittleEndian16(info, static_cast<std::uint16_t>(p.height));
        appendLittleEndian16(info, 1);
        appendLittleEndian16(info, static_cast<std::uint16_t>(p.bitCount));
    } else {
        appendLittleEndian32(info, static_cast<std::uint32_t>(p.infoSize));
        appendLittleEndian32(info, static_cast<std::uint32_t>(p.width));
        appendLittleEndian32(info, static_cast<std::uint32_t>(p.height));
        appendLittleEndian16(info, 1);
        appendLittleEndian16(info, static_cast<std::uint16_t>(p.bitCount));
        appendLittleEndian32(info, static_cast<std::uint32_t>(p.compression));
        appendLittleEndian32(info, static_cast<std::uint32_t>(p.pixels.size()));
        appendLittleEndian32(info, 3780);
        appendLittleEndian32(info, 3780);
        appendLittleEndian32(info, static_cast<std::uint32_t>(p.coloursUsed));
        appendLittleEndian32(info, 0);
        info.append(p.infoSize - info.size(), '\0');
    }
    const int offset = 14 + static_cast<int>(info.size() + p.extra.size());
    QByteArray bytes("BM");
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(offset + p.pixels.size()));
    appendLittleEndian32(bytes, 0);
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(offset));
    return bytes + info + p.extra + p.pixels;
}

QByteArray palette(std::initializer_list<std::uint32_t> colours)
{
    QByteArray bytes;
    for (std::uint32_t c : colours)
        appendLittleEndian32(bytes, c); // blue, green, red, 0
    return bytes;
}

QByteArray raw(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(20 + 30 * x, 40 + 25 * y, 200 - 10 * x));
    return image;
}

QImage keyed(int width, int height)
{
    QImage image = gradient(width, height);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    return image;
}

basGeneral::ThemePicture picture(int marginY, int marginX, const QByteArray& bitmap)
{
    return {QString(), marginY, marginX, bitmap};
}

QByteArray recordBytes(std::uint32_t marginY, std::uint32_t marginX, const QByteArray& bitmap)
{
    QByteArray bytes;
    appendLittleEndian32(bytes, marginY);
    appendLittleEndian32(bytes, marginX);
    return bytes + bitmap;
}

const QByteArray kHeader("VQS1\x01\x00\x00\x00\x01\x00\x00\x00", 12);

} // namespace

std::vector<Seed> bmpSeeds()
{
    std::vector<Seed> seeds;
    seeds.push_back({QStringLiteral("rgb24.bmp"), bmpFromImage(gradient(3, 2))});
    // 8 bits, 4 x 3, rows of 4 bytes.
    seeds.push_back({QStringLiteral("pal8.bmp"),
                     bmp({40, 4, 3, 8, 0, palette({0x00FF00FF, 0x00204080, 0x00C0C0C0, 0x00000000}),
                          raw({0, 1, 2, 3, 1, 1, 2, 2, 3, 0, 0, 1}), 4})});
    // 4 bits, 5 x 2: three bytes of pixels and a padding byte per row.
    seeds.push_back(
        {QStringLiteral("pal4.bmp"),
         bmp({40, 5, 2, 4, 0, palette({0x00FF00FF, 0x00336699}), raw({0x01, 0x10, 0x10, 0, 0x11, 0x00, 0x10, 0}), 2})});
    // 1 bit, 9 x 2: two bytes of pixels and two of padding per row.
    seeds.push_back(
        {QStringLiteral("mono.bmp"),
         bmp({40, 9, 2, 1, 0, palette({0x00000000, 0x00FFFFFF}), raw({0xAA, 0x80, 0, 0, 0x55, 0x00, 0, 0})})});
    // 16 bits, 5-6-5 bit fields, 3 x 2: six bytes and two of padding per row.
    QByteArray masks565;
    appendLittleEndian32(masks565, 0xF800);
    appendLittleEndian32(masks565, 0x07E0);
    appendLittleEndian32(masks565, 0x001F);
    seeds.push_back({QStringLiteral("rgb565.bmp"),
                     bmp({40, 3, 2, 16, 3, masks565,
                          raw({0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0, 0, 0xFF, 0xFF, 0, 0, 0x10, 0x84, 0, 0})})});
    // 32 bits with bit fields, 2 x 2.
    QByteArray masks888;
    appendLittleEndian32(masks888, 0x00FF0000);
    appendLittleEndian32(masks888, 0x0000FF00);
    appendLittleEndian32(masks888, 0x000000FF);
    seeds.push_back({QStringLiteral("rgb32.bmp"),
                     bmp({40, 2, 2, 32, 3, masks888, raw({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0})})});
    // RLE8, 4 x 2: a run of four, end of line, two runs of two, end of bitmap.
    seeds.push_back({QStringLiteral("rle8.bmp"),
                     bmp({40, 4, 2, 8, 1, palette({0x00FF00FF, 0x00406080}), raw({4, 1, 0, 0, 2, 0, 2, 1, 0, 1}), 2})});
    // RLE4, 4 x 2, with an absolute run of four pixels in the second row.
    seeds.push_back(
        {QStringLiteral("rle4.bmp"),
         bmp({40, 4, 2, 4, 2, palette({0x00FF00FF, 0x00406080}), raw({4, 0x01, 0, 0, 0, 4, 0x10, 0x01, 0, 1}), 2})});
    // The old 12-byte core header, 24 bits, 2 x 2.
    seeds.push_back({QStringLiteral("core.bmp"),
                     bmp({12, 2, 2, 24, 0, {}, raw({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})})});
    // Rows top-down (negative height), 24 bits, 2 x 3.
    seeds.push_back(
        {QStringLiteral("topdown.bmp"),
         bmp({40, 2, -3, 24, 0, {}, raw({9, 9, 9, 8, 8, 8, 0, 0, 7, 7, 7, 6, 6, 6, 0, 0, 5, 5, 5, 4, 4, 4, 0, 0})})});
    // The 124-byte version 5 header, 24 bits, 2 x 1.
    seeds.push_back({QStringLiteral("v5.bmp"), bmp({124, 2, 1, 24, 0, {}, raw({1, 2, 3, 4, 5, 6, 0, 0})})});
    return seeds;
}

std::vector<Seed> themeSeeds()
{
    std::vector<Seed> seeds;
    const QByteArray a = themeBitmapBytes(keyed(8, 8));
    const QByteArray b = themeBitmapBytes(keyed(6, 4));
    seeds.push_back(
        {QStringLiteral("two_records.vqs"), basGeneral::themeFileBytes({picture(5, 7, a), picture(3, 2, b)})});
    seeds.push_back({QStringLiteral("three_margins.vqs"),
                     basGeneral::themeFileBytes({picture(4, 9, b), picture(4, 9, b), picture(6, 2, a)})});
    seeds.push_back({QStringLiteral("limits.vqs"),
                     basGeneral::themeFileBytes({picture(255, 0, a), picture(1, 255, b), picture(1, 1, a)})});

    // A "BM" in the pixel rows of the first bitmap cuts it short.
    QByteArray cut = bmpFromImage(gradient(6, 4));
    cut[54 + 20] = 'B';
    cut[54 + 21] = 'M';
    seeds.push_back({QStringLiteral("bm_in_pixels.vqs"), kHeader + recordBytes(5, 5, cut) + recordBytes(6, 6, a)});

    // A "BM" in the first bitmap's header, less than 50 bytes after its record, and none later.
    QByteArray early = bmpFromImage(gradient(5, 3));
    early[38] = 'B';
    early[39] = 'M';
    seeds.push_back({QStringLiteral("bm_early.vqs"), kHeader + recordBytes(5, 6, early) + QByteArray(40, '\x11')});

    // A paletted bitmap, then a bitmap of 24 bits.
    const QByteArray pal8 = bmpSeeds()[1].second;
    seeds.push_back({QStringLiteral("paletted.vqs"), kHeader + recordBytes(2, 2, pal8) + recordBytes(3, 3, a)});

    seeds.push_back({QStringLiteral("zeros.vqs"), QByteArray(100, '\0')});

    // A record signature that starts within the last 12 bytes of the body.
    seeds.push_back({QStringLiteral("tail_signature.vqs"),
                     kHeader + recordBytes(4, 4, a) + recordBytes(5, 5, "BM") + raw({0, 0, 0})});

    // A bitmap shorter than 34 bytes: the record after it is skipped.
    seeds.push_back({QStringLiteral("short_bitmap.vqs"),
                     kHeader + recordBytes(3, 3, QByteArray("BM") + QByteArray(20, '\x05')) + recordBytes(4, 4, a)
                         + recordBytes(5, 5, b)});
    return seeds;
}

} // namespace vt::tools
