#include "repair/ProgramIcon.h"

#include "platform/RuntimeError.h"
#include "repair/VolumeRoot.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vt::repair {

namespace {

constexpr quint32 kResourceIcon = 3;       // RT_ICON: one picture
constexpr quint32 kResourceGroupIcon = 14; // RT_GROUP_ICON: the pictures of one icon, by size
constexpr int kDosHeaderSize = 64;
constexpr qsizetype kPeOffsetField = 0x3C;
constexpr int kPeHeaderSize = 24;            // "PE\0\0" and the file header
constexpr int kLargestOptionalHeader = 4096; // 224 or 240 bytes in every program
constexpr int kMostSections = 96;            // the loader's own limit
constexpr int kSectionSize = 40;
constexpr int kResourceDirectory = 2;       // the resource table's place among the data directories
constexpr int kMostDirectoryEntries = 2048; // entries looked at in one resource directory
constexpr int kMostTries = 4;               // pictures of the group tried before giving up
constexpr qint64 kMostPictureBytes = 512 * 1024;
constexpr qint64 kLargestGroup = 6 + 14 * 256; // an icon group of 256 pictures
constexpr int kDibHeaderSize = 40;
constexpr int kPreferredSide = 32; // Explorer's "large icons"

// What makes a program's icon unreadable; caught where reading starts, never leaving this file.
struct Damaged {
    QString why;
};

[[noreturn]] void damaged(const char* why)
{
    throw Damaged {QString::fromLatin1(why)};
}

quint32 littleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    if (at < 0 || at > bytes.size() - size)
        damaged("a field lies beyond the bytes read");
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return littleEndian(bytes, at, 4);
}

quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint16>(littleEndian(bytes, at, 2));
}

// Reads pieces of the file within the budget, each wholly inside the file.
class BudgetReader {
public:
    explicit BudgetReader(ByteRanges& file)
        : m_file(file)
    {
    }
    QByteArray take(qint64 offset, qint64 count)
    {
        const qint64 size = m_file.size();
        if (offset < 0 || count < 0 || offset > size || count > size - offset)
            damaged("a part lies beyond the file's end");
        if (count > kIconReadBudget - m_spent || m_pieces >= kIconReadPieces)
            damaged("reading the icon would take more than it may");
        m_spent += count;
        ++m_pieces;
        QByteArray bytes = m_file.read(offset, count);
        if (bytes.size() != count)
            damaged("the file ended before a part it names");
        return bytes;
    }

private:
    ByteRanges& m_file;
    qint64 m_spent = 0;
    int m_pieces = 0;
};

struct Section {
    quint32 address = 0; // where it is loaded, relative to the image
    quint32 rawSize = 0; // how many of its bytes the file holds
    quint32 rawOffset = 0;
};

// The file offset of `length` bytes at a relative virtual address: they must lie wholly inside the
// file bytes of one section.
qint64 fileOffset(const std::vector<Section>& sections, qint64 address, qint64 length)
{
    for (const Section& section : sections)
        if (address >= section.address && address - section.address <= qint64(section.rawSize)
            && length <= qint64(section.rawSize) - (address - section.address))
            return qint64(section.rawOffset) + (address - section.address);
    damaged("an address lies in no section's bytes");
}

// The resource tree: a directory of types, each a directory of names, each a directory of
// languages, whose entries lead to the data. Offsets inside the tree are relative to its start and
// must stay inside the size its data directory gives.
class ResourceTree {
public:
    struct Entry {
        quint32 name = 0;
        quint32 offset = 0;
        bool named() const { return (name & 0x80000000u) != 0; }
        bool isDirectory() const { return (offset & 0x80000000u) != 0; }
        quint32 target() const { return offset & 0x7FFFFFFFu; }
    };

    ResourceTree(BudgetReader& reader, std::vector<Section> sections, quint32 address, quint32 size)
        : m_reader(reader)
        , m_sections(std::move(sections))
        , m_address(address)
        , m_size(size)
    {
    }

