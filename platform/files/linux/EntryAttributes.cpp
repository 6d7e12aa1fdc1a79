/*
 * Reads and writes Windows-style attributes of entries, remembering each volume's attribute store
 * by device number. Every call goes through storeOf, which asks attributeStoreOf only the first
 * time a device is seen, so the store is worked out once per volume for the life of the object.
 */
#include "platform/files/EntryAttributes.h"

#include "platform/files/linux/WindowsAttributes.h"

#include <map>

namespace vt {

namespace {

// The file services' attributes, with each volume's store told once.
class NativeEntryAttributes final : public EntryAttributes {
public:
    int read(int fd, const EntryStatus& status, const QByteArray& name) override
    {
        return windowsAttributes(fd, storeOf(fd, status), status, name);
    }

    int write(int fd, const EntryStatus& status, int attributes) override
    {
        return setWindowsAttributes(fd, storeOf(fd, status), status, attributes);
    }

    bool seesAttributes(int fd) override
    {
        struct stat status { };
        // Also false when fstat fails. It is true for every store except Unreachable.
        return ::fstat(fd, &status) == 0 && storeOf(fd, entryStatusOf(status)) != AttributeStore::Unreachable;
    }

    bool mayHideEntries(int fd) override
    {
        struct stat status { };
        // Only volumes that keep attributes in the NTFS extended attribute report that they may
        // hide entries.
        return ::fstat(fd, &status) == 0 && storeOf(fd, entryStatusOf(status)) == AttributeStore::NtfsXattr;
    }

private:
    AttributeStore storeOf(int fd, const EntryStatus& status)
    {
        const auto known = m_stores.find(status.device);
        if (known != m_stores.end())
            return known->second;
        // The descriptor passed with a device's first status decides that device's store from then
        // on.
        return m_stores.emplace(status.device, attributeStoreOf(fd)).first->second;
    }

    std::map<quint64, AttributeStore> m_stores;
};

} // namespace

std::unique_ptr<EntryAttributes> makeNativeEntryAttributes()
{
    return std::make_unique<NativeEntryAttributes>();
}

} // namespace vt
