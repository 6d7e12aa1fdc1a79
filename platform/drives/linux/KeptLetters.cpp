/*
 * Stores the letters of mounted volumes in a per-user text file and updates it under flock, so
 * runs at the same time each read, reassign and write back in turn. parseKeptLetters and
 * formatKeptLetters convert between entries and tab-separated lines, readWhole and writeWhole move
 * the bytes over the locked descriptor, and runtimeStateFolder and keptLettersPath find the file.
 * When the file cannot be opened or locked, updateKeptLetters calls assign with an empty list.
 */
#include "platform/drives/linux/KeptLetters.h"

#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

constexpr qsizetype kMaxFileSize = 64 * 1024; // 26 letters with long mount points fit many times

QByteArray readWhole(int fd)
{
    QByteArray text;
    char buffer[4096];
    // Reading stops once the text passes the limit; an oversized file then gives empty text and is
    // read as no kept letters rather than half parsed.
    while (text.size() <= kMaxFileSize) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, got);
    }
    return text.size() > kMaxFileSize ? QByteArray() : text;
}

bool writeWhole(int fd, const QByteArray& text)
{
    // Truncating and rewinding come first because the read left the offset at the end; a shorter
    // new text would otherwise leave old bytes behind it.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
        // A write that returns 0 or an error ends with false instead of looping.
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

} // namespace

std::vector<DriveEntry> parseKeptLetters(const QByteArray& text)
{
    std::vector<DriveEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A line needs exactly three fields, a one-byte letter and a non-empty mount point; the
        // device field may be empty.
        if (fields.size() != 3 || fields[0].size() != 1 || fields[2].isEmpty())
            continue;
        // Lower-case letters fail the range test below. The type is set to fixed because the file
        // keeps no type.
        const QChar letter = QLatin1Char(fields[0][0]);
        const QString folder = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2]));
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z') || !folder.startsWith(QLatin1Char('/')))
            continue;
        entries.push_back({letter, folder, DriveFixed, QString::fromUtf8(fields[1])});
    }
    return entries;
}

QByteArray formatKeptLetters(const std::vector<DriveEntry>& entries)
{
    // The percent-encoding leaves '/' as it is, so "/media/my disk" is written as
    // "/media/my%20disk".
    QByteArray text;
    for (const DriveEntry& entry : entries)
        text += QString(entry.letter).toLatin1() + '\t' + entry.device.toUtf8() + '\t'
            + entry.folder.toUtf8().toPercentEncoding("/") + '\n';
    return text;
}

QString runtimeStateFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) {
        // A shell without the variable (a console login, su) still has the session's folder.
        runtime = QStringLiteral("/run/user/%1").arg(::getuid());
        struct stat status { };
        // lstat does not follow a link, so the folder must itself be a directory owned by this
        // user.
        if (::lstat(QFile::encodeName(runtime).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != ::getuid())
            return {};
    }
    return runtime + QStringLiteral("/vantrel");
}

QString keptLettersPath()
{
    const QString folder = runtimeStateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/drive-letters");
}

std::vector<DriveEntry> updateKeptLetters(const QString& path,
                                          const std::function<std::vector<DriveEntry>(std::vector<DriveEntry>)>& assign)
{
    if (path.isEmpty())
        return assign({});
    // The folder is everything before the last '/'. The result of mkdir is not checked because the
    // folder may already exist; a failing open below covers the other cases.
    const QString folder = path.section(QLatin1Char('/'), 0, -2);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // O_NOFOLLOW refuses a link in place of the file; the mode 0600 applies only when the file is
    // created.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd || ::flock(fd.get(), LOCK_EX) != 0)
        return assign({});
    std::vector<DriveEntry> entries = assign(parseKeptLetters(readWhole(fd.get())));
    // A file that cannot be written only means the next run may give other letters.
    (void)writeWhole(fd.get(), formatKeptLetters(entries));
    return entries; // the lock goes with the descriptor
}

} // namespace vt
