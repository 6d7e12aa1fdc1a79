#pragma once

#include <optional>

namespace vt {

// The attributes a FAT volume keeps for an entry (read-only 1, hidden 2, system 4, directory 16,
// archive 32), read and written through an open descriptor of the entry itself. Reading answers
// nothing on a volume that is not FAT; writing returns 0 or the error number.
bool isFatVolume(int fd);
std::optional<int> fatAttributes(int fd);
int setFatAttributes(int fd, int attributes);

} // namespace vt
