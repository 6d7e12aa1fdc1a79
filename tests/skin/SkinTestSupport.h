#pragma once

#include "platform/Picture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScopedBitmap.h"
#include "platform/gdi/ScopedMemoryDc.h"
#include "skin/SkinComposer.h"

#include <QImage>

#include <functional>

// Fixtures for the skin engine's tests: bitmaps selected into memory contexts, and pictures, both
// made from colours given per pixel.
namespace vt::test {

// The test screen's 15 twips per pixel each way.
inline constexpr basGeneral::ScreenScale kScreenScale {15, 15};

using PixelFunction = std::function<gdi::COLORREF(int x, int y)>;

inline QImage imageOf(int width, int height, const PixelFunction& colourAt)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const gdi::COLORREF c = colourAt(x, y);
            image.setPixel(x, y, qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)));
        }
    return image;
}

inline PicturePtr pictureOf(int width, int height, const PixelFunction& colourAt)
{
    return Picture::fromImage(imageOf(width, height, colourAt));
}

// A bitmap of its own in a memory context, released with the canvas.
class Canvas {
public:
    Canvas(int width, int height, const PixelFunction& colourAt)
        : m_bitmap(gdi::CreateBitmapFromImage(imageOf(width, height, colourAt)))
    {
        m_context.select(m_bitmap.get());
    }
    Canvas(int width, int height, gdi::COLORREF fill)
        : Canvas(width, height, [fill](int, int) { return fill; })
    {
    }

    gdi::HDC dc() const { return m_context.dc(); }
    gdi::COLORREF at(int x, int y) const { return gdi::GetPixel(m_context.dc(), x, y); }
    void set(int x, int y, gdi::COLORREF c) { gdi::SetPixel(m_context.dc(), x, y, c); }

private:
    gdi::ScopedBitmap m_bitmap; // declared first: the context lets go of it before it is deleted
    gdi::ScopedMemoryDc m_context;
};

} // namespace vt::test
