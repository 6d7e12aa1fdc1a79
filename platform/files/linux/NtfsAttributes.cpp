/*
 * Reads and writes the NTFS attribute word through the system.ntfs_attrib_be extended attribute on
 * Linux. Elsewhere, reading answers nothing and writing reports ENOTSUP.
 */
#include "platform/files/linux/NtfsAttributes.h"

#include <cerrno>

#if defined(__linux__)
#include <sys/xattr.h>
#endif

namespace vt {

namespace {
// Unused off Linux, which the attribute allows for.
[[maybe_unused]] constexpr const char* kName = "system.ntfs_attrib_be";
} // namespace

std::optional<std::uint32_t> ntfsAttributes(int fd)
{
#if defined(__linux__)
    unsigned char bytes[4] {};
    // Any result other than exactly four bytes, an error included, answers nothing.
    if (::fgetxattr(fd, kName, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes))
        return std::nullopt;
    // For example, the bytes 00 00 00 22 give 0x22, which is hidden (2) plus archive (32).
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | bytes[3];
#else
    (void)fd;
    return std::nullopt;
#endif
}

int setNtfsAttributes(int fd, std::uint32_t attributes)
{
#if defined(__linux__)
    const unsigned char bytes[4] {static_cast<unsigned char>(attributes >> 24),
                                  static_cast<unsigned char>(attributes >> 16),
                                  static_cast<unsigned char>(attributes >> 8), static_cast<unsigned char>(attributes)};
    return ::fsetxattr(fd, kName, bytes, sizeof bytes, 0) == 0 ? 0 : errno;
#else
    (void)fd;
    (void)attributes;
    return ENOTSUP;
#endif
}

} // namespace vt