    std::vector<Entry> directory(quint32 at)
    {
        const QByteArray head = inside(at, 16);
        const int count = std::min<int>(u16(head, 12) + u16(head, 14), kMostDirectoryEntries);
        std::vector<Entry> entries;
        if (count == 0)
            return entries;
        const QByteArray bytes = inside(qint64(at) + 16, qint64(count) * 8);
        for (int i = 0; i < count; ++i)
            entries.push_back({u32(bytes, i * 8), u32(bytes, i * 8 + 4)});
        return entries;
    }

    // The data of the first language of a named resource (its entry in a type's directory).
    QByteArray firstLanguage(const Entry& resource, qint64 most)
    {
        if (!resource.isDirectory())
            damaged("a resource has no directory of languages");
        const std::vector<Entry> languages = directory(resource.target());
        if (languages.empty() || languages.front().isDirectory())
            damaged("a resource has no data");
        const QByteArray data = inside(languages.front().target(), 16);
        const quint32 address = u32(data, 0);
        const quint32 size = u32(data, 4);
        if (size == 0 || size > most)
            damaged("a resource is empty or larger than it may be");
        return m_reader.take(fileOffset(m_sections, address, size), size);
    }

private:
    QByteArray inside(qint64 at, qint64 length)
    {
        if (at > qint64(m_size) || length > qint64(m_size) - at)
            damaged("a resource table reaches beyond the resource section");
        return m_reader.take(fileOffset(m_sections, qint64(m_address) + at, length), length);
    }

    BudgetReader& m_reader;
    std::vector<Section> m_sections;
    quint32 m_address;
    quint32 m_size;
};

const ResourceTree::Entry* findId(const std::vector<ResourceTree::Entry>& entries, quint32 id)
{
    for (const ResourceTree::Entry& entry : entries)
        if (!entry.named() && entry.name == id)
            return &entry;
    return nullptr;
}

ResourceTree resourceTree(BudgetReader& reader)
{
    const QByteArray dos = reader.take(0, kDosHeaderSize);
    if (!dos.startsWith("MZ"))
        damaged("not a program");
    const qint64 peAt = u32(dos, kPeOffsetField);
    const QByteArray pe = reader.take(peAt, kPeHeaderSize);
    if (!pe.startsWith(QByteArrayView("PE\0\0", 4)))
        damaged("not a Windows program");
    const int sectionCount = u16(pe, 6);
    const int optionalSize = u16(pe, 20);
    if (sectionCount == 0 || sectionCount > kMostSections)
        damaged("its section count is out of range");
    if (optionalSize < 2 || optionalSize > kLargestOptionalHeader)
        damaged("its optional header's size is out of range");
    const QByteArray optional = reader.take(peAt + kPeHeaderSize, optionalSize);
    qsizetype countAt = 0;
    switch (u16(optional, 0)) {
    case 0x10B: // PE32
        countAt = 92;
        break;
    case 0x20B: // PE32+
        countAt = 108;
        break;
    default:
        damaged("its optional header is of no known kind");
    }
    if (u32(optional, countAt) <= kResourceDirectory)
        damaged("it has no resource table");
    const qsizetype directoryAt = countAt + 4 + kResourceDirectory * 8;
    const quint32 address = u32(optional, directoryAt);
    const quint32 size = u32(optional, directoryAt + 4);
    if (address == 0 || size == 0)
        damaged("it carries no resources");
    const QByteArray table = reader.take(peAt + kPeHeaderSize + optionalSize, qint64(sectionCount) * kSectionSize);
    std::vector<Section> sections;
    for (int i = 0; i < sectionCount; ++i) {
        const qsizetype at = qsizetype(i) * kSectionSize;
        sections.push_back({u32(table, at + 12), u32(table, at + 16), u32(table, at + 20)});
    }
    return ResourceTree(reader, std::move(sections), address, size);
}

// One picture of an icon group, as its directory describes it.
struct GroupEntry {
    int side = 0; // the larger of width and height; 0 in the group means 256
    int bitCount = 0;
    quint32 id = 0; // the RT_ICON resource that holds it
};

