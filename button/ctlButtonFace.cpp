// The face of the button: its caption and its icon on top of the state picture.
#include "button/ctlButton.h"

#include "platform/Numbers.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextMetrics.h"
#include "skin/ScopedMemoryDc.h"

namespace vt {

namespace {

enum class Layout { Beside, Above, PictureOnly, CaptionOnly };

int R(double v)
{
    return num::toInt32(v);
}

} // namespace

void ctlButton::DrawFace(bool Down)
{
    Label& label = *m_demo_caption;
    const int d2 = Down ? 2 : 0;
    const int d10 = Down ? 10 : 0;
    const int d15 = Down ? 15 : 0;

    // 1. The picture, selected into a memory DC of its own for the length of this call.
    const PicturePtr picture = ButtonPicture();
    ScopedMemoryDc pictureDc;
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
    s.setDrawMode(13);
    s.setDrawStyle(0);
    s.setFontName(label.Font().family());
    s.setFontSize(label.Font().pointSizeF());
    s.setFontBold(label.Font().bold());
    const bool hasCaption = !label.Caption().isEmpty();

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

    // 4. Layout.
    Layout layout = Layout::CaptionOnly;
    if (m_HasPicture)
        layout = !hasCaption ? Layout::PictureOnly
            : static_cast<float>(label.Height() + PH + 200) > static_cast<float>(Height()) ? Layout::Beside
                                                                                            : Layout::Above;

    // 5. Shorten a caption that does not fit by dropping leading characters.
    const QString fullCaption = label.Caption();
    // The label is put back to the full caption on every way out, so Caption never shows the
    // shortened text.
    struct Restore {
        Label& label;
        const QString& full;
        ~Restore()
        {
            if (label.Caption() != full)
                label.setCaption(full);
        }
    } restore{label, fullCaption};
    if (hasCaption) {
        // Whether the caption without its first `dropped` characters is still too wide, measured as
        // the label measures itself.
        const auto tooWide = [&](qsizetype dropped) {
            const QString rest = fullCaption.mid(dropped);
            const auto tw = static_cast<float>(textWidthTwips(rest, label.Font()));
            switch (layout) {
            case Layout::Beside: return static_cast<float>(Width() - 450 - PW) < tw && rest.size() > 1;
            case Layout::Above: return static_cast<float>(Width() - 250) < tw && rest.size() > 1;
            default: return static_cast<float>(Width() - 150) < tw && rest.size() > 3;
            }
        };
        // Dropping characters one at a time until the rest fits measures a long caption once per
        // character, each time in full. A text only narrows as leading characters go, so the first
        // count that fits is found by halving, with a few measurements even for a caption of
        // thousands of characters.
        if (tooWide(0)) {
            qsizetype fits = fullCaption.size();   // an upper bound: nothing left is never too wide
            qsizetype wide = 0;                    // known too wide
            while (fits - wide > 1) {
                const qsizetype middle = wide + (fits - wide) / 2;
                (tooWide(middle) ? wide : fits) = middle;
            }
            label.setCaption(QStringLiteral("...") + fullCaption.mid(fits));
        }
    }

    const double W = Width();
    const double H = Height();
    const double TW = label.Width();
    const double TH = label.Height();

    // 6. The picture, its top-left pixel's colour transparent.
    if (m_HasPicture && drawable) {
        const gdi::COLORREF key = gdi::GetPixel(pictureDc.dc(), 0, 0);
        const int pw = R(PW / 15.0);
        const int ph = R(PH / 15.0);
        int x = 0;
        int y = 0;
        switch (layout) {
        case Layout::Beside:
            x = 10;
            y = R((H - PH) / 2 / 15 + d2);
            break;
        case Layout::Above:
            x = R(((W - PW) / 2 + d2) / 15);
            y = R((H - (TH + PH + 30)) / 2 / 15 + d2);
            break;
        default:
            x = R((W - 20 - PW) / 2 / 15);
            y = R((H - PH) / 2 / 15 + d2);
            break;
        }
        gdi::TransparentBlt(hDC(), x, y, pw, ph, pictureDc.dc(), 0, 0, pw, ph, key);
    }

    // 7. The caption, then the full text back into the label.
    float currentX = 0;
    float currentY = 0;
    const auto w = static_cast<float>(W);
    const auto h = static_cast<float>(H);
    const auto tw = static_cast<float>(TW);
    const auto th = static_cast<float>(TH);
    const auto pwF = static_cast<float>(PW);
    const auto phF = static_cast<float>(PH);
    switch (layout) {
    case Layout::Beside:
        currentX = pwF + (w - pwF - tw) / 2 + static_cast<float>(d10);
        currentY = (h - th) / 2 + static_cast<float>(d15);
        break;
    case Layout::Above:
        currentX = (w - tw) / 2 + static_cast<float>(d10);
        currentY = ((h - (th + phF + 30)) / 2 + phF + (h - 250)) / 2 + static_cast<float>(d15);
        break;
    default:
        currentX = (w - tw) / 2 + static_cast<float>(d10);
        currentY = (h - th) / 2 + static_cast<float>(d15);
        break;
    }
    s.setCurrentY(currentY);
    s.setCurrentX(currentX);
    s.Print(label.Caption());
}

} // namespace vt
