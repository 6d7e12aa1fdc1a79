/*
 * Draws icon pictures and builds the bytes of a minimal 32-bit Windows program that carries them
 * as resources. drawIcon paints an IconArt design on a transparent square. iconResource encodes a
 * picture as PNG or as a bottom-up DIB followed by a one-bit mask. resourceSection lays out the
 * resource tree, the encoded pictures and a group directory. programWithIcon wraps that section in
 * DOS and PE headers with a one-byte code section. Every offset in the section is worked out
 * before anything is written, so directories can point at data that comes later.
 */
#include "support/ProgramFixture.h"

#include "platform/LittleEndian.h"

#include <QBuffer>
#include <QHash>

#include <cmath>

namespace vt::test {

namespace {

constexpr int kGrid = 32; // the art is laid out on a 32-pixel grid

// Fills the grid rectangle from (x0, y0) to (x1, y1), both inclusive, scaled to the picture.
void fill(QImage& image, int x0, int y0, int x1, int y1, QRgb colour)
{
    // Only the width is read, so the art assumes a square picture, as drawIcon makes.
    const int side = image.width();
    // Grid bounds scale by integer division. On a 16-pixel picture, cells 2 to 13 cover pixels
    // 2*16/32 = 1 up to but not including 14*16/32 = 7.
    for (int y = y0 * side / kGrid; y < (y1 + 1) * side / kGrid; ++y)
        for (int x = x0 * side / kGrid; x < (x1 + 1) * side / kGrid; ++x)
            image.setPixel(x, y, colour);
}

void drawFlatFolder(QImage& image, QRgb back, QRgb front)
{
    fill(image, 2, 5, 13, 7, back);  // the tab
    fill(image, 2, 8, 29, 26, back); // the back, showing above the front
    // The front is painted over the back, so the back stays visible only in grid rows 8 and 9.
    fill(image, 2, 10, 29, 26, front);
}

void draw(QImage& image, IconArt art)
{
    switch (art) {
    case IconArt::FlatFolder:
        drawFlatFolder(image, qRgb(0xE8, 0xA8, 0x38), qRgb(0xFF, 0xD8, 0x60));
        return;
    case IconArt::BlueFolder:
        drawFlatFolder(image, qRgb(0x2C, 0x6C, 0xC0), qRgb(0x50, 0x9C, 0xE8));
        return;
    case IconArt::ManilaFolder:
        fill(image, 6, 4, 25, 9, qRgb(0xFF, 0xFF, 0xFF)); // a sheet of paper inside
        fill(image, 1, 6, 10, 7, qRgb(0xE0, 0xB0, 0x50)); // the tab
        for (int row = 8; row <= 27; ++row) {
            // From light manila at the top to amber at the bottom.
            const int step = row - 8;
            // step runs from 0 to 19, so the channels fall linearly by 31, 56 and 76. Row 27 ends
            // at (0xE0, 0xB0, 0x50), the tab's colour.
            fill(image, 1, row, 30, row, qRgb(0xFF - step * 31 / 19, 0xE8 - step * 56 / 19, 0x9C - step * 76 / 19));
        }
        return;
    case IconArt::ClassicFolder:
        fill(image, 1, 4, 12, 7, qRgb(0, 0, 0));
        fill(image, 2, 5, 11, 6, qRgb(0x80, 0x80, 0x00));
        fill(image, 1, 7, 30, 26, qRgb(0, 0, 0));
        fill(image, 2, 8, 29, 25, qRgb(0xFF, 0xFF, 0x00));
        // Painted after the yellow body, so it replaces that body's last two rows.
        fill(image, 2, 24, 29, 25, qRgb(0x80, 0x80, 0x00)); // the shade along the bottom
        return;
    case IconArt::ProgramWindow:
        fill(image, 2, 4, 29, 27, qRgb(0xC0, 0xC0, 0xC0));
        fill(image, 3, 5, 28, 8, qRgb(0x00, 0x50, 0xC0));
        fill(image, 3, 9, 28, 26, qRgb(0xFF, 0xFF, 0xFF));
        return;
    case IconArt::YellowFace: {
        const int side = image.width();
        // The centre lies between the two middle pixels (7.5 on a 16-pixel side), which keeps the
        // disc symmetric. The radius is 14 grid cells, 7 pixels at that size.
        const double centre = side / 2.0 - 0.5;
        const double radius = 14.0 * side / kGrid;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (std::hypot(x - centre, y - centre) <= radius)
                    image.setPixel(x, y, qRgb(0xFF, 0xD0, 0x30));
        fill(image, 11, 11, 12, 13, qRgb(0x40, 0x20, 0x00)); // the eyes
        fill(image, 19, 11, 20, 13, qRgb(0x40, 0x20, 0x00));
        fill(image, 10, 21, 21, 22, qRgb(0x40, 0x20, 0x00)); // the mouth
        return;
    }
    }
}

// Dib32 and Png both give 32. For PNG the value only fills the group directory's bit-count field.
int bitCountOf(IconForm form)
{
    switch (form) {
    case IconForm::Dib24:
        return 24;
    case IconForm::Dib8:
        return 8;
    case IconForm::Dib4:
        return 4;
    case IconForm::Dib32:
    case IconForm::Png:
        break;
    }
    return 32;
}

// Truncates or zero-pads the name to exactly `size` bytes.
void appendName(QByteArray& bytes, const char* name, int size)
{
    QByteArray field(name);
    field.resize(size, '\0');
    bytes += field;
}

void padTo(QByteArray& bytes, qsizetype size)
{
    bytes.resize(size, '\0');
}

// Rounds up to a multiple: alignUp(13, 4) = 16, and alignUp(16, 4) stays 16.
qsizetype alignUp(qsizetype value, qsizetype alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Writes a 16-byte directory header; the two counts say how many 8-byte entries follow, named ones
// first.
void appendDirectory(QByteArray& bytes, int named, int numbered)
{
    appendLittleEndian32(bytes, 0); // characteristics
    appendLittleEndian32(bytes, 0); // time stamp
    appendLittleEndian32(bytes, 0); // version
    appendLittleEndian16(bytes, static_cast<std::uint16_t>(named));
    appendLittleEndian16(bytes, static_cast<std::uint16_t>(numbered));
}

void appendEntry(QByteArray& bytes, std::uint32_t name, std::uint32_t offset)
{
    appendLittleEndian32(bytes, name);
    appendLittleEndian32(bytes, offset);
}

constexpr std::uint32_t kSubdirectory = 0x80000000u;
constexpr std::uint16_t kEnglish = 0x409;

// The resource section: the type directory, the icons' and the group's directories, their
// language directories, the group's name, the data entries, then the pictures and the group.
QByteArray resourceSection(const std::vector<IconPicture>& pictures, bool namedGroup)
{
    // Offsets inside the section, for n pictures. The root directory takes 16 + 2*8 = 32 bytes.
    // The icon directory takes 16 + 8n, the group directory 24, n + 1 language directories 24
    // each, and the name 20. Then come n + 1 data entries of 16 bytes. For n = 2 with a named
    // group: group 64, languages 88, name 160, entries 180, data 228.
    const int n = static_cast<int>(pictures.size());
    const std::uint32_t icons = 32;
    const std::uint32_t group = icons + 16 + 8 * n;
    const std::uint32_t languages = group + 24;
    const std::uint32_t name = languages + 24 * (n + 1);
    const std::uint32_t entries = name + (namedGroup ? 20 : 0);
    const std::uint32_t data = entries + 16 * (n + 1);

    std::vector<QByteArray> blobs;
    QByteArray directory;
    // The group directory starts with reserved 0, type 1 (icons) and the picture count; its
    // 14-byte records are appended in the loop.
    appendLittleEndian16(directory, 0);
    appendLittleEndian16(directory, 1);
    appendLittleEndian16(directory, static_cast<std::uint16_t>(n));
    for (int i = 0; i < n; ++i) {
        const QImage& image = pictures[i].image;
        const int bits = bitCountOf(pictures[i].form);
        // Stored bytes take the place of an encoding, so a test can plant any bytes while the
        // directory still describes the image.
        blobs.push_back(pictures[i].stored.isEmpty() ? iconResource(image, pictures[i].form) : pictures[i].stored);
        // Sizes of 256 and up are written as 0, as the icon directory format expects. Only
        // pictures of 4 bits or fewer state a colour count.
        directory += char(image.width() >= 256 ? 0 : image.width());
        directory += char(image.height() >= 256 ? 0 : image.height());
        directory += char(bits <= 4 ? 1 << bits : 0);
        directory += '\0';
        appendLittleEndian16(directory, 1);
        appendLittleEndian16(directory, static_cast<std::uint16_t>(bits));
        appendLittleEndian32(directory, static_cast<std::uint32_t>(blobs.back().size()));
        // Icon ids start at 1 and match the numbered entries of the icon directory below.
        appendLittleEndian16(directory, static_cast<std::uint16_t>(i + 1));
    }
    // The group directory is the last blob, so its data entry is number n, reached through
    // language directory n.
    blobs.push_back(directory);

    QByteArray section;
    // The root holds two numbered types: 3 for the icons and 14 for the group.
    appendDirectory(section, 0, 2);
    appendEntry(section, 3, kSubdirectory | icons);
    appendEntry(section, 14, kSubdirectory | group);
    appendDirectory(section, 0, n);
    for (int i = 0; i < n; ++i)
        appendEntry(section, static_cast<std::uint32_t>(i + 1), kSubdirectory | (languages + 24 * i));
    appendDirectory(section, namedGroup ? 1 : 0, namedGroup ? 0 : 1);
    // A named group's entry has the high bit set in its name field and points at the MAINICON
    // string; otherwise the group has id 1.
    appendEntry(section, namedGroup ? kSubdirectory | name : 1, kSubdirectory | (languages + 24 * n));
    // Language directory i points at data entry i; i goes up to n inclusive to cover the group.
    for (int i = 0; i <= n; ++i) {
        appendDirectory(section, 0, 1);
        appendEntry(section, kEnglish, entries + 16 * i);
    }
    if (namedGroup) {
        const QString text = QStringLiteral("MAINICON");
        appendLittleEndian16(section, static_cast<std::uint16_t>(text.size()));
        for (const QChar c : text)
            appendLittleEndian16(section, c.unicode());
        // The string takes 2 + 8*2 = 18 bytes and is padded to the 20 reserved for it.
        padTo(section, entries);
    }
    // Data entries hold addresses in the loaded image, not offsets in the section. Each blob's
    // address advances by its size rounded up to 4, the same padding the next loop writes.
    std::uint32_t at = data;
    for (const QByteArray& blob : blobs) {
        appendLittleEndian32(section, kProgramResourceAddress + at);
        appendLittleEndian32(section, static_cast<std::uint32_t>(blob.size()));
        appendLittleEndian32(section, 0);
        appendLittleEndian32(section, 0);
        at += static_cast<std::uint32_t>(alignUp(blob.size(), 4));
    }
    // Blobs go in the same order and with the same padding as their entries, so each lands where
    // its entry says.
    for (const QByteArray& blob : blobs) {
        section += blob;
        padTo(section, alignUp(section.size(), 4));
    }
    return section;
}

// Writes a 40-byte section header: an 8-byte name and eight 32-bit fields.
void appendSection(QByteArray& bytes, const char* name, std::uint32_t virtualSize, std::uint32_t address,
                   std::uint32_t rawSize, std::uint32_t rawOffset, std::uint32_t characteristics)
{
    appendName(bytes, name, 8);
    appendLittleEndian32(bytes, virtualSize);
    appendLittleEndian32(bytes, address);
    appendLittleEndian32(bytes, rawSize);
    appendLittleEndian32(bytes, rawOffset);
    appendLittleEndian32(bytes, 0); // relocations
    appendLittleEndian32(bytes, 0); // line numbers
    appendLittleEndian32(bytes, 0); // their counts
    appendLittleEndian32(bytes, characteristics);
}

} // namespace

QImage drawIcon(IconArt art, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // Pixels the art leaves untouched stay transparent and end up set in the mask.
    image.fill(Qt::transparent);
    draw(image, art);
    return image;
}

QByteArray iconResource(const QImage& original, IconForm form)
{
    // The conversion lets pixel() give alpha whatever format the input has.
    const QImage image = original.convertToFormat(QImage::Format_ARGB32);
    if (form == IconForm::Png) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    const int bits = bitCountOf(form);
    const int width = image.width();
    const int height = image.height();
    // Rows are padded to four bytes. At 16 pixels, 4 bits each make 64 bits, or 8 bytes; the
    // mask's one bit a pixel gives (16 + 31) / 32 * 4 = 4 bytes.
    const int stride = (width * bits + 31) / 32 * 4;
    const int maskStride = (width + 31) / 32 * 4;
    QByteArray bytes;
    appendLittleEndian32(bytes, 40);
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(width));
    // The height is doubled because an icon DIB counts its colour rows and its mask rows together.
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(2 * height));
    appendLittleEndian16(bytes, 1);
    appendLittleEndian16(bytes, static_cast<std::uint16_t>(bits));
    appendLittleEndian32(bytes, 0); // BI_RGB
    appendLittleEndian32(bytes, static_cast<std::uint32_t>((stride + maskStride) * height));
    for (int i = 0; i < 4; ++i)
        appendLittleEndian32(bytes, 0); // resolution, colours used and important: all of them
    QHash<QRgb, int> palette;
    if (bits <= 8) {
        // The palette is filled in first-seen order from opaque pixels, up to 1 << bits colours.
        // Alpha is forced to 0xFF, so colours that differ only in alpha share an entry. A colour
        // past the limit is not added, and QHash::value gives it index 0.
        QByteArray table(4 << bits, '\0');
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb colour = image.pixel(x, y) | 0xFF000000u;
                if (qAlpha(image.pixel(x, y)) >= 128 && !palette.contains(colour) && palette.size() < (1 << bits)) {
                    const int index = static_cast<int>(palette.size());
                    palette.insert(colour, index);
                    table[index * 4] = char(qBlue(colour));
                    table[index * 4 + 1] = char(qGreen(colour));
                    table[index * 4 + 2] = char(qRed(colour));
                }
            }
        bytes += table;
    }
    // Rows are written bottom-up, as the DIB's positive height requires.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb colour = image.pixel(x, y);
            if (bits == 32 || bits == 24) {
                // Each pixel takes 3 bytes at 24 bits and 4 at 32, stored blue, green, red, then
                // alpha.
                const int at = x * bits / 8;
                row[at] = char(qBlue(colour));
                row[at + 1] = char(qGreen(colour));
                row[at + 2] = char(qRed(colour));
                if (bits == 32)
                    row[at + 3] = char(qAlpha(colour));
            } else if (qAlpha(colour) >= 128) {
                const int index = palette.value(colour | 0xFF000000u);
                const int bit = x * bits;
                // Packs from the high bits. At 4 bits, x = 0 shifts by 4 into the high nibble, and
                // x = 1 (bit 4) shifts by 0 into the low nibble.
                row[bit / 8] = char(row[bit / 8] | (index << (8 - bits - bit % 8)));
            }
        }
        bytes += row;
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(image.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bytes += row;
    }
    return bytes;
}

