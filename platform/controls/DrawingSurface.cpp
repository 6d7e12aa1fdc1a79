/*
 * Keeps a persistent drawing in a gdi bitmap that stays selected in the memory DC. Line draws
 * through gdi SetPixel, while Print, Cls and fillBase paint the bitmap's writable image directly.
 * fillBase gives the back colour and background picture that Cls, resize, setBackColor and
 * setPicture start from. Positions stay in twips, and px converts them only when drawing.
 */
#include "platform/controls/DrawingSurface.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/TextMetrics.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace vt {

namespace {

int px(double twips)
{
    return num::twipsToPixels(twips);
}

// The bitmap behind a surface is at least 1 x 1: a DC always holds a real bitmap.
QImage blankImage(int width, int height)
{
    // QImage leaves the pixels unset, so callers fill them through fillBase; a failed allocation
    // gives a null image, which resize checks.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    return image;
}

} // namespace

DrawingSurface::DrawingSurface(int pixelWidth, int pixelHeight, gdi::COLORREF backColour)
    : m_pixelWidth(std::max(0, pixelWidth))
    , m_pixelHeight(std::max(0, pixelHeight))
    , m_backColour(backColour)
{
    QImage image = blankImage(m_pixelWidth, m_pixelHeight);
    fillBase(image);
    m_bitmap.reset(gdi::CreateBitmapFromImage(image));
    m_context.select(m_bitmap.get());
}

void DrawingSurface::fillBase(QImage& image) const
{
    image.fill(toQColor(m_backColour));
    // A missing picture, or one with no handle, leaves just the back colour.
    if (m_picture && m_picture->handle()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_picture->image());
    }
}

void DrawingSurface::resize(int pixelWidth, int pixelHeight)
{
    pixelWidth = std::max(0, pixelWidth);
    pixelHeight = std::max(0, pixelHeight);
    // Negative sizes are clamped to 0 first, so -5 and 0 name the same size and change nothing.
    if (pixelWidth == m_pixelWidth && pixelHeight == m_pixelHeight)
        return;
    // No memory for the new size: the surface keeps its former one, and says so.
    const auto noRoom = [&] {
        throw RuntimeError(
            RuntimeError::OutOfMemory,
            QStringLiteral("Out of memory: no room for a surface of %1 x %2 pixels").arg(pixelWidth).arg(pixelHeight));
    };
    QImage image = blankImage(pixelWidth, pixelHeight);
    if (image.isNull())
        noRoom();
    fillBase(image);
    // The old pixels go back at the top-left, clipped to the old size and then to the new one.
    // E.g. 100 x 50 to 80 x 60 keeps columns 0 to 79 of rows 0 to 49, and rows 50 to 59 show what
    // fillBase painted.
    if (const QImage* old = gdi::bitmapImage(m_bitmap.get())) {
        QPainter painter(&image);
        painter.drawImage(0, 0, *old, 0, 0, m_pixelWidth, m_pixelHeight);
    }
    const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(image);
    if (!bitmap)
        noRoom();
    // The new bitmap is selected before m_bitmap lets go of the old one, and both failure paths
    // throw before anything changes, so the former size stays.
    m_context.select(bitmap);
    m_bitmap.reset(bitmap); // deletes the former bitmap, which the context no longer holds
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
}

void DrawingSurface::setBackColor(gdi::COLORREF colour)
{
    if (colour == m_backColour)
        return;
    m_backColour = colour;
    Cls();
}

void DrawingSurface::Cls()
{
    if (QImage* image = gdi::bitmapImageForWriting(m_bitmap.get()))
        fillBase(*image);
    m_currentX = 0;
    m_currentY = 0;
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2)
{
    // Bresenham from the first point, stopping short of the last one as the runtime's lines do.
    int x = px(x1);
    int y = px(y1);
    const int xEnd = px(x2);
    const int yEnd = px(y2);
    const int dx = std::abs(xEnd - x);
    const int dy = -std::abs(yEnd - y);
    const int sx = x < xEnd ? 1 : -1;
    const int sy = y < yEnd ? 1 : -1;
    const gdi::COLORREF colour = resolveColour(m_foreColour);
    int error = dx + dy;
    // Reaching the end pixel stops the loop before that pixel is plotted, so a line from a point
    // to itself draws nothing. E.g. (0, 0) to (3, 1) in pixels: dx is 3, dy is -1, error starts at
    // 2, and the loop plots (0, 0), (1, 0) and (2, 1).
    while (x != xEnd || y != yEnd) {
        gdi::SetPixel(hDC(), x, y, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    // The position keeps the twips given, not the rounded pixel end.
    m_currentX = x2;
    m_currentY = y2;
}

void DrawingSurface::Print(const QString& text)
{
    // Empty text draws nothing but still moves the position to the next line.
    if (QImage* image = gdi::bitmapImageForWriting(m_bitmap.get()); image && !text.isEmpty()) {
        QFont font = m_font;
        // Whole pixels in the fore colour, as the runtime's text: no blending with what lies below.
        font.setStyleStrategy(QFont::NoAntialias);
        QPainter painter(image);
        painter.setFont(font);
        painter.setPen(toQColor(m_foreColour));
        const QFontMetrics metrics(font, image);
        // drawText takes the baseline, so adding the ascent puts the top of the text at CurrentY.
        painter.drawText(px(m_currentX), px(m_currentY) + metrics.ascent(), text);
    }
    m_currentX = 0;
    m_currentY += TextHeight(text);
}

double DrawingSurface::TextWidth(const QString& text) const
{
    return textWidthTwips(text, m_font);
}

double DrawingSurface::TextHeight(const QString& text) const
{
    return textHeightTwips(text, m_font);
}

void DrawingSurface::setPicture(const PicturePtr& picture)
{
    m_picture = picture;
    Cls();
}

PicturePtr DrawingSurface::Image() const
{
    const QImage* image = gdi::bitmapImage(m_bitmap.get());
    if (!image)
        return Picture::empty();
    // The copy covers the logical size; a surface of width 0 still gives a copy one pixel wide,
    // matching the 1 x 1 minimum of blankImage.
    const QImage copy = image->copy(0, 0, std::max(1, m_pixelWidth), std::max(1, m_pixelHeight));
    if (copy.isNull())
        throw RuntimeError(RuntimeError::OutOfMemory,
                           QStringLiteral("Out of memory: no room for a picture of %1 x %2 pixels")
                               .arg(m_pixelWidth)
                               .arg(m_pixelHeight));
    return Picture::fromImage(copy);
}

const QImage* DrawingSurface::pixels() const
{
    return gdi::bitmapImage(m_bitmap.get());
}

} // namespace vt
