/*
 * A file system test double that notes every path handed to any of its calls, in call order and
 * with repeats kept, then passes the call unchanged to a native file system over
 * registeredDriveFolder. ScopedRecordingFiles holds one through ScopedService, so a test can run
 * the code under test and afterwards read the noted paths, for example the ones that name a theme
 * file.
 */
#pragma once

#include "platform/files/FileSystem.h"
#include "platform/services/ScopedService.h"

#include <QStringList>

#include <memory>

namespace vt::test {

// The native file system with a list of every path asked for; installed for its lifetime.
class RecordingFileSystem final : public FileSystem {
public:
    QString dir(const QString& pattern, int mask) override
    {
        note(pattern);
        return m_native->dir(pattern, mask);
    }
    int attributes(const QString& path) override
    {
        note(path);
        return m_native->attributes(path);
    }
    void setAttributes(const QString& path, int attributes) override
    {
        note(path);
        m_native->setAttributes(path, attributes);
    }
    void remove(const QString& path) override
    {
        note(path);
        m_native->remove(path);
    }
    std::int64_t length(const QString& path) override
    {
        note(path);
        return m_native->length(path);
    }
    QByteArray readAll(const QString& path) override
    {
        note(path);
        return m_native->readAll(path);
    }
    QString nativePath(const QString& path) override
    {
        note(path);
        return m_native->nativePath(path);
    }

    // The paths asked for that name a theme file.
    QStringList themePaths() const { return paths.filter(QStringLiteral(".vqs"), Qt::CaseInsensitive); }
    // Public, so a test can read it or clear it between steps.
    QStringList paths;

private:
    // Called before delegating, so a path is listed even when the native call fails or throws.
    void note(const QString& path) { paths.append(path); }
    // Made together with the recording object; every override sends its call here.
    std::unique_ptr<FileSystem> m_native = makeNativeFileSystem(registeredDriveFolder);
};

class ScopedRecordingFiles {
public:
    RecordingFileSystem& files() { return m_files.get(); }

private:
    ScopedService<RecordingFileSystem> m_files;
};

} // namespace vt::test