QByteArray programWithIcon(const std::vector<IconPicture>& pictures, bool namedGroup)
{
    const QByteArray resources = resourceSection(pictures, namedGroup);
    // The raw size is rounded to the 0x200 file alignment used for every section.
    const auto resourceRaw = static_cast<std::uint32_t>(alignUp(resources.size(), 0x200));
    QByteArray bytes("MZ");
    padTo(bytes, 0x3C);
    // The PE header offset stored at 0x3C is 0x40, so the signature follows directly after the DOS
    // header.
    appendLittleEndian32(bytes, 0x40);
    bytes += QByteArray("PE\0\0", 4);
    appendLittleEndian16(bytes, 0x014C); // i386
    appendLittleEndian16(bytes, 2);      // sections
    appendLittleEndian32(bytes, 0);
    appendLittleEndian32(bytes, 0);
    appendLittleEndian32(bytes, 0);
    appendLittleEndian16(bytes, 224);    // the optional header's size
    appendLittleEndian16(bytes, 0x0102); // an executable for 32-bit machines
    const qsizetype optional = bytes.size();
    appendLittleEndian16(bytes, 0x10B); // PE32
    appendLittleEndian16(bytes, 0);     // linker version
    // In PE32 order: the sizes of code, initialised and uninitialised data, the entry point at the
    // .text section's ret, the bases of code and data, the image base, then the section and file
    // alignments.
    for (const std::uint32_t value : {0x200u, resourceRaw, 0u, 0x1000u, 0x1000u, 0x2000u, 0x400000u, 0x1000u, 0x200u})
        appendLittleEndian32(bytes, value);
    for (const std::uint16_t value :
         {std::uint16_t(4), std::uint16_t(0), std::uint16_t(0), std::uint16_t(0), std::uint16_t(4), std::uint16_t(0)})
        appendLittleEndian16(bytes, value); // system, image and subsystem versions
    appendLittleEndian32(bytes, 0);         // reserved
    // The image size is 0x2000 plus the resources rounded up to the 0x1000 section alignment.
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(0x2000 + alignUp(resources.size(), 0x1000)));
    appendLittleEndian32(bytes, 0x200); // the headers' size
    appendLittleEndian32(bytes, 0);     // check sum
    appendLittleEndian16(bytes, 2);     // the Windows GUI subsystem
    appendLittleEndian16(bytes, 0);
    for (const std::uint32_t value : {0x100000u, 0x1000u, 0x100000u, 0x1000u, 0u, 16u})
        appendLittleEndian32(bytes, value); // stack and heap, loader flags, data directories
    // Of the 16 data directories, only index 2, the resource directory, points anywhere.
    for (int i = 0; i < 16; ++i) {
        appendLittleEndian32(bytes, i == 2 ? kProgramResourceAddress : 0);
        appendLittleEndian32(bytes, i == 2 ? static_cast<std::uint32_t>(resources.size()) : 0);
    }
    // Checks that the optional header is exactly the 224 bytes the file header declares.
    Q_ASSERT(bytes.size() - optional == 224);
    appendSection(bytes, ".text", 1, 0x1000, 0x200, 0x200, 0x60000020);
    appendSection(bytes, ".rsrc", static_cast<std::uint32_t>(resources.size()), kProgramResourceAddress, resourceRaw,
                  kProgramResourceOffset, 0x40000040);
    // The headers fill 0x200 bytes, where .text's raw data begins; its one byte is the ret.
    padTo(bytes, 0x200);
    bytes += char(0xC3); // ret
    // The gap up to the resource section stays zero, and the tail is padded to the section's
    // rounded raw size.
    padTo(bytes, kProgramResourceOffset);
    bytes += resources;
    padTo(bytes, kProgramResourceOffset + resourceRaw);
    return bytes;
}

QByteArray programWithIcon(IconArt art, IconForm form)
{
    // One 16-pixel and one 32-pixel picture of the same art, both encoded in the same form.
    return programWithIcon({{drawIcon(art, 16), form}, {drawIcon(art, 32), form}});
}

} // namespace vt::test
