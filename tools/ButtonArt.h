#pragma once

#include "platform/gdi/Gdi.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Button faces drawn by code for the sample themes: a rounded rectangle with a soft vertical
// gradient, a thin border, a faint inner highlight along the top and a one-pixel shadow below.
// Outside the shape the face has the theme's key colour, so the skin engine leaves it out; the
// anti-aliased rim is blended over a matte colour close to the window behind the button.
namespace vt::tools {

enum class FaceState { Normal, Hover, Pressed };

struct FaceStyle {
    QString name;
    QColor top;    // gradient colour at the top edge (normal state)
    QColor bottom; // gradient colour at the bottom edge
    QColor border;
    bool gloss = false; // a brighter upper half, for the livelier styles
};

struct FaceFrame {
    QSize size;     // pixels
    int radius = 6; // corner radius in pixels
    gdi::COLORREF key = 0x00FF00FF;
    QColor matte = QColor(0xF4, 0xF7, 0xFB);
};

QImage drawFace(const FaceStyle& style, FaceState state, const FaceFrame& frame);

} // namespace vt::tools
