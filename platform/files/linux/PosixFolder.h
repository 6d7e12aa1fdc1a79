#pragma once

#include "platform/UniqueFd.h"
#include "platform/files/FileSystem.h"

#include <sys/stat.h>

namespace vt {

struct FoundEntry;

// A folder of a Unix file system held by an open descriptor; the operations of Folder work
// relative to it with *at() calls and never follow a link to reach the entry they change. A
// confined folder (one reached by a drive path) does not follow links for reading either.
class PosixFolder final : public Folder {
public:
    PosixFolder(UniqueFd fd, QString path, bool confined);

    QString path() const override { return m_path; }
    QString dir(const QString& pattern, int attributeMask) override;
    QStringList dirAll(const QString& pattern, int attributeMask) override;
    int attributes(const QString& name) override;
    int linkCount(const QString& name) override;
    VolumeFacts volume() override;
    void setAttributes(const QString& name, int attributes) override;
    void remove(const QString& name) override;
    std::int64_t length(const QString& name) override;
    QByteArray readAll(const QString& name) override;
    std::unique_ptr<FileReader> openReader(const QString& name) override;

private:
    FoundEntry existing(const QString& name, const QString& failure);
    int attributesOf(const FoundEntry& entry);
    UniqueFd openForReading(const QString& name, struct stat& status);
    QString shown(const QString& name) const;

    UniqueFd m_fd;
    QString m_path;
    bool m_confined;
    AttributeStore m_store;
};

} // namespace vt
