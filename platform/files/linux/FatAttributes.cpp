/*
 * Detects FAT volumes and reads or sets their attribute byte through the Linux FAT ioctls. Off
 * Linux, detection says false, reading answers nothing and writing reports ENOTTY.
 */
#include "platform/files/linux/FatAttributes.h"

#include <cerrno>
#include <cstdint>

#if defined(__linux__)
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#endif

namespace vt {

namespace {
// These are read-only, hidden, system, directory and archive. Any other bit the ioctl returns is
// dropped.
constexpr int kFatAttributeBits = 1 | 2 | 4 | 16 | 32;
} // namespace

bool isFatVolume(int fd)
{
#if defined(__linux__)
    struct statfs info { };
    return ::fstatfs(fd, &info) == 0 && info.f_type == MSDOS_SUPER_MAGIC;
#else
    (void)fd;
    return false;
#endif
}

std::optional<int> fatAttributes(int fd)
{
#if defined(__linux__)
    std::uint32_t attributes = 0;
    // The ioctl acts on the entry the descriptor refers to, so the descriptor must be opened on
    // that entry, not on its folder.
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0)
        return static_cast<int>(attributes) & kFatAttributeBits;
#else
    (void)fd;
#endif
    return std::nullopt;
}

int setFatAttributes(int fd, int attributes)
{
#if defined(__linux__)
    // The volume keeps the directory bit itself; only read-only, hidden, system and archive change.
    std::uint32_t value = static_cast<std::uint32_t>(attributes & (1 | 2 | 4 | 32));
    // For example, attributes 1|2|16 are sent as 3, because the directory bit is masked off.
    return ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &value) == 0 ? 0 : errno;
#else
    (void)fd;
    (void)attributes;
    return ENOTTY;
#endif
}

} // namespace vt
