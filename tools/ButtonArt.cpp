#include "tools/ButtonArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vt::tools {

namespace {

QColor keyColour(gdi::COLORREF key)
{
    return QColor(gdi::GetRValue(key), gdi::GetGValue(key), gdi::GetBValue(key));
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

struct StateColours {
    QColor top;
    QColor bottom;
    QColor border;
};

StateColours coloursFor(const FaceStyle& style, FaceState state)
{
    switch (state) {
    case FaceState::Hover:
        return {mix(style.top, Qt::white, 0.10), mix(style.bottom, Qt::white, 0.09),
                mix(style.border, Qt::white, 0.06)};
    case FaceState::Pressed:
        // Darker towards the border's own hue, with the light at the bottom: the face looks
        // pushed in and keeps its colour.
        return {mix(style.bottom, style.border, 0.35), mix(style.top, style.border, 0.12),
                mix(style.border, Qt::black, 0.12)};
    case FaceState::Normal:
        break;
    }
    return {style.top, style.bottom, style.border};
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Blends the drawn face over the matte and gives the untouched pixels the key colour. A face
// pixel that happens to equal the key colour is moved one level off it, so that it stays visible.
QImage flatten(const QImage& face, const FaceFrame& frame)
{
    const QColor key = keyColour(frame.key);
    QImage out(face.size(), QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(face.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = QColor::fromRgba(in[x]); // unpremultiplied
            if (c.alpha() == 0) {
                line[x] = key.rgb();
                continue;
            }
            QRgb rgb = mix(frame.matte, QColor(c.red(), c.green(), c.blue()), c.alphaF()).rgb();
            if (rgb == key.rgb())
                rgb = qRgb(qRed(rgb), qGreen(rgb) ^ 1, qBlue(rgb));
            line[x] = rgb;
        }
    }
    return out;
}

} // namespace

QImage drawFace(const FaceStyle& style, FaceState state, const FaceFrame& frame)
{
    const StateColours colours = coloursFor(style, state);
    QImage face(frame.size, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    {
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = frame.size.width();
        const double h = frame.size.height();
        const double r = frame.radius;
        const QRectF body(0.5, 0.5, w - 1.0, h - 2.0);

        // A soft shadow one pixel below the body (none when pressed: the button sits lower).
        if (state != FaceState::Pressed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(20, 30, 45, 40));
            painter.drawPath(roundedRect(body.translated(0.0, 1.0), r));
        }

        QLinearGradient fill(0.0, 0.0, 0.0, h - 1.0);
        fill.setColorAt(0.0, colours.top);
        fill.setColorAt(1.0, colours.bottom);
        painter.setPen(QPen(colours.border, 1.0));
        painter.setBrush(fill);
        const QRectF drawn = state == FaceState::Pressed ? body.translated(0.0, 1.0) : body;
        painter.drawPath(roundedRect(drawn, r));

        const QRectF inner = drawn.adjusted(1.0, 1.0, -1.0, -1.0);
        const QPainterPath innerPath = roundedRect(inner, r - 1.0);
        if (style.gloss && state != FaceState::Pressed) {
            QLinearGradient gloss(0.0, inner.top(), 0.0, inner.top() + inner.height() * 0.5);
            gloss.setColorAt(0.0, QColor(255, 255, 255, 70));
            gloss.setColorAt(1.0, QColor(255, 255, 255, 12));
            painter.setPen(Qt::NoPen);
            painter.setBrush(gloss);
            painter.setClipPath(innerPath);
            painter.drawRect(QRectF(inner.left(), inner.top(), inner.width(), inner.height() * 0.5));
            painter.setClipping(false);
        }

        // The rim just inside the border: light along the top of a raised face, dark along the
        // top of a pressed one; both fade out towards the bottom.
        QLinearGradient rim(0.0, inner.top(), 0.0, inner.bottom());
        if (state == FaceState::Pressed) {
            rim.setColorAt(0.0, QColor(0, 0, 0, 60));
            rim.setColorAt(0.35, QColor(0, 0, 0, 0));
        } else {
            rim.setColorAt(0.0, QColor(255, 255, 255, 110));
            rim.setColorAt(0.6, QColor(255, 255, 255, 0));
        }
        painter.setPen(QPen(QBrush(rim), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(innerPath);
    }
    return flatten(face, frame);
}

} // namespace vt::tools
