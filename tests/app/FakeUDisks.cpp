/*
 * Keeps a map from object paths to their interfaces and properties, in the shape GetManagedObjects
 * returns, and answers that call with the whole map. addDrive, addBlock, mount, unmount and remove
 * each change the map and then send the signal reporting that change: InterfacesAdded,
 * PropertiesChanged or InterfacesRemoved. The mutex is held across both steps, and handleMessage
 * takes it too. A GetManagedObjects answer therefore shows the map either before or after a
 * change, never in between.
 */
#include "FakeUDisks.h"

#include "app/watch/UDisksVolumes.h"

#include <QDBusMessage>

namespace vt::test {

namespace {

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// MountPoints as udisks2 sends it: aay, each path ending in a NUL byte.
QVariant mountPoints(const QString& mountPoint)
{
    // An empty mount point gives an empty list, which is how an unmounted filesystem is reported.
    // "/media/stick" becomes a single 13-byte entry: 12 characters plus the NUL.
    QList<QByteArray> points;
    if (!mountPoint.isEmpty())
        points << mountPoint.toUtf8() + '\0';
    return QVariant::fromValue(points);
}

} // namespace

FakeUDisks::FakeUDisks(const QDBusConnection& bus)
    : m_bus(bus)
{
    // Runs before any reply or signal is built, since both carry the dbus:: map types as
    // QVariants.
    dbus::registerTypes();
}

bool FakeUDisks::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Every other call, such as Introspect or a Properties call, returns false and is left
    // unhandled.
    if (message.interface() != kObjectManager || message.member() != QLatin1String("GetManagedObjects"))
        return false;
    QMutexLocker lock(&m_mutex);
    connection.send(message.createReply(QVariant::fromValue(m_objects)));
    return true;
}

void FakeUDisks::addDrive(const QString& path, bool removable, bool mediaRemovable)
{
    // A drive object carries only the drive interface, with its two removable flags.
    const dbus::InterfaceMap interfaces {
        {UDisksVolumes::kDrive,
         {{QStringLiteral("Removable"), removable}, {QStringLiteral("MediaRemovable"), mediaRemovable}}}};
    QMutexLocker lock(&m_mutex);
    m_objects.insert(QDBusObjectPath(path), interfaces);
    QDBusMessage signal
        = QDBusMessage::createSignal(UDisksVolumes::kManagerPath, kObjectManager, QStringLiteral("InterfacesAdded"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(interfaces);
    m_bus.send(signal);
}

void FakeUDisks::addBlock(const QString& path, const QString& drive, bool hintSystem, const QString& mountPoint)
{
    // A block object carries both the block and the filesystem interfaces. IdType is always vfat.
    // Drive links it to the given path, which does not need to have been added.
    const dbus::InterfaceMap interfaces {
        {UDisksVolumes::kBlock,
         {{QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(drive))},
          {QStringLiteral("HintSystem"), hintSystem},
          {QStringLiteral("IdType"), QStringLiteral("vfat")}}},
        {UDisksVolumes::kFilesystem, {{QStringLiteral("MountPoints"), mountPoints(mountPoint)}}}};
    QMutexLocker lock(&m_mutex);
    m_objects.insert(QDBusObjectPath(path), interfaces);
    QDBusMessage signal
        = QDBusMessage::createSignal(UDisksVolumes::kManagerPath, kObjectManager, QStringLiteral("InterfacesAdded"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << QVariant::fromValue(interfaces);
    m_bus.send(signal);
}

void FakeUDisks::mount(const QString& path, const QString& mountPoint)
{
    setMountPoint(path, mountPoint);
}

void FakeUDisks::unmount(const QString& path)
{
    setMountPoint(path, QString());
}

void FakeUDisks::setMountPoint(const QString& path, const QString& mountPoint)
{
    QMutexLocker lock(&m_mutex);
    // operator[] creates missing levels, so mounting a path that was never added inserts an object
    // with only a filesystem interface.
    m_objects[QDBusObjectPath(path)][UDisksVolumes::kFilesystem][QStringLiteral("MountPoints")]
        = mountPoints(mountPoint);
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments follow PropertiesChanged's layout: interface name, changed properties, and an
    // empty list of invalidated names.
    signal << UDisksVolumes::kFilesystem
           << QVariant::fromValue(QVariantMap {{QStringLiteral("MountPoints"), mountPoints(mountPoint)}})
           << QStringList();
    m_bus.send(signal);
}

void FakeUDisks::remove(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    // The interface names are read before the object is erased, because the signal must list them.
    // Removing an unknown path sends an empty list.
    const QStringList interfaces = m_objects.value(QDBusObjectPath(path)).keys();
    m_objects.remove(QDBusObjectPath(path));
    QDBusMessage signal
        = QDBusMessage::createSignal(UDisksVolumes::kManagerPath, kObjectManager, QStringLiteral("InterfacesRemoved"));
    signal << QVariant::fromValue(QDBusObjectPath(path)) << interfaces;
    m_bus.send(signal);
}

} // namespace vt::test
