/*
 * Draws the main window's small pictures with QPainter. The shield outline is a closed path of
 * four cubic curves placed by fractions of a box; paintShield fills it with a gradient, a lighter
 * left half and a white tick, and programIcon sets it on a navy gradient tile. The flags are
 * opaque 16 x 11 images painted band by band. The hand cursor is a union of rounded rectangles and
 * a thumb polygon, drawn without smoothing on a transparent 32 x 32 image with its fingertip at
 * kHandHotSpot.
 */
#include "tools/ArtworkSymbols.h"

#include "app/WindowArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace vt::tools {

QPainterPath shieldPath(const QRectF& box)
{
    const double l = box.left();
    const double t = box.top();
    const double w = box.width();
    const double h = box.height();
    QPainterPath path;
    // The path starts at the top centre and runs clockwise: right shoulder, right side to the
    // bottom point, left side, left shoulder. Every point is a fraction of w and h, so the shape
    // scales with the box.
    path.moveTo(l + w * 0.5, t);
    path.cubicTo(l + w * 0.68, t + h * 0.09, l + w * 0.86, t + h * 0.11, l + w, t + h * 0.11);
    path.cubicTo(l + w, t + h * 0.52, l + w * 0.86, t + h * 0.80, l + w * 0.5, t + h);
    path.cubicTo(l + w * 0.14, t + h * 0.80, l, t + h * 0.52, l, t + h * 0.11);
    path.cubicTo(l + w * 0.14, t + h * 0.11, l + w * 0.32, t + h * 0.09, l + w * 0.5, t);
    path.closeSubpath();
    return path;
}

