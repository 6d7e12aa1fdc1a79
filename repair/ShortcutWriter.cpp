/*
 * Builds a Windows shortcut's bytes in memory from the given fields, writing nothing to disk.
 * writeShortcut first turns each non-empty field into a link flag, then writes the fixed header,
 * the link information and the string entries. Those flags decide which parts follow the header,
 * and a reader walks the parts by them, so every flag set must have its part appended in the same
 * order. linkInfo and putString only append to the buffer they are given.
 */
#include "repair/ShortcutWriter.h"

#include "platform/LittleEndian.h"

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
constexpr std::array<unsigned char, 16> kShellLinkClassId {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                           0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// A StringData entry: a count of UTF-16 code units, then the units, no terminator.
void putString(QByteArray& bytes, const QString& text)
{
    appendLittleEndian16(bytes, static_cast<std::uint16_t>(text.size()));
    // Each QChar is one UTF-16 unit, so a character beyond the Basic Multilingual Plane is counted
    // and written as its two surrogate units.
    for (const QChar c : text)
        appendLittleEndian16(bytes, c.unicode());
}

QByteArray linkInfo(const QString& localPath)
{
    QByteArray volume;
    appendLittleEndian32(volume, 0x11); // VolumeIDSize: the 16-byte header and an empty label
    appendLittleEndian32(volume, kDriveFixed);
    appendLittleEndian32(volume, 0x1234ABCD); // DriveSerialNumber
    appendLittleEndian32(volume, 0x10);       // VolumeLabelOffset
    volume.append('\0');
    const QByteArray basePath = localPath.toLatin1() + '\0';
    const std::uint32_t volumeOffset = kLinkInfoHeaderSize;
    // Worked example for "C:\a": the volume block is 17 bytes, so the base path starts at 0x1C +
    // 17 = 45. "C:\a" plus its terminator is 5 bytes, so the suffix starts at 50 and the whole
    // block is 51 bytes.
    const std::uint32_t basePathOffset = volumeOffset + static_cast<std::uint32_t>(volume.size());
    const std::uint32_t suffixOffset = basePathOffset + static_cast<std::uint32_t>(basePath.size());
    const std::uint32_t size = suffixOffset + 1;

    QByteArray info;
    appendLittleEndian32(info, size);
    appendLittleEndian32(info, kLinkInfoHeaderSize);
    appendLittleEndian32(info, kVolumeIdAndLocalBasePath);
    appendLittleEndian32(info, volumeOffset);
    appendLittleEndian32(info, basePathOffset);
    appendLittleEndian32(info, 0); // CommonNetworkRelativeLinkOffset: none
    appendLittleEndian32(info, suffixOffset);
    info.append(volume);
    info.append(basePath);
    info.append('\0'); // CommonPathSuffix: empty
    return info;
}

} // namespace

QByteArray writeShortcut(const ShortcutFields& fields)
{
    // IsUnicode is always set because putString writes UTF-16; without it, a reader would take the
    // strings as one byte per character.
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
    appendLittleEndian32(bytes, kHeaderSize);
    // 4 + 16 + 4 + 4 + 24 + 4 + 4 + 4 + 2 + 10 bytes make the 76 that kHeaderSize declares, so the
    // link information starts exactly where the header says it does.
    bytes.append(reinterpret_cast<const char*>(kShellLinkClassId.data()), kShellLinkClassId.size());
    appendLittleEndian32(bytes, flags);
    appendLittleEndian32(bytes, kFileAttributeArchive);
    bytes.append(QByteArray(24, '\0')); // creation, access and write times: none
    appendLittleEndian32(bytes, 0);     // FileSize
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(fields.iconIndex));
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(fields.showCommand));
    appendLittleEndian16(bytes, 0);     // HotKey
    bytes.append(QByteArray(10, '\0')); // Reserved1, Reserved2, Reserved3

    // The parts follow in the order the layout fixes: link information, then name, relative path,
    // working directory, arguments and icon location.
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
    appendLittleEndian32(bytes, 0); // TerminalBlock
    return bytes;
}

} // namespace vt::repair
