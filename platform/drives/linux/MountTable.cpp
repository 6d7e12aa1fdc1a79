/*
 * Reads mountinfo lines into MountEntry records, decides which mounts count as drives and gives
 * them letters. parseMountInfo produces the records. lettersForMounts filters them with isDrive,
 * keeps the letters of the previous list, honours /mnt/<letter> mount points and fills the
 * remaining letters from D upward, while typeOf picks each drive's type code. The checks that
 * touch the filesystem come in through MountProbes, and systemMountProbes supplies ones that query
 * the system. mountOfDescriptor finds the mount of an open file.
 */
#include "platform/drives/linux/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <array>
#include <map>

#if defined(__linux__)
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace vt {

namespace {

QString decodeMountPath(const QByteArray& field)
{
    // mountinfo writes blanks, tabs, newlines and backslashes in paths as \ooo octal escapes.
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash: "/media/my\040disk" gives
        // "/media/my disk", while "\777" (511) or a short tail is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value < 256) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

bool isUnder(const QString& path, QLatin1StringView folder)
{
    // The separator test keeps "/media2" from counting as under "/media".
    return path == folder
        || (path.startsWith(folder) && path.size() > folder.size() && path[folder.size()] == QLatin1Char('/'));
}

bool isSystemFolder(const QString& mountPoint)
{
    static constexpr std::array<QLatin1StringView, 9> systemFolders {
        QLatin1StringView("/proc"), QLatin1StringView("/sys"),  QLatin1StringView("/dev"),
        QLatin1StringView("/run"),  QLatin1StringView("/boot"), QLatin1StringView("/efi"),
        QLatin1StringView("/etc"),  QLatin1StringView("/snap"), QLatin1StringView("/var/lib"),
    };
    // /run/media is tested first because /run is in the system list and would otherwise hide it.
    if (isUnder(mountPoint, QLatin1StringView("/run/media")))
        return false;
    return std::any_of(systemFolders.begin(), systemFolders.end(),
                       [&](QLatin1StringView folder) { return isUnder(mountPoint, folder); });
}

bool isUserVolumeFolder(const QString& mountPoint)
{
    return isUnder(mountPoint, QLatin1StringView("/media")) || isUnder(mountPoint, QLatin1StringView("/run/media"))
        || isUnder(mountPoint, QLatin1StringView("/mnt"));
}

bool isOneOf(const QString& fsType, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return fsType == QLatin1String(name); });
}

bool isPseudo(const QString& fsType)
{
    return isOneOf(fsType,
                   {"proc",      "sysfs",    "cgroup",      "cgroup2",         "devpts",      "devtmpfs",  "mqueue",
                    "debugfs",   "tracefs",  "securityfs",  "pstore",          "bpf",         "configfs",  "fusectl",
                    "hugetlbfs", "autofs",   "binfmt_misc", "efivarfs",        "rpc_pipefs",  "nsfs",      "selinuxfs",
                    "overlay",   "squashfs", "nfsd",        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs"});
}

bool isNetwork(const QString& fsType)
{
    return isOneOf(fsType,
                   {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "fuse.glusterfs",
                    "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "fuse.rclone", "9p.net", "lustre", "beegfs",
                    "gpfs"});
}

bool isRam(const QString& fsType)
{
    return isOneOf(fsType, {"tmpfs", "ramfs"});
}

int typeOf(const MountEntry& mount, const MountProbes& probes)
{
    if (isNetwork(mount.fsType))
        return DriveRemote;
    if (isOneOf(mount.fsType, {"iso9660", "udf"}))
        return DriveCdRom;
    if (isRam(mount.fsType))
        return DriveRamDisk;
    // Network, optical and RAM types are decided first, so a tmpfs is never removable. The
    // removable probe is asked only for /dev/ sources, and without a probe the type is fixed.
    if (probes.isRemovable && mount.source.startsWith(QLatin1String("/dev/")) && probes.isRemovable(mount.source))
        return DriveRemovable;
    return DriveFixed;
}

bool isDrive(const MountEntry& mount, const MountProbes& probes)
{
    // The root mount counts as a drive whatever its filesystem type.
    if (mount.mountPoint == QLatin1String("/"))
        return true;
    // A root other than "/" marks a bind mount of a subfolder, which is left out.
    if (isPseudo(mount.fsType) || isSystemFolder(mount.mountPoint) || mount.root != QLatin1String("/"))
        return false;
    // A RAM filesystem counts only under /media, /run/media or /mnt.
    if (isRam(mount.fsType) && !isUserVolumeFolder(mount.mountPoint))
        return false;
    // Without an isFolder probe, every mount that reaches this test counts.
    return !probes.isFolder || probes.isFolder(mount.mountPoint);
}

// The letter a /mnt/<letter> mount point asks for, or a null character.
QChar ownLetter(const QString& mountPoint)
{
    // Only a mount point of exactly "/mnt/" plus one character asks for a letter, for example
    // "/mnt/e" asks for E.
    if (mountPoint.size() != 6 || !mountPoint.startsWith(QLatin1String("/mnt/")))
        return {};
    const QChar letter = mountPoint[5].toUpper();
    return letter >= QLatin1Char('A') && letter <= QLatin1Char('Z') ? letter : QChar();
}

} // namespace

std::vector<MountEntry> parseMountInfo(const QByteArray& text)
{
    std::vector<MountEntry> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The "-" ends the optional fields. Before it, field 0 is the mount id, 2 the device, 3
        // the root, 4 the mount point and 5 the mount options; after it come the type, the source
        // and the optional super options. These last are appended after a comma.
        const qsizetype dash = fields.indexOf(QByteArray("-"));
        if (fields.size() < 6 || dash < 6 || dash + 2 >= fields.size())
            continue;
        QString options = QString::fromUtf8(fields[5]);
        if (dash + 3 < fields.size())
            options += QLatin1Char(',') + QString::fromUtf8(fields[dash + 3]);
        mounts.push_back({fields[0].toInt(), decodeMountPath(fields[3]), decodeMountPath(fields[4]),
                          QString::fromUtf8(fields[dash + 1]), decodeMountPath(fields[dash + 2]),
                          QString::fromUtf8(fields[2]), options});
    }
    return mounts;
}

std::vector<DriveEntry> lettersForMounts(const std::vector<MountEntry>& mounts, const MountProbes& probes,
                                         const std::vector<DriveEntry>& shown)
{
    // The last mount of a mount point is the one that shows.
    std::map<QString, const MountEntry*> visible;
    for (const MountEntry& mount : mounts)
        visible[mount.mountPoint] = &mount;

    std::array<const MountEntry*, 26> byLetter {};
    // Letters a list may still show for a volume that is gone: not handed out in this call.
    std::array<bool, 26> held {};
    const auto indexOf = [](QChar letter) { return static_cast<std::size_t>(letter.unicode() - u'A'); };
    const auto isLetter = [](QChar letter) { return letter >= QLatin1Char('A') && letter <= QLatin1Char('Z'); };
    std::vector<const MountEntry*> drives; // the map keeps them in mount-point order
    for (const auto& [mountPoint, mount] : visible) {
        if (!isDrive(*mount, probes))
            continue;
        if (mountPoint == QLatin1String("/"))
            byLetter[2] = mount;
        else
            drives.push_back(mount);
    }
    // The letters shown keep their volumes, the earlier of two claims on a letter or a volume first.
    std::vector<const MountEntry*> fresh = drives;
    for (const DriveEntry& entry : shown) {
        // A shown letter that is already filled, such as C held by the root, is skipped.
        if (!isLetter(entry.letter) || byLetter[indexOf(entry.letter)])
            continue;
        const auto same = std::find_if(fresh.begin(), fresh.end(), [&](const MountEntry* mount) {
            // A mount matches when the shown folder equals its mount point and the devices agree
            // where both are known. Erasing the match below lets each volume be claimed once.
            return entry.sameVolume({{}, mount->mountPoint, DriveFixed, mount->device});
        });
        if (same == fresh.end())
            continue;
        byLetter[indexOf(entry.letter)] = *same;
        fresh.erase(same);
    }
    // A shown letter left without a volume is held. If E showed an unplugged stick, a newly
    // mounted volume gets another letter instead of E.
    for (const DriveEntry& entry : shown)
        if (isLetter(entry.letter) && !byLetter[indexOf(entry.letter)])
            held[indexOf(entry.letter)] = true;

    std::vector<const MountEntry*> others;
    for (const MountEntry* mount : fresh) {
        const QChar own = ownLetter(mount->mountPoint);
        // /mnt/c never takes C. A letter already taken or held sends the mount to the general
        // pool.
        if (!own.isNull() && own != QLatin1Char('C') && !byLetter[indexOf(own)] && !held[indexOf(own)])
            byLetter[indexOf(own)] = mount;
        else
            others.push_back(mount);
    }
    // The pool starts at D (index 3), and next is never reset because every slot before it is
    // filled. With D held and E taken, the first pooled mount gets F; mounts left after Z get no
    // letter.
    std::size_t next = 3;
    for (const MountEntry* mount : others) {
        while (next < byLetter.size() && (byLetter[next] || held[next]))
            ++next;
        if (next == byLetter.size())
            break;
        byLetter[next] = mount;
    }

    std::vector<DriveEntry> entries;
    // The entries come out in letter order.
    for (std::size_t i = 0; i < byLetter.size(); ++i)
        if (byLetter[i])
            entries.push_back({QChar(static_cast<char16_t>(u'A' + i)), byLetter[i]->mountPoint,
                               typeOf(*byLetter[i], probes), byLetter[i]->device});
    return entries;
}

const MountEntry* mountOfDescriptor(const std::vector<MountEntry>& mounts, int fd)
{
#if defined(__linux__)
    // The mount id in fdinfo names the exact mount; when it is missing or unmatched, the device
    // number below is used.
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (!line.startsWith("mnt_id:"))
                continue;
            bool ok = false;
            const int id = line.mid(7).trimmed().toInt(&ok);
            for (const MountEntry& mount : mounts)
                if (ok && mount.mountId == id)
                    return &mount;
        }
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return nullptr;
    const QString device = QStringLiteral("%1:%2").arg(major(status.st_dev)).arg(minor(status.st_dev));
    const MountEntry* found = nullptr;
    // When several mounts share the device, the last one in the list is returned.
    for (const MountEntry& mount : mounts)
        if (mount.device == device)
            found = &mount;
    return found;
#else
    (void)mounts;
    (void)fd;
    return nullptr;
#endif
}

MountProbes systemMountProbes()
{
    MountProbes probes;
    probes.isFolder = [](const QString& mountPoint) { return QFileInfo(mountPoint).isDir(); };
    probes.isRemovable = [](const QString& source) {
        // /sys/class/block/<name> links to the device; a partition's disk is its parent folder.
        const QString name = source.section(QLatin1Char('/'), -1);
        QString device = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
        if (device.isEmpty())
            return false;
        // Any device path through a USB bus counts as removable without reading the flag.
        if (device.contains(QLatin1String("/usb")))
            return true;
        // A partition has no removable file of its own, so its disk's folder is used, for example
        // .../sdb for .../sdb/sdb1.
        if (!QFileInfo::exists(device + QStringLiteral("/removable")))
            device = QFileInfo(device).path();
        QFile flag(device + QStringLiteral("/removable"));
        // Only a first byte of "1" counts as removable; a file that cannot be read counts as not
        // removable.
        return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
    };
    return probes;
}

} // namespace vt