void paintShield(QPainter& painter, const QRectF& box)
{
    // save and restore hand the caller back its own pen, brush and render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0.0, QColor(0x5F, 0xD0, 0xF0));
    fill.setColorAt(1.0, QColor(0x1F, 0x78, 0xC8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(shieldPath(box));
    // A lighter left half gives the shield a folded, embossed look.
    QPainterPath left = shieldPath(box).intersected([&] {
        // The box's left half as a rectangle; intersecting it with the outline keeps only the part
        // inside the shield.
        QPainterPath half;
        half.addRect(QRectF(box.left(), box.top(), box.width() / 2, box.height()));
        return half;
    }());
    painter.setBrush(QColor(255, 255, 255, 46));
    painter.drawPath(left);
    // The tick.
    const double w = box.width();
    const double h = box.height();
    // The pen is 12% of the box width but never under 1.2 pixels: a 10-pixel box gets 1.2, a
    // 40-pixel box gets 4.8.
    QPen tick(Qt::white, std::max(1.2, w * 0.12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    painter.setBrush(Qt::NoBrush);
    const QPolygonF mark {QPointF(box.left() + w * 0.28, box.top() + h * 0.50),
                          QPointF(box.left() + w * 0.45, box.top() + h * 0.66),
                          QPointF(box.left() + w * 0.74, box.top() + h * 0.34)};
    painter.drawPolyline(mark);
    painter.restore();
}

QImage programIcon(int size)
{
    // Format_RGB32 has no alpha channel, and the ground gradient covers every pixel, so the icon
    // is fully opaque.
    QImage icon(size, size, QImage::Format_RGB32);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, size);
    ground.setColorAt(0.0, QColor(0x1A, 0x3F, 0x68));
    ground.setColorAt(1.0, QColor(0x0C, 0x22, 0x3D));
    painter.fillRect(icon.rect(), ground);
    // At 16 pixels the margins are fixed: margin 1.5, shield width 16 - 3 - 1 = 12, box (2, 1.5,
    // 12, 13). At 32: margin 4.48, width 32 - 8.96 - 2.56 = 20.48, box x 5.76, height 23.04.
    const double margin = size <= 16 ? 1.5 : size * 0.14;
    const double shieldWidth = size - 2 * margin - (size <= 16 ? 1.0 : size * 0.08);
    const QRectF box((size - shieldWidth) / 2, margin, shieldWidth, size - 2 * margin);
    paintShield(painter, box);
    return icon;
}

QImage unitedKingdomFlag()
{
    constexpr int w = 16;
    constexpr int h = 11;
    const QColor blue(0x01, 0x21, 0x69);
    const QColor red(0xC8, 0x10, 0x2E);
    QImage flag(w, h, QImage::Format_RGB32);
    flag.fill(blue);
    QPainter painter(&flag);
    painter.setRenderHint(QPainter::Antialiasing);
    // The saltires: white, then a thinner red one over it.
    painter.setPen(QPen(Qt::white, 2.6));
    painter.drawLine(QPointF(0, 0), QPointF(w, h));
    painter.drawLine(QPointF(0, h), QPointF(w, 0));
    painter.setPen(QPen(red, 0.9));
    painter.drawLine(QPointF(0, 0), QPointF(w, h));
    painter.drawLine(QPointF(0, h), QPointF(w, 0));
    // The cross of St George on its white border, pixel-exact.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // White columns 6-9 and rows 4-6, then red columns 7-8 and row 5, which leaves one white pixel
    // on each side of the red.
    painter.fillRect(QRect(6, 0, 4, h), Qt::white);
    painter.fillRect(QRect(0, 4, w, 3), Qt::white);
    painter.fillRect(QRect(7, 0, 2, h), red);
    painter.fillRect(QRect(0, 5, w, 1), red);
    return flag;
}

QImage spainFlag()
{
    constexpr int w = 16;
    const QColor red(0xAA, 0x15, 0x1B);
    const QColor yellow(0xF1, 0xBF, 0x00);
    QImage flag(w, 11, QImage::Format_RGB32);
    QPainter painter(&flag);
    // Red, yellow twice as high, red; the arms as a small mark on the hoist side of the yellow.
    painter.fillRect(QRect(0, 0, w, 3), red);
    painter.fillRect(QRect(0, 3, w, 5), yellow);
    painter.fillRect(QRect(0, 8, w, 3), red);
    // The arms fill a 2 x 3 block at x 4-5, y 4-6, inside the yellow band. The second call paints
    // its top row in a lighter shade.
    painter.fillRect(QRect(4, 4, 2, 3), QColor(0xAD, 0x44, 0x22));
    painter.fillRect(QRect(4, 4, 2, 1), QColor(0xC4, 0x8B, 0x2C));
    return flag;
}

QImage handCursor()
{
    // Drawn without smoothing, so that every pixel is either hand or ground.
    QPainterPath hand;
    // With winding fill, the overlapping fingers, palm and thumb fill as one area and leave no
    // holes where they overlap.
    hand.setFillRule(Qt::WindingFill);
    const QPoint tip = kHandHotSpot;
    hand.addRoundedRect(QRectF(tip.x() - 2, tip.y(), 5, 16), 2.5, 2.5);     // index finger
    hand.addRoundedRect(QRectF(tip.x() + 3, tip.y() + 8, 5, 10), 2.5, 2.5); // middle finger
    hand.addRoundedRect(QRectF(tip.x() + 8, tip.y() + 9, 5, 10), 2.5, 2.5); // ring finger
    hand.addRoundedRect(QRectF(tip.x() + 13, tip.y() + 11, 4, 9), 2, 2);    // little finger
    hand.addRoundedRect(QRectF(tip.x() - 2, tip.y() + 13, 19, 12), 3, 3);   // palm
    QPolygonF thumb {QPointF(tip.x() - 1, tip.y() + 15), QPointF(tip.x() - 6, tip.y() + 10),
                     QPointF(tip.x() - 9, tip.y() + 13), QPointF(tip.x() - 2, tip.y() + 23)};
    hand.addPolygon(thumb);
    hand.closeSubpath();
    // simplified() merges the overlapping pieces into one outline, so the pen draws only the
    // hand's outer edge and not the inner edges of each piece.
    const QPainterPath outline = hand.simplified();

    QImage cursor(32, 32, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    QPainter painter(&cursor);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(outline);
    // Creases between the fingers.
    painter.drawLine(tip.x() + 3, tip.y() + 10, tip.x() + 3, tip.y() + 15);
    painter.drawLine(tip.x() + 8, tip.y() + 11, tip.x() + 8, tip.y() + 16);
    painter.drawLine(tip.x() + 13, tip.y() + 13, tip.x() + 13, tip.y() + 17);
    return cursor;
}

} // namespace vt::tools
