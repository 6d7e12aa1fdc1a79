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

// The room the face keeps, in twips unless said otherwise.
namespace faceRoom {
// The icon goes above the caption only where both fit in the height with this much to spare.
constexpr std::int32_t kSpareAbove = 200;
// The width a caption may not take, beside the icon (besides the icon's own width), above it, and
// without it.
constexpr std::int32_t kBesideMargin = 450;
constexpr std::int32_t kAboveMargin = 250;
constexpr std::int32_t kAloneMargin = 150;
// With the icon above, the icon and the caption are centred as one block with this gap between them,
// and the caption's top lies halfway between the icon's bottom and this far above the bottom edge.
constexpr std::int32_t kAboveGap = 30;
constexpr std::int32_t kAboveCaptionBottom = 250;
// The icon beside the caption stands this many pixels from the left edge; the icon alone is
// centred in the width less this many twips (ten twips left of the middle).
constexpr std::int32_t kBesidePictureLeft = 10;
constexpr std::int32_t kAloneNarrowing = 20;
// A pressed button moves its icon down by pixels, its caption right and down by twips.
constexpr int kPressedPictureDown = 2;
constexpr float kPressedCaptionRight = 10.0f;
constexpr float kPressedCaptionDown = 15.0f;
} // namespace faceRoom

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
