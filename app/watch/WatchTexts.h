#pragma once

#include <QString>

namespace vt {

// The texts of the watch's notifications and of its check box in the drive menu, in the language
// the window had when the watch was turned on.
struct WatchTexts {
    bool english = false;

    QString inspect() const { return english ? QStringLiteral("Inspect…") : QStringLiteral("Inspeccionar…"); }
    QString ignore() const { return english ? QStringLiteral("Ignore") : QStringLiteral("Ignorar"); }
    QString menuEntry() const
    {
        return english ? QStringLiteral("Check sticks when they are plugged in")
                       : QStringLiteral("Revisar las memorias al conectarlas");
    }
    // The notification's title for a drive root ("E:\") or folder.
    QString summary(const QString& root, int malicious, int suspicious) const;
    // What was found, and that nothing was changed.
    QString body(int malicious, int suspicious) const;
};

} // namespace vt
