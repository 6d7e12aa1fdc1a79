/*
 * Reads and writes an entry's DOS-style attributes. On a FAT volume it uses the FAT attribute
 * calls; elsewhere it maps the attributes onto the name and the Unix permissions.
 * makeNativeEntryAttributes returns the one implementation.
 */
#include "repair/EntryAttributes.h"

#include "platform/files/FatAttributes.h"
#include "platform/files/FileSystem.h"

#include <cerrno>

namespace vt::repair {

namespace {

class NativeEntryAttributes final : public EntryAttributes {
public:
    int read(int fd, const struct stat& status, const QByteArray& name) override
    {
        const int directory = S_ISDIR(status.st_mode) ? AttrDirectory : 0;
        // On FAT the stored attributes are used when fatAttributes yields a value; otherwise the
        // mapping below follows. In both cases the directory bit comes from the stat mode.
        if (isFatVolume(fd))
            if (const auto attributes = fatAttributes(fd))
                return *attributes | directory;
        int attributes = directory;
        if (name.startsWith('.'))
            attributes |= AttrHidden;
        if ((status.st_mode & S_IWUSR) == 0)
            attributes |= AttrReadOnly;
        return attributes;
    }

    int write(int fd, const struct stat& status, int attributes) override
    {
        if (isFatVolume(fd)) {
            const int error = setFatAttributes(fd, attributes);
            // Any other result, success (0) included, is returned as final; ENOTTY or EINVAL falls
            // through to the permission mapping.
            if (error != ENOTTY && error != EINVAL)
                return error;
        }
        const mode_t mode = status.st_mode & 07777;
        if (((attributes & AttrReadOnly) != 0) == ((mode & S_IWUSR) == 0))
            return 0; // read-only as asked: the other permissions stay as they are
        // Setting read-only clears every write bit, while clearing it adds back only the owner's:
        // 0644 becomes 0444, and 0444 becomes 0644.
        const mode_t wanted = (attributes & AttrReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
        if (wanted == mode)
            return 0;
        return ::fchmod(fd, wanted) == 0 ? 0 : errno;
    }
};

} // namespace

std::unique_ptr<EntryAttributes> makeNativeEntryAttributes()
{
    return std::make_unique<NativeEntryAttributes>();
}

} // namespace vt::repair
