#pragma once

#include <cstdint>
#include <optional>

namespace vt {

// The attributes an NTFS volume keeps for an entry (read-only 1, hidden 2, system 4, directory 16,
// archive 32 and more of its own), through the extended attribute system.ntfs_attrib_be that
// ntfs-3g and the kernel's ntfs3 offer: four bytes, most significant first. Reading answers nothing
// where the attribute is not offered; writing returns 0 or the error number.
std::optional<std::uint32_t> ntfsAttributes(int fd);
int setNtfsAttributes(int fd, std::uint32_t attributes);

} // namespace vt
