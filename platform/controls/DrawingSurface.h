#pragma once

#include "platform/Picture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScopedBitmap.h"
#include "platform/gdi/ScopedMemoryDc.h"

#include <QFont>
#include <QString>

#include <cstdint>

namespace vt {

// A drawing surface that keeps its drawing, as a picture box or user control with persistent
// drawing owns it: a gdi bitmap selected into a memory DC (hDC) for the surface's whole life, a back
// colour, a fore colour, a font, a current position, and a background picture.
//
// Coordinates are twips (15 to a pixel), converted to pixels by rounding halves to even. Colours may
// be system colours; they are translated through the Qt palette when painting (resolveColour).
// The surface releases its DC and bitmap when it goes. Painting onto hDC with gdi calls is allowed
// and persists like any other drawing.
class DrawingSurface {
public:
    DrawingSurface(int pixelWidth, int pixelHeight, gdi::COLORREF backColour);
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    gdi::HDC hDC() const { return m_context.dc(); }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    // A new size: what fits of the drawing is kept; new area shows the back colour and the
    // background picture. A size of 0 keeps a 1 x 1 bitmap behind the scenes.
    void resize(int pixelWidth, int pixelHeight);

    gdi::COLORREF BackColor() const { return m_backColour; }
    // A new back colour clears the surface to it (the background picture stays). Setting the colour
    // it already has changes nothing, so painting code may set it before every use without
    // erasing what was drawn.
    void setBackColor(gdi::COLORREF colour);
    gdi::COLORREF ForeColor() const { return m_foreColour; }
    void setForeColor(gdi::COLORREF colour) { m_foreColour = colour; }

    const QFont& Font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    void setFontName(const QString& family) { m_font.setFamily(family); }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setFontBold(bool bold) { m_font.setBold(bold); }

    // The current position in twips, where Print writes next.
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double twips) { m_currentX = twips; }
    void setCurrentY(double twips) { m_currentY = twips; }

    // Clears to the back colour, paints the background picture at the top-left corner, and moves the
    // current position to (0, 0).
    void Cls();
    // A solid line one pixel wide in the fore colour from (x1, y1) up to, not including, (x2, y2);
    // the current position becomes (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    // Text at the current position in the surface font and fore colour, the background left as it
    // is; afterwards the current position is the start of the next line.
    void Print(const QString& text);
    // The extent of a text in the surface font, in twips (whole pixels times 15).
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // The background picture: setting it (or no picture) replaces everything drawn before.
    const PicturePtr& Picture() const { return m_picture; }
    void setPicture(const PicturePtr& picture);
    // A new picture of what the surface shows (a copy of its pixels).
    PicturePtr Image() const;
    // The pixels as they are now (valid until the next drawing call).
    const QImage* pixels() const;

private:
    void fillBase(QImage& image) const;

    gdi::ScopedBitmap m_bitmap; // declared first: the context lets go of it before it is deleted
    gdi::ScopedMemoryDc m_context;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    gdi::COLORREF m_backColour;
    gdi::COLORREF m_foreColour = 0;
    QFont m_font;
    double m_currentX = 0;
    double m_currentY = 0;
    PicturePtr m_picture;
};

} // namespace vt
