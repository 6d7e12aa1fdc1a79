/*
 * Builds the runtime's starting font from a family name and a fractional point size.
 */
#include "platform/controls/DefaultFont.h"

namespace vt {

QFont defaultFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace vt