std::vector<GroupEntry> groupEntries(const QByteArray& group)
{
    if (u16(group, 0) != 0 || u16(group, 2) != 1)
        damaged("its icon group is not an icon directory");
    const int count = std::min<int>(u16(group, 4), static_cast<int>((group.size() - 6) / 14));
    std::vector<GroupEntry> entries;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + qsizetype(i) * 14;
        const int width = static_cast<unsigned char>(group[at]) == 0 ? 256 : static_cast<unsigned char>(group[at]);
        const int height
            = static_cast<unsigned char>(group[at + 1]) == 0 ? 256 : static_cast<unsigned char>(group[at + 1]);
        entries.push_back({std::max(width, height), u16(group, at + 6), u16(group, at + 12)});
    }
    if (entries.empty())
        damaged("its icon group is empty");
    // Nearest to the large-icon size first, the larger of two as near, then the most colours.
    std::stable_sort(entries.begin(), entries.end(), [](const GroupEntry& a, const GroupEntry& b) {
        const int nearA = std::abs(a.side - kPreferredSide);
        const int nearB = std::abs(b.side - kPreferredSide);
        if (nearA != nearB)
            return nearA < nearB;
        if (a.side != b.side)
            return a.side > b.side;
        return a.bitCount > b.bitCount;
    });
    return entries;
}

QImage decodePng(const QByteArray& bytes)
{
    // The size from the header is checked before the decoder makes room for the pixels.
    if (bytes.size() < 24 || bytes.mid(12, 4) != "IHDR")
        damaged("its PNG picture has no header");
    const auto bigEndian = [&](qsizetype at) {
        return (quint32(static_cast<unsigned char>(bytes[at])) << 24)
            | (quint32(static_cast<unsigned char>(bytes[at + 1])) << 16)
            | (quint32(static_cast<unsigned char>(bytes[at + 2])) << 8)
            | quint32(static_cast<unsigned char>(bytes[at + 3]));
    };
    const quint32 width = bigEndian(16);
    const quint32 height = bigEndian(20);
    if (width == 0 || height == 0 || width > kLargestIconSide || height > kLargestIconSide)
        damaged("its PNG picture's size is out of range");
    QImage image;
    if (!image.loadFromData(bytes, "PNG") || image.width() != int(width) || image.height() != int(height))
        damaged("its PNG picture cannot be decoded");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A DIB as icons store it: the header with twice the height, the colour table, the colour rows
// bottom up, then the one-bit AND mask (set where the icon is transparent).
QImage decodeDib(const QByteArray& bytes)
{
    const quint32 headerSize = u32(bytes, 0);
    if (headerSize < kDibHeaderSize || headerSize > quint32(bytes.size()))
        damaged("its picture has no bitmap header");
    const qint32 width = static_cast<qint32>(u32(bytes, 4));
    const qint32 doubleHeight = static_cast<qint32>(u32(bytes, 8));
    const int bitCount = u16(bytes, 14);
    const quint32 compression = u32(bytes, 16);
    const quint32 colorsUsed = u32(bytes, 32);
    if (width < 1 || width > kLargestIconSide || doubleHeight < 2 || doubleHeight > 2 * kLargestIconSide
        || doubleHeight % 2 != 0)
        damaged("its picture's size is out of range");
    if (compression != 0 || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32))
        damaged("its picture is of a kind icons do not use");
    const int height = doubleHeight / 2;
    const qint64 paletteSize = bitCount > 8               ? 0
        : colorsUsed > 0 && colorsUsed < (1u << bitCount) ? qint64(colorsUsed)
                                                          : qint64(1) << bitCount;
    const qint64 paletteAt = headerSize;
    const qint64 stride = (qint64(width) * bitCount + 31) / 32 * 4;
    const qint64 maskStride = (qint64(width) + 31) / 32 * 4;
    const qint64 pixelsAt = paletteAt + paletteSize * 4;
    const qint64 maskAt = pixelsAt + stride * height;
    if (maskAt + maskStride * height > bytes.size())
        damaged("its picture's bytes end early");
    const auto byte = [&](qint64 at) { return static_cast<unsigned char>(bytes[static_cast<qsizetype>(at)]); };
    bool alphaUsed = false;
    if (bitCount == 32)
        for (qint64 y = 0; y < height && !alphaUsed; ++y)
            for (qint64 x = 0; x < width && !alphaUsed; ++x)
                alphaUsed = byte(pixelsAt + y * stride + x * 4 + 3) != 0;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const qint64 row = pixelsAt + qint64(height - 1 - y) * stride;
        const qint64 maskRow = maskAt + qint64(height - 1 - y) * maskStride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb colour = 0;
            if (bitCount >= 24) {
                const qint64 at = row + qint64(x) * (bitCount / 8);
                colour = qRgba(byte(at + 2), byte(at + 1), byte(at), alphaUsed ? byte(at + 3) : 255);
            } else {
                const qint64 bit = qint64(x) * bitCount;
                const int shift = 8 - bitCount - static_cast<int>(bit % 8);
                const qint64 index = (byte(row + bit / 8) >> shift) & ((1 << bitCount) - 1);
                // An index beyond the colour table shows black, as Windows draws it.
                const qint64 entry = paletteAt + index * 4;
                colour = index < paletteSize ? qRgb(byte(entry + 2), byte(entry + 1), byte(entry)) : qRgb(0, 0, 0);
            }
            const bool masked = (byte(maskRow + x / 8) >> (7 - x % 8)) & 1;
            if (!alphaUsed && masked)
                colour = qRgba(0, 0, 0, 0);
            line[x] = colour;
        }
    }
    return image;
}

