#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

// The small pictures of the main window, drawn by code: the Vantrel shield, the program icon, the
// two language flags and the pointing-hand cursor.
namespace vt::tools {

// The outline of the Vantrel shield inside a rectangle: a flat top with rounded shoulders, sides
// that curve down to a point at the bottom centre.
QPainterPath shieldPath(const QRectF& box);

// The shield filled with a cyan-to-blue gradient, with a white tick, inside `box`.
void paintShield(class QPainter& painter, const QRectF& box);

// The program icon, size x size pixels, opaque (24-bit colour): the shield on a navy tile.
QImage programIcon(int size);

// The flags of the language switch, 16 x 11 pixels each.
QImage unitedKingdomFlag();
QImage spainFlag();

// The 32 x 32 pointing hand: a white hand with a black outline on a fully transparent ground, every
// pixel either opaque or transparent (an icon's colour image with its mask). The tip of the index
// finger is at kHandHotSpot (app/WindowArtwork.h).
QImage handCursor();

} // namespace vt::tools
