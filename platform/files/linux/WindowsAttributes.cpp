/*
 * Reads and writes an open entry's Windows-style attributes through the store its volume uses. It
 * falls back to a leading-dot and owner-write rule wherever the store gives no answer.
 */
#include "platform/files/linux/WindowsAttributes.h"

#include "platform/files/linux/FatAttributes.h"
#include "platform/files/FileSystem.h"
#include "platform/files/linux/NtfsAttributes.h"

#include <cerrno>
#include <cstdint>

namespace vt {

namespace {

// The attributes a change sets; a volume keeps the directory bit (and NTFS its others) itself.
constexpr int kChangeable = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;

} // namespace

int windowsAttributes(int fd, AttributeStore store, const EntryStatus& status, const QByteArray& name)
{
    const int directory = status.isFolder() ? AttrDirectory : 0;
    // A negative descriptor, or an entry without its own attributes, skips the volume's store and
    // goes straight to the fallback.
    if (fd >= 0 && status.hasOwnAttributes()) {
        if (store == AttributeStore::Fat)
            if (const auto attributes = fatAttributes(fd))
                return *attributes | directory;
        if (store == AttributeStore::NtfsXattr)
            if (const auto attributes = ntfsAttributes(fd))
                return (static_cast<int>(*attributes) & kChangeable) | directory;
    }
    int attributes = directory;
    if (name.startsWith('.'))
        attributes |= AttrHidden;
    // A negative mode means unknown and never makes the entry read-only.
    if (status.hasOwnAttributes() && status.mode >= 0 && (status.mode & S_IWUSR) == 0)
        attributes |= AttrReadOnly;
    return attributes;
}

int setWindowsAttributes(int fd, AttributeStore store, const EntryStatus& status, int attributes)
{
    if (store == AttributeStore::Fat) {
        const int error = setFatAttributes(fd, attributes);
        // ENOTTY or EINVAL means the volume does not take the FAT ioctl, so the NTFS and
        // permission paths are tried; any other result, 0 included, is final.
        if (error != ENOTTY && error != EINVAL)
            return error;
    }
    if (store == AttributeStore::NtfsXattr) {
        if (const auto current = ntfsAttributes(fd)) {
            const std::uint32_t wanted
                = (*current & ~std::uint32_t(kChangeable)) | std::uint32_t(attributes & kChangeable);
            // The NTFS bits outside the changeable four are kept from the current value, and an
            // unchanged value writes nothing. An unreadable attribute falls through to the
            // permission path.
            return wanted == *current ? 0 : setNtfsAttributes(fd, wanted);
        }
    }
    const mode_t mode = static_cast<mode_t>(status.mode < 0 ? 0 : status.mode & 07777);
    if (((attributes & AttrReadOnly) != 0) == ((mode & S_IWUSR) == 0))
        return 0; // read-only as asked: the other permissions stay as they are
    // Only owner write decides read-only. Asked read-only, 0644 becomes 0444, with all write bits
    // cleared. Asked writable, 0444 becomes 0644, with only owner write added.
    const mode_t wanted = (attributes & AttrReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (wanted == mode)
        return 0;
    return ::fchmod(fd, wanted) == 0 ? 0 : errno;
}

} // namespace vt
