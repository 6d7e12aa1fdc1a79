#include "repair/ShortcutWriter.h"

#include <QtEndian>

#include <array>
#include <cstdint>

namespace vt::repair {

namespace {

enum LinkFlag : std::uint32_t {
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kFileAttributeArchive = 0x20;
// 00021401-0000-0000-C000-000000000046, stored with its first three fields little-endian.
constexpr std::array<unsigned char, 16> kShellLinkClassId { 0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                            0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 };

void put16(QByteArray& bytes, std::uint16_t value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void put32(QByteArray& bytes, std::uint32_t value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// A StringData entry: a count of UTF-16 code units, then the units, no terminator.
void putString(QByteArray& bytes, const QString& text)
{
    put16(bytes, static_cast<std::uint16_t>(text.size()));
    for (const QChar c : text)
        put16(bytes, c.unicode());
}

QByteArray linkInfo(const QString& localPath)
{
    QByteArray volume;
    put32(volume, 0x11);            // VolumeIDSize: the 16-byte header and an empty label
    put32(volume, kDriveFixed);
    put32(volume, 0x1234ABCD);      // DriveSerialNumber
    put32(volume, 0x10);            // VolumeLabelOffset
    volume.append('\0');
    const QByteArray basePath = localPath.toLatin1() + '\0';
    const std::uint32_t volumeOffset = kLinkInfoHeaderSize;
    const std::uint32_t basePathOffset = volumeOffset + static_cast<std::uint32_t>(volume.size());
    const std::uint32_t suffixOffset = basePathOffset + static_cast<std::uint32_t>(basePath.size());
    const std::uint32_t size = suffixOffset + 1;

    QByteArray info;
    put32(info, size);
    put32(info, kLinkInfoHeaderSize);
    put32(info, kVolumeIdAndLocalBasePath);
    put32(info, volumeOffset);
    put32(info, basePathOffset);
    put32(info, 0);                 // CommonNetworkRelativeLinkOffset: none
    put32(info, suffixOffset);
    info.append(volume);
    info.append(basePath);
    info.append('\0');              // CommonPathSuffix: empty
    return info;
}

} // namespace

QByteArray writeShortcut(const ShortcutFields& fields)
{
    std::uint32_t flags = IsUnicode;
    if (!fields.localPath.isEmpty())
        flags |= HasLinkInfo;
    if (!fields.description.isEmpty())
        flags |= HasName;
    if (!fields.relativePath.isEmpty())
        flags |= HasRelativePath;
    if (!fields.workingDirectory.isEmpty())
        flags |= HasWorkingDir;
    if (!fields.arguments.isEmpty())
        flags |= HasArguments;
    if (!fields.iconLocation.isEmpty())
        flags |= HasIconLocation;

    QByteArray bytes;
    put32(bytes, kHeaderSize);
    bytes.append(reinterpret_cast<const char*>(kShellLinkClassId.data()), kShellLinkClassId.size());
    put32(bytes, flags);
    put32(bytes, kFileAttributeArchive);
    bytes.append(QByteArray(24, '\0'));     // creation, access and write times: none
    put32(bytes, 0);                        // FileSize
    put32(bytes, static_cast<std::uint32_t>(fields.iconIndex));
    put32(bytes, static_cast<std::uint32_t>(fields.showCommand));
    put16(bytes, 0);                        // HotKey
    bytes.append(QByteArray(10, '\0'));     // Reserved1, Reserved2, Reserved3

    if (flags & HasLinkInfo)
        bytes.append(linkInfo(fields.localPath));
    if (flags & HasName)
        putString(bytes, fields.description);
    if (flags & HasRelativePath)
        putString(bytes, fields.relativePath);
    if (flags & HasWorkingDir)
        putString(bytes, fields.workingDirectory);
    if (flags & HasArguments)
        putString(bytes, fields.arguments);
    if (flags & HasIconLocation)
        putString(bytes, fields.iconLocation);
    put32(bytes, 0);                        // TerminalBlock
    return bytes;
}

} // namespace vt::repair
