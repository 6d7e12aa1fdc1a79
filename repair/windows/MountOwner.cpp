/*
 * On Windows a mount owner keeps nothing and ignores the root.
 */
#include "repair/MountOwner.h"

namespace vt::repair {

MountOwner::MountOwner(VolumeRoot&) { }

MountOwner::~MountOwner() = default;

} // namespace vt::repair
