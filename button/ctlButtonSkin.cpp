// Applying a style to the button and composing its state pictures for its size.
#include "button/ctlButton.h"

#include "button/SkinCords.h"
#include "platform/Numbers.h"
#include "platform/controls/Label.h"
#include "platform/controls/SystemColors.h"
#include "platform/services/Services.h"
#include "skin/BusyGate.h"
#include "skin/SkinComposer.h"
#include "skin/SkinLayout.h"

#include <QStringList>

namespace vt {

using basGeneral::SubBusy;
using basGeneral::WaitWhileBusy;

// SetSkin stores the three state pictures, the theme numbers and the cords string, unless the
// first picture holds nothing, in which case nothing changes. A call that does not come from the
// button itself also reports each property as changed and then recomposes the faces for the
// current size.
void ctlButton::SetSkin(const PicturePtr& stdState1, const PicturePtr& stdState2, const PicturePtr& stdState3,
                        const QString& Cords, std::int16_t File, std::int16_t Selection, bool calledByButton)
{
    WaitWhileBusy(2, 0, QStringLiteral("SetSkin"));
    // SubBusy stays set until the stored values are complete, and each way out of this method
    // clears it again.
    SubBusy = num::kTrue;
    if (!holdsPicture(stdState1)) {
        SubBusy = num::kFalse;
        return;
    }
    m_theme_file_no = File;
    m_theme_no = Selection;
    m_PicState1 = stdState1;
    m_PicState2 = stdState2;
    m_PicState3 = stdState3;
    if (!calledByButton) {
        PropertyChanged(QStringLiteral("PicState1"));
        PropertyChanged(QStringLiteral("PicState2"));
        PropertyChanged(QStringLiteral("PicState3"));
        PropertyChanged(QStringLiteral("Skin_Cords"));
    }
    m_Skin_Cords = Cords;
    SubBusy = num::kFalse;
    if (!calledByButton)
        ResizenSave(true);
    // Draw runs only after SubBusy is cleared.
    Draw(false, 0);
}

// ResizenSave puts the button's own width and height into the cords and keeps the six margins. It
// redraws each state picture that is present through DrawSkin and takes the surface image as the
// new picture. With Save set, each recomposed picture is reported as changed.
void ctlButton::ResizenSave(bool Save)
{
    WaitWhileBusy(2, 0, QStringLiteral("Resizensave"));
    SubBusy = num::kTrue;
    // Waiting events run here while SubBusy is already set.
    services().pump().pump();
    if (holdsPicture(m_PicState1)) {
        // The size becomes the button's own; the six margins are kept as numbers.
        const auto old = SkinCords::read(m_Skin_Cords);
        QStringList margins;
        // Fields 2 to the end are the margins. For example, cords "100,50,4,4,5,5,6,6" on a 1200
        // by 600 button become "1200,600,4,4,5,5,6,6".
        for (std::size_t i = 2; i < SkinCords::kFields; ++i)
            margins << SkinCords::number(old[i]);
        const auto width = static_cast<float>(Width());
        const auto height = static_cast<float>(Height());
        m_Skin_Cords = QStringList {SkinCords::number(width), SkinCords::number(height)}.join(QLatin1Char(','))
            + QLatin1Char(',') + margins.join(QLatin1Char(','));
        // A height that does not read as greater than zero, such as 0 or one that fails to parse,
        // gives the default width and height instead.
        if (!(SkinCords::read(m_Skin_Cords)[1] > 0))
            m_Skin_Cords
                = QStringLiteral("%1,%2,").arg(basGeneral::kDefaultSkinWidth).arg(basGeneral::kDefaultSkinHeight)
                + margins.join(QLatin1Char(','));

        surface().setBackColor(m_demo_caption->BackColor());
        // Each composition starts from a bare surface in the caption's back color.
        surface().setPicture(nullptr);
        const auto c = SkinCords::read(m_Skin_Cords);
        struct Row {
            PicturePtr* picture;
            std::size_t marginX;
            const char* name;
        };
        const Row rows[]
            = {{&m_PicState1, 2, "PicState1"}, {&m_PicState2, 4, "PicState2"}, {&m_PicState3, 6, "PicState3"}};
        for (const Row& row : rows) {
            // A state picture that a damaged bag left out stays out: there is nothing to compose.
            if (*row.picture) {
                std::int32_t marginX = num::toInt32(c[row.marginX]);
                std::int32_t marginY = num::toInt32(c[row.marginX + 1]);
                std::int32_t w = num::toInt32(c[0]);
                std::int32_t h = num::toInt32(c[1]);
                ScreenInfo& screen = services().screen();
                basGeneral::DrawSkin(*row.picture, hDC(), marginX, marginY, w, h, num::kTrue, kButtonFace,
                                     {screen.twipsPerPixelX(), screen.twipsPerPixelY()});
                *row.picture = surface().Image();
                if (Save)
                    PropertyChanged(QString::fromLatin1(row.name));
            }
            // The surface is cleared after every row, even a skipped one, so the next picture is
            // composed on a blank surface.
            surface().Cls();
        }
    }
    SubBusy = num::kFalse;
    Draw(false, 0);
}

} // namespace vt
