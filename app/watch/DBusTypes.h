#pragma once

#include <QByteArray>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace vt::dbus {

// An object's interfaces and their properties, as the object manager sends them: a{sa{sv}}.
using InterfaceMap = QMap<QString, QVariantMap>;
// Every object of a manager: a{oa{sa{sv}}}.
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

// Makes the types above, and the aay of mount points, known to QtDBus; safe to call again.
inline void registerTypes()
{
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();
    qDBusRegisterMetaType<QList<QByteArray>>();
}

} // namespace vt::dbus