QImage decodePicture(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return decodePng(bytes);
    return decodeDib(bytes);
}

// Reads through the drive root, one piece at a time.
class FileRanges final : public ByteRanges {
public:
    FileRanges(VolumeRoot& root, const VolumeEntry& entry)
        : m_root(root)
        , m_entry(entry)
    {
    }
    qint64 size() const override { return m_entry.status.size; }
    QByteArray read(qint64 offset, qint64 count) override { return m_root.read(m_entry.path, offset, count); }

private:
    VolumeRoot& m_root;
    const VolumeEntry& m_entry;
};

} // namespace

QByteArray BytesInMemory::read(qint64 offset, qint64 count)
{
    if (offset < 0 || count < 0 || offset >= m_bytes.size())
        return {};
    return m_bytes.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(std::min(count, size() - offset)));
}

std::optional<QImage> programIcon(ByteRanges& file, QString* problem)
{
    QString why;
    try {
        BudgetReader reader(file);
        ResourceTree tree = resourceTree(reader);
        const std::vector<ResourceTree::Entry> types = tree.directory(0);
        const ResourceTree::Entry* groups = findId(types, kResourceGroupIcon);
        const ResourceTree::Entry* icons = findId(types, kResourceIcon);
        if (!groups || !icons || !groups->isDirectory() || !icons->isDirectory())
            damaged("it carries no icon");
        // Explorer shows the first group: named ones come first, then numbered ones in order.
        const std::vector<ResourceTree::Entry> groupList = tree.directory(groups->target());
        if (groupList.empty())
            damaged("it carries no icon");
        const std::vector<GroupEntry> pictures = groupEntries(tree.firstLanguage(groupList.front(), kLargestGroup));
        const std::vector<ResourceTree::Entry> iconList = tree.directory(icons->target());
        int tries = 0;
        for (const GroupEntry& picture : pictures) {
            const ResourceTree::Entry* icon = findId(iconList, picture.id);
            if (!icon)
                continue;
            if (++tries > kMostTries)
                break;
            try {
                return decodePicture(tree.firstLanguage(*icon, kMostPictureBytes));
            } catch (const Damaged& failure) {
                why = failure.why;
            }
        }
        if (why.isEmpty())
            why = QStringLiteral("its icon group names no picture it holds");
    } catch (const Damaged& failure) {
        why = failure.why;
    }
    if (problem)
        *problem = why;
    return std::nullopt;
}

std::optional<QImage> programIconOf(VolumeRoot& root, const VolumeEntry& entry)
{
    if (!entry.isFile())
        return std::nullopt;
    FileRanges file(root, entry);
    std::optional<QImage> icon;
    skipOnError([&] { icon = programIcon(file); });
    return icon;
}

} // namespace vt::repair
