#include "support/MountNamespace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>

namespace vt::test {

namespace {
bool g_private = false;
} // namespace

bool enterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Without this the new namespace would still share mount events with the machine's.
    g_private = ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return g_private;
}

bool inPrivateMountNamespace()
{
    return g_private;
}

bool mountTmpfs(const QString& at)
{
    QDir().mkpath(at);
    return ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=1m") == 0;
}

bool bindMount(const QString& from, const QString& to, bool readOnly)
{
    QDir().mkpath(to);
    const QByteArray target = QFile::encodeName(to);
    if (::mount(QFile::encodeName(from).constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    // A bind mount takes the read-only flag only when it is mounted again.
    return !readOnly || ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool unmount(const QString& at)
{
    return ::umount2(QFile::encodeName(at).constData(), 0) == 0;
}

QString useOwnRuntimeFolder()
{
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/vantrel-tests-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return {};
    qputenv("XDG_RUNTIME_DIR", folder);
    return QString::fromLocal8Bit(folder);
}

} // namespace vt::test
