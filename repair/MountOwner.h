#pragma once

namespace vt::repair {

class VolumeRoot;

// While it lives, this thread's file system work is done as the user who owns the drive's root,
// when the program runs as root and the root belongs to someone else: what repair and undo make
// (the quarantine, its journal) then belongs to that user, whose own undo can work on it, and
// nothing is done on the drive that the user could not do. Only the file system identity changes
// (setfsuid, setfsgid), so nothing else about the process is affected and it is set back on every
// way out. Windows has no such identity to take: there it does nothing.
class MountOwner {
public:
    explicit MountOwner(VolumeRoot& root);
    ~MountOwner();
    MountOwner(const MountOwner&) = delete;
    MountOwner& operator=(const MountOwner&) = delete;

private:
    bool m_changed = false;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
};

} // namespace vt::repair
