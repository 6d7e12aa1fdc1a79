// The face of the button: its caption and its icon on top of the state picture.
#include "button/ctlButton.h"

#include "button/FaceLayout.h"
#include "platform/Numbers.h"
#include "platform/controls/Label.h"
#include "platform/controls/SystemColors.h"
#include "platform/gdi/ScopedMemoryDc.h"

namespace vt {

void ctlButton::DrawFace(bool Down)
{
    Label& label = *m_demo_caption;

    // 1. The picture, selected into a memory DC of its own for the length of this call.
    const PicturePtr picture = ButtonPicture();
    gdi::ScopedMemoryDc pictureDc;
    bool drawable = false;
    std::int32_t PW = 0;
    std::int32_t PH = 0;
    if (picture->handle() == 0) {
        m_HasPicture = false;
    } else {
        bool readable = true;
        if (picture->type() == Picture::TypeBitmap && pictureDc) {
            pictureDc.select(picture->handle());
            gdi::BITMAP description {};
            readable = gdi::GetObjectA(picture->handle(), sizeof(description), &description) != 0;
            drawable = readable;
        }
        PW = num::hiMetricToTwips(picture->width());
        PH = num::hiMetricToTwips(picture->height());
        m_HasPicture = readable;
    }

    // 2. Colours and font of the surface.
    DrawingSurface& s = surface();
    s.setForeColor(Enabled() ? label.ForeColor() : 0x888888u);
    s.setBackColor(label.BackColor());
    s.setFontName(label.Font().family());
    s.setFontSize(label.Font().pointSizeF());
    s.setFontBold(label.Font().bold());

    // 3. Grow to hold the picture, height first; each change redraws the button at its new size.
    if (m_HasPicture) {
        if (Height() < PH + 70) {
            setHeight(PH + 70);
            Refresh();
        }
        if (Width() < PW + 70) {
            setWidth(PW + 70);
            Refresh();
        }
    }

    // 4. Where everything goes, at the final size.
    const FaceLayout layout
        = layoutFace({Width(), Height(), m_HasPicture, PW, PH, label.Caption(), label.Font(), Down});

    // 5. The picture, its top-left pixel's colour transparent.
    if (m_HasPicture && drawable) {
        const gdi::COLORREF key = gdi::GetPixel(pictureDc.dc(), 0, 0);
        const gdi::Rect& at = layout.picture;
        gdi::TransparentBlt(hDC(), at.x, at.y, at.width, at.height, pictureDc.dc(), 0, 0, at.width, at.height, key);
    }

    // 6. The caption, shortened where it does not fit.
    s.setCurrentY(layout.captionY);
    s.setCurrentX(layout.captionX);
    s.Print(layout.caption);
}

void ctlButton::DrawFocusMark()
{
    // Every other pixel of a rectangle three pixels inside the edge, starting at its corners, as a
    // focus rectangle is dotted; in the caption's colour, which the style chose to stand out on
    // its faces.
    constexpr int kInset = 3;
    const int right = surface().pixelWidth() - 1 - kInset;
    const int bottom = surface().pixelHeight() - 1 - kInset;
    if (right <= kInset || bottom <= kInset)
        return;
    const gdi::COLORREF colour = resolveColour(Enabled() ? m_demo_caption->ForeColor() : 0x888888u);
    const gdi::HDC dc = hDC();
    for (int x = kInset; x <= right; x += 2) {
        gdi::SetPixel(dc, x, kInset, colour);
        gdi::SetPixel(dc, x, bottom, colour);
    }
    for (int y = kInset; y <= bottom; y += 2) {
        gdi::SetPixel(dc, kInset, y, colour);
        gdi::SetPixel(dc, right, y, colour);
    }
}

} // namespace vt
