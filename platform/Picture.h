#pragma once

#include "platform/LoadBudget.h"
#include "platform/gdi/Gdi.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

namespace vt {

class Picture;
// Pictures are held by reference: assigning a PicturePtr shares the object rather than copying it.
using PicturePtr = std::shared_ptr<Picture>;

// The runtime's picture object: a bitmap handle (0 when empty), a type (1 = bitmap, 0 = none) and a
// width and height in HiMetric (1/100 mm, from pixels at 96 dpi). It owns its bitmap and deletes it
// when the last reference goes.
class Picture {
public:
    static constexpr int TypeNone = 0;
    static constexpr int TypeBitmap = 1;
    // Pictures wider or higher than this are refused before any pixel is allocated.
    static constexpr int kMaxDimension = LoadBudget::kMaxSide;

    static PicturePtr empty();
    // Decodes BMP bytes (bytes after the bitmap are ignored). Data that is no picture, a bitmap cut
    // short of the pixel data its header declares, and a bitmap over the size cap raise a
    // RuntimeError (InvalidPicture) with a description. While a LoadBudget is open the declared size
    // is charged to it first. Pixels that cannot be allocated raise RuntimeError(OutOfMemory):
    // every allocation is checked, so a picture is never silently empty or 0 x 0.
    static PicturePtr fromBmp(const QByteArray& bytes);
    // How many bytes from the start of BMP bytes fromBmp reads, where the headers alone tell: for
    // the kind themes hold (a 40-byte header, 24 bits per pixel, uncompressed, the pixels right
    // after the header, a size within the cap) it is the headers and the rows of pixels, and fromBmp
    // gives the same picture, or the same error, for any bytes that begin with that many of these.
    // 0 for every other kind and when the 54 bytes of the headers are not all given.
    static qsizetype decodedLength(const QByteArray& start);
    static PicturePtr fromImage(const QImage& image);
    // The same for an image that owns its pixels: the picture takes them over without a copy.
    static PicturePtr fromImage(QImage&& image);
    // A new picture holding a copy of a bitmap's pixels (an empty picture for no bitmap).
    static PicturePtr fromBitmap(gdi::HBITMAP bitmap);

    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    gdi::HBITMAP handle() const { return m_handle; }
    int type() const { return m_handle ? TypeBitmap : TypeNone; }
    std::int32_t width() const { return m_widthHiMetric; }   // HiMetric
    std::int32_t height() const { return m_heightHiMetric; } // HiMetric
    int pixelWidth() const;
    int pixelHeight() const;
    QImage image() const;     // a copy of the pixels (RGB32), null when empty; OutOfMemory if no room
    QByteArray toBmp() const; // 24-bit BMP bytes; empty for an empty picture; OutOfMemory if no room

private:
    Picture() = default;
    gdi::HBITMAP m_handle = 0;
    std::int32_t m_widthHiMetric = 0;
    std::int32_t m_heightHiMetric = 0;
};

// A picture that can be shown: an object with a bitmap. A missing picture and an empty one are
// alike "no picture", so an empty picture gives the plain look rather than a blank one.
inline bool holdsPicture(const PicturePtr& picture)
{
    return picture && picture->handle() != 0;
}

} // namespace vt
