#include "repair/RootTimesNote.h"

#include "platform/drives/linux/KeptLetters.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::repair {

namespace {

// One note per root folder, named by its device and inode, so that two drives never share one.
QString notePath(VolumeRoot& root)
{
    const QString folder = runtimeStateFolder();
    const auto status = root.entry({});
    if (folder.isEmpty() || !status)
        return {};
    return folder + QStringLiteral("/root-times-%1-%2").arg(status->status.st_dev).arg(status->status.st_ino);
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
    if (m_path.isEmpty())
        return;
    ::mkdir(QFile::encodeName(runtimeStateFolder()).constData(), 0700);
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_path.clear();
        return;
    }
    const QByteArray text = format(times);
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    ::close(fd);
    if (!written) {
        ::unlink(name.constData());
        m_path.clear();
    }
}

RootTimesNote::~RootTimesNote()
{
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

std::optional<VolumeRoot::Times> RootTimesNote::takeLeft(VolumeRoot& root)
{
    const QString path = notePath(root);
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[128] {};
    const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    ::unlink(name.constData());
    return got > 0 ? parse(QByteArray(buffer, static_cast<qsizetype>(got))) : std::nullopt;
}

} // namespace vt::repair
