#include "tools/ArtworkButtonFaces.h"

#include "button/ctlButton.h"
#include "tools/SampleThemes.h"

#include <stdexcept>

namespace vt::tools {

std::array<PicturePtr, 3> mainButtonFaces()
{
    for (const SampleTheme& theme : sampleThemes()) {
        for (const FaceStyle& style : theme.styles) {
            if (style.name != kMainButtonStyle)
                continue;
            const PicturePtr normal = Picture::fromImage(drawFace(style, FaceState::Normal, theme.frame));
            // The sample style's own hover is only a shade lighter, too little to see on a face this
            // pale: the main window's button lights up in a clear blue instead, with a darker rim.
            FaceStyle highlighted = style;
            highlighted.top = QColor(0xD6, 0xEC, 0xFF);
            highlighted.bottom = QColor(0x9C, 0xCE, 0xF5);
            highlighted.border = QColor(0x2F, 0x76, 0xB5);
            highlighted.gloss = false;
            const PicturePtr hover = Picture::fromImage(drawFace(highlighted, FaceState::Normal, theme.frame));
            const PicturePtr pressed = Picture::fromImage(drawFace(style, FaceState::Pressed, theme.frame));
            ctlButton button;
            button.Move(0, 0, 2295, 495);
            button.setBackColor(0x00FFFFFFu);
            button.SetSkin(normal, hover, pressed, kMainButtonStyleCords, 19, 20);
            return {button.PicState1(), button.PicState2(), button.PicState3()};
        }
    }
    throw std::runtime_error("the sample themes have no style named Sky");
}

} // namespace vt::tools
