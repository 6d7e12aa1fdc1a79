#include "platform/controls/TextMetrics.h"

#include "platform/Numbers.h"

#include <QFontMetrics>
#include <QImage>
#include <QStringList>

#include <algorithm>

namespace vt {

namespace {

// Surfaces are QImages at 96 dpi; measuring against one keeps measurement and painting in step,
// whatever the resolution of the screen.
const QImage& referenceDevice()
{
    static const QImage device(1, 1, QImage::Format_RGB32);
    return device;
}

} // namespace

std::int32_t textWidthTwips(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font, &referenceDevice());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return num::pixelsToTwips(widest);
}

std::int32_t textHeightTwips(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font, &referenceDevice());
    const auto lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return num::pixelsToTwips(metrics.height() + (lines - 1) * metrics.lineSpacing());
}

} // namespace vt
