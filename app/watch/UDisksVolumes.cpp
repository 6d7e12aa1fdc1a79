/*
 * Follows udisks2's object tree to report removable filesystems being mounted and unmounted.
 * start() subscribes to InterfacesAdded, InterfacesRemoved and PropertiesChanged, then reads every
 * object with GetManagedObjects without announcing them, so volumes mounted before the start are
 * not reported. m_drives keeps each drive's removable flag, and m_blocks keeps each block's drive
 * path, system hint, filesystem flag and mount point. Every change funnels into setMountPoint,
 * which emits gone and mounted with the block's object path as key. A block counts as removable
 * when it is not hinted as a system device, or when its drive is marked removable.
 */
#include "app/watch/UDisksVolumes.h"

#include "app/watch/DBusTypes.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace vt {

namespace {

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// How long the first question to udisks2 may take; it answers at once when it runs.
constexpr int kManagedObjectsTimeout = 10000; // milliseconds

// QtDBus leaves compound values it has not demarshalled as a QDBusArgument inside the variant;
// qdbus_cast unpacks those, and any other variant is converted directly.
template <class T>
T argumentAs(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<T>(value.value<QDBusArgument>());
    return value.value<T>();
}

} // namespace

// MountPoints is an array of byte arrays. The first non-empty point is returned with its trailing
// NUL cut, so "/media/u/STICK\0" gives "/media/u/STICK". A value that is not an array, or that
// holds only empty points, gives an empty string, which reads as unmounted.
QString firstMountPoint(const QVariant& value)
{
    QList<QByteArray> points;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() != QDBusArgument::ArrayType)
            return {};
        argument.beginArray();
        while (!argument.atEnd()) {
            QByteArray point;
            argument >> point;
            points.append(point);
        }
        argument.endArray();
    } else {
        points = value.value<QList<QByteArray>>();
    }
    for (QByteArray point : points) {
        // udisks2 ends each path with a NUL byte, as the kernel's strings are.
        if (const qsizetype end = point.indexOf('\0'); end >= 0)
            point.truncate(end);
        if (!point.isEmpty())
            return QString::fromLocal8Bit(point);
    }
    return {};
}

// True when udisks2 is running now or the bus can start it on demand; a failed query reads as
// false or as an empty list.
bool UDisksVolumes::available(const QDBusConnection& bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kService).value()
        || bus.interface()->activatableServiceNames().value().contains(kService);
}

UDisksVolumes::UDisksVolumes(const QDBusConnection& bus, QObject* parent)
    : VolumeSource(parent)
    , m_bus(bus)
{
    dbus::registerTypes();
}

bool UDisksVolumes::start()
{
    // Listen first, so that nothing mounted between the question and its answer is missed.
    m_bus.connect(kService, kManagerPath, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                  SLOT(interfacesAdded(QDBusMessage)));
    m_bus.connect(kService, kManagerPath, kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                  SLOT(interfacesRemoved(QDBusMessage)));
    // Every object's property changes, of any path; only the filesystems' are read.
    m_bus.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QDBusMessage)));

    const QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kManagerPath, kObjectManager, QStringLiteral("GetManagedObjects"));
    // Blocks this thread for up to kManagedObjectsTimeout. An error reply, or a reply with no
    // argument, returns false; the subscriptions above stay connected.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kManagedObjectsTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const auto objects = argumentAs<dbus::ManagedObjects>(reply.arguments().constFirst());
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        take(it.key().path(), it.value(), false);
    return true;
}

void UDisksVolumes::interfacesAdded(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // InterfacesAdded carries the object path and its interfaces with their properties; a shorter
    // message is ignored.
    if (arguments.size() < 2)
        return;
    const auto path = argumentAs<QDBusObjectPath>(arguments[0]).path();
    take(path, argumentAs<dbus::InterfaceMap>(arguments[1]), true);
}

