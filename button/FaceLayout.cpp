#include "button/FaceLayout.h"

#include "platform/Numbers.h"
#include "platform/controls/TextMetrics.h"

namespace vt {

namespace {

int R(double v)
{
    return num::toInt32(v);
}

FaceArrangement arrange(const FaceInput& in)
{
    if (!in.hasPicture)
        return FaceArrangement::CaptionOnly;
    if (in.caption.isEmpty())
        return FaceArrangement::PictureOnly;
    const std::int32_t captionHeight = textHeightTwips(in.caption, in.font);
    return static_cast<float>(captionHeight + in.pictureHeight + faceRoom::kSpareAbove) > static_cast<float>(in.height)
        ? FaceArrangement::Beside
        : FaceArrangement::Above;
}

// The caption shortened from the front until it fits the room its arrangement leaves.
QString fittedCaption(const FaceInput& in, FaceArrangement arrangement)
{
    const QString& full = in.caption;
    if (full.isEmpty())
        return full;
    // Whether the caption without its first `dropped` characters is still too wide.
    const auto tooWide = [&](qsizetype dropped) {
        const QString rest = full.mid(dropped);
        const auto tw = static_cast<float>(textWidthTwips(rest, in.font));
        switch (arrangement) {
        case FaceArrangement::Beside:
            return static_cast<float>(in.width - faceRoom::kBesideMargin - in.pictureWidth) < tw && rest.size() > 1;
        case FaceArrangement::Above:
            return static_cast<float>(in.width - faceRoom::kAboveMargin) < tw && rest.size() > 1;
        default:
            return static_cast<float>(in.width - faceRoom::kAloneMargin) < tw && rest.size() > 3;
        }
    };
    if (!tooWide(0))
        return full;
    // Dropping characters one at a time until the rest fits measures a long caption once per
    // character, each time in full. A text only narrows as leading characters go, so the first
    // count that fits is found by halving, with a few measurements even for a caption of thousands
    // of characters.
    qsizetype fits = full.size(); // an upper bound: nothing left is never too wide
    qsizetype wide = 0;           // known too wide
    while (fits - wide > 1) {
        const qsizetype middle = wide + (fits - wide) / 2;
        (tooWide(middle) ? wide : fits) = middle;
    }
    return QStringLiteral("...") + full.mid(fits);
}

} // namespace

FaceLayout layoutFace(const FaceInput& in)
{
    FaceLayout layout;
    layout.arrangement = arrange(in);
    layout.caption = fittedCaption(in, layout.arrangement);

    const double W = in.width;
    const double H = in.height;
    const double PW = in.pictureWidth;
    const double PH = in.pictureHeight;
    const double TH = textHeightTwips(layout.caption, in.font);
    const int d2 = in.down ? faceRoom::kPressedPictureDown : 0;
    constexpr int perPixel = num::kTwipsPerPixel;

    if (in.hasPicture) {
        gdi::Point at;
        switch (layout.arrangement) {
        case FaceArrangement::Beside:
            at = {faceRoom::kBesidePictureLeft, R((H - PH) / 2 / perPixel + d2)};
            break;
        // The pressed offset is added in twips here, before the division: the icon moves less.
        case FaceArrangement::Above:
            at = {R(((W - PW) / 2 + d2) / perPixel), R((H - (TH + PH + faceRoom::kAboveGap)) / 2 / perPixel + d2)};
            break;
        default:
            at = {R((W - faceRoom::kAloneNarrowing - PW) / 2 / perPixel), R((H - PH) / 2 / perPixel + d2)};
            break;
        }
        layout.picture = gdi::Rect(at, {R(PW / perPixel), R(PH / perPixel)});
    }

    // The caption's place is worked out in floats, as the label's extent is.
    const auto w = static_cast<float>(W);
    const auto h = static_cast<float>(H);
    const auto tw = static_cast<float>(textWidthTwips(layout.caption, in.font));
    const auto th = static_cast<float>(TH);
    const auto pw = static_cast<float>(PW);
    const auto ph = static_cast<float>(PH);
    const float d10 = in.down ? faceRoom::kPressedCaptionRight : 0.0f;
    const float d15 = in.down ? faceRoom::kPressedCaptionDown : 0.0f;
    switch (layout.arrangement) {
    case FaceArrangement::Beside:
        layout.captionX = pw + (w - pw - tw) / 2 + d10;
        layout.captionY = (h - th) / 2 + d15;
        break;
    case FaceArrangement::Above:
        layout.captionX = (w - tw) / 2 + d10;
        layout.captionY
            = ((h - (th + ph + faceRoom::kAboveGap)) / 2 + ph + (h - faceRoom::kAboveCaptionBottom)) / 2 + d15;
        break;
    default:
        layout.captionX = (w - tw) / 2 + d10;
        layout.captionY = (h - th) / 2 + d15;
        break;
    }
    return layout;
}

} // namespace vt
