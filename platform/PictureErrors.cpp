/*
 * Builds the English text of the two picture errors from the caller's detail and throws them as
 * RuntimeError.
 */
#include "platform/PictureErrors.h"

#include "platform/RuntimeError.h"

namespace vt {

void throwInvalidPicture(const QString& why)
{
    // With no Spanish text set, descriptionIn(false) falls back to the number's own Spanish
    // description and drops the detail.
    throw RuntimeError(RuntimeError::InvalidPicture, QStringLiteral("Invalid picture: %1").arg(why));
}

void throwNoRoomForBitmap(qint64 width, qint64 height)
{
    throw RuntimeError(RuntimeError::OutOfMemory,
                       QStringLiteral("Out of memory: no room for a bitmap of %1 x %2 pixels").arg(width).arg(height));
}

} // namespace vt