void UDisksVolumes::interfacesRemoved(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = argumentAs<QDBusObjectPath>(arguments[0]).path();
    const auto interfaces = argumentAs<QStringList>(arguments[1]);
    // Removing a drive only forgets its flag; a system-hinted block on that drive then counts as
    // not removable.
    if (interfaces.contains(kDrive))
        m_drives.remove(path);
    auto block = m_blocks.find(path);
    if (block == m_blocks.end())
        return;
    // Losing the filesystem interface counts as an unmount, so a mounted block emits gone.
    if (interfaces.contains(kFilesystem)) {
        block->filesystem = false;
        setMountPoint(path, *block, QString(), true);
    }
    if (interfaces.contains(kBlock)) {
        // The mount point is cleared before the entry is erased, because setMountPoint needs the
        // block.
        setMountPoint(path, *block, QString(), true);
        m_blocks.erase(block);
    }
}

void UDisksVolumes::propertiesChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString interface = arguments[0].toString();
    const auto changed = argumentAs<QVariantMap>(arguments[1]);
    // The changed object comes from the signal's path, not from its arguments, which hold the
    // interface and its changed properties.
    const QString path = message.path();
    if (interface == kDrive) {
        auto drive = m_drives.find(path);
        // A drive's flag can only turn true here: properties absent from a change read as false
        // and must not clear it.
        if (drive != m_drives.end())
            *drive = *drive || changed.value(QStringLiteral("Removable")).toBool()
                || changed.value(QStringLiteral("MediaRemovable")).toBool();
        return;
    }
    auto block = m_blocks.find(path);
    if (block == m_blocks.end())
        return;
    if (interface == kBlock) {
        takeBlock(*block, changed);
    } else if (interface == kFilesystem && changed.contains(QStringLiteral("MountPoints"))) {
        block->filesystem = true;
        setMountPoint(path, *block, firstMountPoint(changed.value(QStringLiteral("MountPoints"))), true);
    }
}

void UDisksVolumes::take(const QString& path, const QMap<QString, QVariantMap>& interfaces, bool announce)
{
    if (interfaces.contains(kDrive)) {
        const QVariantMap& drive = interfaces[kDrive];
        m_drives[path] = drive.value(QStringLiteral("Removable")).toBool()
            || drive.value(QStringLiteral("MediaRemovable")).toBool();
    }
    // An object that is neither a known block nor carries the Block interface is skipped, so a
    // drive object stops here once its flag is stored.
    if (!interfaces.contains(kBlock) && !m_blocks.contains(path))
        return;
    BlockState& block = m_blocks[path];
    if (interfaces.contains(kBlock))
        takeBlock(block, interfaces[kBlock]);
    if (interfaces.contains(kFilesystem)) {
        block.filesystem = true;
        const QVariantMap& filesystem = interfaces[kFilesystem];
        setMountPoint(path, block, firstMountPoint(filesystem.value(QStringLiteral("MountPoints"))), announce);
    }
}

void UDisksVolumes::takeBlock(BlockState& block, const QVariantMap& properties)
{
    // Only the properties present are taken, so a partial change from PropertiesChanged leaves the
    // others as they were.
    if (properties.contains(QStringLiteral("Drive")))
        block.drive = argumentAs<QDBusObjectPath>(properties.value(QStringLiteral("Drive"))).path();
    if (properties.contains(QStringLiteral("HintSystem")))
        block.hintSystem = properties.value(QStringLiteral("HintSystem")).toBool();
}

void UDisksVolumes::setMountPoint(const QString& path, BlockState& block, const QString& mountPoint, bool announce)
{
    // The same mount point again sends nothing, so repeated property signals cause no duplicate
    // events.
    if (block.mountPoint == mountPoint)
        return;
    const bool wasMounted = !block.mountPoint.isEmpty();
    block.mountPoint = mountPoint;
    if (!announce)
        return;
    // A volume mounted somewhere else without being unmounted first is a new mount all the same.
    if (wasMounted)
        emit gone(path);
    if (!mountPoint.isEmpty() && removable(block))
        emit mounted(path, mountPoint);
}

bool UDisksVolumes::removable(const BlockState& block) const
{
    // A drive path missing from m_drives reads as not removable.
    return !block.hintSystem || m_drives.value(block.drive, false);
}

} // namespace vt
