#pragma once

#include <QObject>
#include <QString>

namespace vt {

// Tells the watch when a removable volume is mounted and when it goes away. A volume is named by a
// key the source chooses (the udisks2 object path, or the mount point) that stays the same from its
// mount to its removal.
class VolumeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A removable volume was mounted at `folder` since the source started.
    void mounted(const QString& key, const QString& folder);
    // The volume of `key` is no longer mounted (unmounted, or the stick was pulled out).
    void gone(const QString& key);
};

} // namespace vt
