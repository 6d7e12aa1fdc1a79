#pragma once

#include "app/watch/VolumeSource.h"

#include <QDBusConnection>
#include <QHash>
#include <QMap>
#include <QVariantMap>

class QDBusMessage;

namespace vt {

// The removable volumes udisks2 mounts, heard on the system bus: its object manager's
// InterfacesAdded and InterfacesRemoved, and the PropertiesChanged of each filesystem's
// MountPoints. A block device counts as removable when its drive says Removable or MediaRemovable,
// or when udisks2 marks it as no system device (HintSystem false). What is mounted when the
// source starts is taken as already seen: only later mounts are told.
class UDisksVolumes : public VolumeSource {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.UDisks2");
    static inline const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2");
    static inline const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
    static inline const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
    static inline const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

    // Whether udisks2 is on the bus (its name has an owner or can be started).
    static bool available(const QDBusConnection& bus);

    explicit UDisksVolumes(const QDBusConnection& bus, QObject* parent = nullptr);
    // Reads the objects udisks2 has now and starts listening; false when it cannot be asked.
    bool start();

private slots:
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);

private:
    struct BlockState {
        QString drive;           // the Drive object path, "/" for none
        bool hintSystem = true;  // udisks2's HintSystem
        bool filesystem = false; // the object has the Filesystem interface
        QString mountPoint;      // the first mount point, empty while not mounted
    };

    void take(const QString& path, const QMap<QString, QVariantMap>& interfaces, bool announce);
    void takeBlock(BlockState& block, const QVariantMap& properties);
    void setMountPoint(const QString& path, BlockState& block, const QString& mountPoint, bool announce);
    bool removable(const BlockState& block) const;

    QDBusConnection m_bus;
    QHash<QString, BlockState> m_blocks;
    QHash<QString, bool> m_drives; // drive object path → removable
};

// The first of a Filesystem's MountPoints (D-Bus type aay, each a path ending in a NUL byte), or
// empty text for none.
QString firstMountPoint(const QVariant& value);

} // namespace vt
