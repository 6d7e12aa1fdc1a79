/*
 * Keeps the drive root's access and modification times in a small file off the drive, one file per
 * root named by its device and identity numbers. A RootTimesNote writes the file when made and
 * removes it when destroyed; takeLeft reads and deletes a file that a cut-off run left behind. The
 * text is one line of four numbers: accessed seconds and nanoseconds, then modified seconds and
 * nanoseconds.
 */
#include "repair/RootTimesNote.h"

#ifndef _WIN32
#include "platform/drives/linux/KeptLetters.h"
#endif

#include <QByteArray>
#include <QFile>
#include <QList>

#ifdef _WIN32
#include <QDir>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vt::repair {

namespace {

#ifdef _WIN32
// The user's own temporary folder: a note outlives a cut repair, not the machine's cleaning up.
QString runtimeStateFolder()
{
    return QDir::tempPath() + QStringLiteral("/vantrel");
}

// A partial write removes the file, so takeLeft never reads half a note.
bool writeNote(const QString& path, const QByteArray& text)
{
    QDir().mkpath(runtimeStateFolder());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(text) == text.size();
    file.close();
    if (!written)
        QFile::remove(path);
    return written;
}

QByteArray takeNote(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 127 bytes are read, ample for four numbers; the file is removed whatever it held, so
    // a note is read only once.
    const QByteArray text = file.read(127);
    file.close();
    QFile::remove(path);
    return text;
}

void removeNote(const QString& path)
{
    QFile::remove(path);
}
#else
// Written afresh in the user's runtime folder, never through a link planted there.
bool writeNote(const QString& path, const QByteArray& text)
{
    ::mkdir(QFile::encodeName(runtimeStateFolder()).constData(), 0700);
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW refuses a symbolic link at the path, and mode 0600 keeps the note to this user.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    ::close(fd);
    if (!written)
        ::unlink(name.constData());
    return written;
}

QByteArray takeNote(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    // Zero-filled with one byte spare: at most 127 bytes are read, as on Windows.
    char buffer[128] {};
    const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    ::unlink(name.constData());
    return got > 0 ? QByteArray(buffer, static_cast<qsizetype>(got)) : QByteArray();
}

void removeNote(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}
#endif

// One note per root folder, named by its device and inode, so that two drives never share one.
QString notePath(VolumeRoot& root)
{
    const QString folder = runtimeStateFolder();
    const auto status = root.entry({});
    // No state folder, or no status for the root, gives an empty path, which turns the note off.
    if (folder.isEmpty() || !status)
        return {};
    return folder + QStringLiteral("/root-times-%1-%2").arg(status->status.device).arg(status->status.identity);
}

QByteArray format(const VolumeRoot::Times& times)
{
    return QByteArray::number(qint64(times.accessed.tv_sec)) + ' ' + QByteArray::number(qint64(times.accessed.tv_nsec))
        + ' ' + QByteArray::number(qint64(times.modified.tv_sec)) + ' '
        + QByteArray::number(qint64(times.modified.tv_nsec)) + '\n';
}

std::optional<VolumeRoot::Times> parse(const QByteArray& text)
{
    const QList<QByteArray> fields = text.trimmed().split(' ');
    if (fields.size() != 4)
        return std::nullopt;
    qint64 numbers[4] {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = fields[i].toLongLong(&ok);
        // Each field must be a whole number of at least zero, and the two nanosecond fields stay
        // below one billion; anything else makes the whole note unusable.
        if (!ok || numbers[i] < 0 || ((i == 1 || i == 3) && numbers[i] >= 1000000000))
            return std::nullopt;
    }
    VolumeRoot::Times times;
    times.accessed = {static_cast<time_t>(numbers[0]), static_cast<long>(numbers[1])};
    times.modified = {static_cast<time_t>(numbers[2]), static_cast<long>(numbers[3])};
    return times;
}

} // namespace

RootTimesNote::RootTimesNote(VolumeRoot& root, const VolumeRoot::Times& times)
    : m_path(notePath(root))
{
    // When the note cannot be written the path is cleared, so the destructor has nothing to
    // remove.
    if (!m_path.isEmpty() && !writeNote(m_path, format(times)))
        m_path.clear();
}

RootTimesNote::~RootTimesNote()
{
    if (!m_path.isEmpty())
        removeNote(m_path);
}

std::optional<VolumeRoot::Times> RootTimesNote::takeLeft(VolumeRoot& root)
{
    const QString path = notePath(root);
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray text = takeNote(path);
    // An empty or unreadable note gives nothing, and so does a damaged one, after it has been
    // removed.
    return text.isEmpty() ? std::nullopt : parse(text);
}

} // namespace vt::repair
