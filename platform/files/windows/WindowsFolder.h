#pragma once

#include "platform/files/FileSystem.h"
#include "platform/files/windows/UniqueHandle.h"

#include <optional>
#include <vector>

namespace vt {

// An entry of a folder as the directory listing describes it.
struct WindowsEntry {
    QString name; // as stored
    DWORD attributes = 0;
    std::int64_t size = 0;
    bool isLink() const { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }
    bool isFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !isLink(); }
};

// A folder of a Windows volume. The folder, and every folder on the way to it, is held open without
// sharing the right to delete, so none of them can be renamed, removed or exchanged for a link while
// this object lives: the paths its operations build keep naming the folder that was checked. An
// entry that is a link (a symbolic link, a junction, any reparse point) is an entry of its own: the
// query reports it as a plain file, the attribute reset leaves it alone, deleting it removes the
// link and never its target, and in a confined folder (one reached by a drive path) it is not
// followed for reading either.
class WindowsFolder final : public Folder {
public:
    // `chain` holds the folder's handle last; `native` is its Windows path ending in '\'.
    WindowsFolder(std::vector<UniqueHandle> chain, QString native, QString path, bool confined);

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

    // The entry of a name, matched as Windows matches names; nothing when there is none.
    std::optional<WindowsEntry> find(const QString& name);
    const QString& nativePath() const { return m_native; }

private:
    std::vector<WindowsEntry> listing(const QString& wanted);
    WindowsEntry existing(const QString& name, const QString& failure);
    UniqueHandle openForReading(const QString& name, BY_HANDLE_FILE_INFORMATION& information);
    QString shown(const QString& name) const;

    std::vector<UniqueHandle> m_chain;
    QString m_native;
    QString m_path;
    bool m_confined;
};

// The attributes the directory query reports for an entry: read-only, hidden, system, directory
// and archive; a link is reported as a plain file.
int queryAttributes(const WindowsEntry& entry);

// The entry of a name in the folder at `native` (a Windows path ending in '\'), matched as Windows
// matches names; nothing when there is none. Messages name it `shown`.
std::optional<WindowsEntry> findWindowsEntry(const QString& native, const QString& name, const QString& shown);

// Opens a folder for listing and for the work of a WindowsFolder; never shares the right to delete.
// `followLink` false refuses a folder that is a link. Returns no handle with GetLastError set.
UniqueHandle openWindowsFolder(const QString& native, bool followLink);

} // namespace vt
