/*
 * Loads the embedded artwork into the types the window uses. When a resource is missing it falls
 * back to an empty picture or to the system's pointing-hand cursor.
 */
#include "app/WindowArtwork.h"

#include <QImage>
#include <QPixmap>

namespace vt::artwork {

PicturePtr picture(const QString& resourcePath)
{
    const QImage image(resourcePath);
    return image.isNull() ? Picture::empty() : Picture::fromImage(image);
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(kIconPattern.arg(size), QSize(size, size));
    return icon;
}

QCursor handCursor()
{
    const QPixmap hand(kHandCursor);
    // An unreadable hand image gives the standard pointing cursor, so the link area still shows a
    // hand.
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, kHandHotSpot.x(), kHandHotSpot.y());
}

} // namespace vt::artwork
