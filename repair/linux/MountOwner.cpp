#include "repair/MountOwner.h"

#include "repair/VolumeRoot.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace vt::repair {

MountOwner::MountOwner(VolumeRoot& root)
{
    if (::geteuid() != 0)
        return;
    const auto owner = root.entry({});
    if (!owner || owner->status.owner == 0)
        return;
    // The group first: once the user is no longer root, the group could not be changed any more.
    m_gid = static_cast<unsigned>(::setfsgid(static_cast<gid_t>(owner->status.group)));
    m_uid = static_cast<unsigned>(::setfsuid(static_cast<uid_t>(owner->status.owner)));
    m_changed = true;
}

MountOwner::~MountOwner()
{
    if (!m_changed)
        return;
    ::setfsuid(static_cast<uid_t>(m_uid));
    ::setfsgid(static_cast<gid_t>(m_gid));
}

} // namespace vt::repair
