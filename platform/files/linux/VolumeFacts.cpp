/*
 * Works out what volume an open descriptor lies on and how that volume keeps Windows-style
 * attributes. magicOf reads the statfs type. volumeFactsOf adds the read-only flag, the device
 * numbers, and the file system, mount point and options of the descriptor's own mount from
 * /proc/self/mountinfo. It names a FUSE volume by its NTFS extended attribute or its device's boot
 * sector, and storeOf then maps the type and name to an AttributeStore. attributeStoreOf reads the
 * mounts only for a FUSE volume, and off Linux it always answers Posix.
 */
#include "platform/files/VolumeFacts.h"

#include "platform/UniqueFd.h"
#include "platform/drives/linux/MountTable.h"
#include "platform/files/linux/FatAttributes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/magic.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#endif

#include <array>

namespace vt {

namespace {

constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kFuseMagic = 0x65735546;
constexpr long kNtfsMagic = 0x5346544e; // the kernel's ntfs and ntfs3

bool answersNtfsAttributes(int fd)
{
#if defined(__linux__)
    unsigned char value[4] {};
    // True only when the attribute reads back exactly four bytes; an error or any other size means
    // the volume does not answer it.
    return ::fgetxattr(fd, "system.ntfs_attrib_be", value, sizeof value) == sizeof value;
#else
    (void)fd;
    return false;
#endif
}

// The file system a FUSE block device holds, from the name in its boot sector; the device can
// only be read by those allowed to (root, the disk group), otherwise nothing is known.
QString bootSectorName(const QString& source)
{
    if (!source.startsWith(QLatin1String("/dev/")))
        return {};
    UniqueFd device(::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    // Eleven bytes are enough: the file system's eight-byte name sits at offset 3, after the first
    // three bytes.
    char sector[11] {};
    // A failed open (no permission, no such device) or a short read gives no name rather than an
    // error.
    if (!device || ::pread(device.get(), sector, sizeof sector, 0) != static_cast<ssize_t>(sizeof sector))
        return {};
    const QByteArray name(sector + 3, 8);
    // The names are space-padded to eight bytes, so the comparisons include the trailing spaces.
    if (name == "EXFAT   ")
        return QStringLiteral("exfat-fuse");
    if (name == "NTFS    ")
        return QStringLiteral("ntfs-3g");
    return {};
}

long magicOf(int fd)
{
#if defined(__linux__)
    struct statfs info { };
    // A failed fstatfs gives 0, which matches no magic, so storeOf answers Posix unless the name
    // is exfat-fuse.
    return ::fstatfs(fd, &info) == 0 ? static_cast<long>(info.f_type) : 0;
#else
    (void)fd;
    return 0;
#endif
}

AttributeStore storeOf(int fd, long magic, const QString& fileSystem)
{
#if defined(__linux__)
    // Checked in order: FAT; exFAT only where the FAT ioctl answers on this descriptor; FUSE or
    // kernel NTFS answering the NTFS attribute; then kernel NTFS without it, or exfat-fuse, as
    // unreachable. For example, an ntfs3 mount whose descriptor gives no four-byte attribute ends
    // Unreachable, not Posix.
    if (magic == MSDOS_SUPER_MAGIC)
        return AttributeStore::Fat;
    if (magic == kExfatMagic)
        return fatAttributes(fd) ? AttributeStore::Fat : AttributeStore::Unreachable;
    if ((magic == kFuseMagic || magic == kNtfsMagic) && answersNtfsAttributes(fd))
        return AttributeStore::NtfsXattr;
    if (magic == kNtfsMagic || fileSystem == QLatin1String("exfat-fuse"))
        return AttributeStore::Unreachable;
#else
    (void)fd;
    (void)magic;
    (void)fileSystem;
#endif
    return AttributeStore::Posix;
}

} // namespace

AttributeStore attributeStoreOf(int fd)
{
    const long magic = magicOf(fd);
    // Only a FUSE volume needs the mounts to be read: which program serves it.
    if (magic == kFuseMagic)
        return volumeFactsOf(fd).store;
    // Off FUSE the name can be left out, since storeOf uses it only to spot exfat-fuse.
    return storeOf(fd, magic, {});
}

VolumeFacts volumeFactsOf(int fd)
{
    VolumeFacts facts;
#if defined(__linux__)
    struct statvfs flags { };
    if (::fstatvfs(fd, &flags) == 0)
        facts.readOnly = (flags.f_flag & ST_RDONLY) != 0;
    const long magic = magicOf(fd);

    struct stat status { };
    QStringList options;
    if (::fstat(fd, &status) == 0) {
        facts.device = QStringLiteral("%1:%2").arg(major(status.st_dev)).arg(minor(status.st_dev));
        QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
        if (mountInfo.open(QIODevice::ReadOnly)) {
            const std::vector<MountEntry> mounts = parseMountInfo(mountInfo.readAll());
            // The mount the descriptor is on, not any mount of its device: a read-only bind mount of
            // a folder elsewhere says nothing about this one.
            if (const MountEntry* mount = mountOfDescriptor(mounts, fd)) {
                facts.fileSystem = mount->fsType;
                facts.mountPoint = mount->mountPoint;
                // Split into whole options, so that contains("ro") matches only the option ro,
                // never part of another.
                options = mount->options.split(QLatin1Char(','));
                // For FUSE the mountinfo type is replaced by ntfs-3g when the NTFS attribute
                // answers, otherwise by the boot sector's name if the device can be read; failing
                // both it stays as mountinfo gives it.
                if (magic == kFuseMagic) {
                    if (answersNtfsAttributes(fd))
                        facts.fileSystem = QStringLiteral("ntfs-3g");
                    else if (const QString name = bootSectorName(mount->source); !name.isEmpty())
                        facts.fileSystem = name;
                }
            }
        }
    }
    // ro is listed once if either statvfs or the mount's options say so; of the other options only
    // the three below are carried over.
    if (facts.readOnly || options.contains(QLatin1String("ro")))
        facts.options << QStringLiteral("ro");
    for (const char* option : {"sys_immutable", "hide_hid_files", "nohidden"})
        if (options.contains(QLatin1String(option)))
            facts.options << QString::fromLatin1(option);

    // The store is decided after the name, so an exfat-fuse found through the boot sector ends
    // Unreachable.
    facts.store = storeOf(fd, magic, facts.fileSystem);
#else
    (void)fd;
#endif
    return facts;
}

VolumeFacts volumeFactsOfFolder(const QString& folder)
{
    const UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened gives default facts, not an error.
    return fd ? volumeFactsOf(fd.get()) : VolumeFacts {};
}

} // namespace vt
