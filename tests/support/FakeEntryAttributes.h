#pragma once

#include "platform/files/EntryAttributes.h"
#include "support/EntryStatusOfPath.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <map>
#include <utility>

namespace vt::test {

// Windows attributes for a host file system that has none: kept per file (device and inode), so
// they follow an entry across renames as a FAT volume's do. Entries never set answer the native
// rule (a dot name is hidden, a missing write permission read-only).
class FakeEntryAttributes final : public EntryAttributes {
public:
    int read(int, const EntryStatus& status, const QByteArray& name) override
    {
        const int directory = status.isFolder() ? 16 : 0;
        const auto found = m_attributes.find(key(status));
        if (found != m_attributes.end())
            return found->second | directory;
        return directory | (name.startsWith('.') ? 2 : 0) | ((status.mode & 0200) ? 0 : 1);
    }
    int write(int, const EntryStatus& status, int attributes) override
    {
        if (refuse)
            return EPERM;
        m_attributes[key(status)] = attributes & (1 | 2 | 4 | 32);
        ++writes;
        return 0;
    }
    bool seesAttributes(int) override { return !unseen; }
    // Sets the attributes of a native path.
    void set(const QString& path, int attributes)
    {
        if (const auto status = statusOfPath(path))
            m_attributes[key(*status)] = attributes & (1 | 2 | 4 | 32);
    }
    int get(const QString& path) const
    {
        const auto status = statusOfPath(path);
        if (!status)
            return -1;
        const auto found = m_attributes.find(key(*status));
        return (found == m_attributes.end() ? 0 : found->second) | (status->isFolder() ? 16 : 0);
    }

    int writes = 0;
    bool refuse = false; // every write fails with EPERM, as on a mount the user does not own
    bool unseen = false; // the volume gives no way to see the attributes, as exfat-fuse

private:
    static std::pair<quint64, quint64> key(const EntryStatus& status) { return {status.device, status.identity}; }
    std::map<std::pair<quint64, quint64>, int> m_attributes;
};

} // namespace vt::test
