#pragma once

#include "platform/gdi/Rect.h"

#include <QFont>
#include <QString>

#include <cstdint>

namespace vt {

// How the icon and the caption share the face of a button.
enum class FaceArrangement {
    Beside,      // the icon at the left, the caption centred in the rest
    Above,       // the icon centred above the caption: the button is tall enough for both
    PictureOnly, // the icon alone, ten twips left of the middle
    CaptionOnly, // the caption alone, centred
};

// What the face is laid out from. Sizes are in twips; the button has already grown to hold the
// icon, so width and height are its final ones.
struct FaceInput {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool hasPicture = false;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    QString caption;
    QFont font;
    bool down = false; // pressed: the icon moves 2 pixels down, the caption 10 twips right and 15 down
};

// Where everything goes, worked out before anything is painted.
struct FaceLayout {
    FaceArrangement arrangement = FaceArrangement::CaptionOnly;
    // The icon's place on the button's surface, in pixels; empty without an icon.
    gdi::Rect picture;
    // The caption as printed: a caption too wide for its room loses leading characters behind
    // "...", keeping at least three characters without an icon and one with it.
    QString caption;
    // Where printing the caption starts, in twips.
    float captionX = 0;
    float captionY = 0;
};

// The face of a button. Text is measured as the hidden caption label measures itself
// (textWidthTwips, textHeightTwips), and the rounding and float arithmetic of the positions is the
// button's own: a position a twip or a pixel off shows.
FaceLayout layoutFace(const FaceInput& in);

} // namespace vt
