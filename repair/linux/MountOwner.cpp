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
    if (!owner || owner->status.st_uid == 0)
        return;
    // The group first: once the user is no longer root, the group could not be changed any more.
    m_gid = static_cast<gid_t>(::setfsgid(owner->status.st_gid));
    m_uid = static_cast<uid_t>(::setfsuid(owner->status.st_uid));
    m_changed = true;
}

MountOwner::~MountOwner()
{
    if (!m_changed)
        return;
    ::setfsuid(m_uid);
    ::setfsgid(m_gid);
}

} // namespace vt::repair
