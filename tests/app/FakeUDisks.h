#pragma once

#include "app/watch/DBusTypes.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>

namespace vt::test {

// udisks2 as the watch sees it on the system bus: the object manager at /org/freedesktop/UDisks2
// answering GetManagedObjects, and the signals udisks2 sends when drives and their block devices
// come and go and when a filesystem is mounted or unmounted. The test changes the world from its
// own thread; the object answers calls on the thread it was moved to.
class FakeUDisks : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit FakeUDisks(const QDBusConnection& bus);

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // A drive (a USB stick's is removable; a card reader's has removable media; a SATA disk has neither).
    void addDrive(const QString& path, bool removable, bool mediaRemovable);
    // A block device with a filesystem on `drive`, mounted at `mountPoint` unless it is empty.
    void addBlock(const QString& path, const QString& drive, bool hintSystem, const QString& mountPoint = {});
    void mount(const QString& path, const QString& mountPoint);
    void unmount(const QString& path);
    // The object goes with all its interfaces, as when the stick is pulled out.
    void remove(const QString& path);

private:
    void setMountPoint(const QString& path, const QString& mountPoint);

    QDBusConnection m_bus;
    QMutex m_mutex;
    dbus::ManagedObjects m_objects;
};

// udisks2's object paths for a stick: its drive and its first partition.
inline const QString kStickDrive = QStringLiteral("/org/freedesktop/UDisks2/drives/SanDisk_Cruzer_Blade_4C530001");
inline const QString kStickBlock = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb1");

} // namespace vt::test
