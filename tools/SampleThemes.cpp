/*
 * Builds the three sample themes and turns a theme's styles into named BMP pictures ready for a
 * theme file. sampleThemes gives each theme a frame, slice margins and four styles. themePictures
 * draws every style in the normal, hover and pressed states with drawFace and converts each face
 * with themeBitmapBytes, so pictures come out style by style and state by state.
 * largeThemePictures builds its styles from the picture index instead, with no SampleTheme.
 * kStateNames and the FaceState arrays are indexed by the same k, so their orders must stay alike.
 */
#include "tools/SampleThemes.h"

#include "tools/ThemeBitmap.h"

namespace vt::tools {

namespace {

// These go into FaceFrame; a new value should contain neither byte 0x42 nor 0x4D, since
// themeBitmapBytes rewrites a 0x42 followed by 0x4D and could alter a pixel of this colour.
constexpr gdi::COLORREF kMagenta = 0x00FF00FF;
constexpr gdi::COLORREF kLightPink = 0x00FF95FF;
constexpr gdi::COLORREF kPurple = 0x009E2294;

// The name is read as Latin-1, and a style has no gloss unless asked for.
FaceStyle style(const char* name, QRgb top, QRgb bottom, QRgb border, bool gloss = false)
{
    return FaceStyle {QString::fromLatin1(name), QColor(top), QColor(bottom), QColor(border), gloss};
}

// Same order as the FaceState arrays below, which share its index.
const char* const kStateNames[] = {"normal", "hover", "pressed"};

} // namespace

std::vector<SampleTheme> sampleThemes()
{
    SampleTheme aqua;
    aqua.fileName = QStringLiteral("Aqua.vqs");
    aqua.frame = FaceFrame {QSize(153, 33), 6, kMagenta, QColor(0xF4, 0xF7, 0xFB)};
    aqua.marginX = 8;
    aqua.marginY = 8;
    aqua.styles = {
        style("Azure", 0x4F97E3, 0x2C6CC0, 0x22589E, true),
        style("Sky", 0xF2F7FD, 0xD6E6F7, 0x8DB0D8),
        style("Slate", 0x74849A, 0x4F5D71, 0x3E4A5B),
        style("Teal", 0x36B8AC, 0x1F8D83, 0x19736B, true),
    };

    SampleTheme graphite;
    graphite.fileName = QStringLiteral("Graphite.vqs");
    graphite.frame = FaceFrame {QSize(120, 30), 5, kLightPink, QColor(0xF2, 0xF3, 0xF5)};
    graphite.marginX = 7;
    graphite.marginY = 7;
    graphite.styles = {
        style("Graphite", 0x5E636B, 0x3B3F46, 0x2C2F35),
        style("Silver", 0xFAFAFB, 0xDEE0E4, 0xA7ABB3),
        style("Onyx", 0x363A41, 0x16181C, 0x0C0D10),
        style("Cobalt", 0x4677DD, 0x2B53AA, 0x234690, true),
    };

    SampleTheme emerald;
    emerald.fileName = QStringLiteral("Emerald.vqs");
    emerald.frame = FaceFrame {QSize(140, 36), 10, kPurple, QColor(0xF5, 0xF8, 0xF6)};
    emerald.marginX = 11;
    emerald.marginY = 11;
    emerald.styles = {
        style("Emerald", 0x35CF78, 0x21995A, 0x1A7E49, true),
        style("Jade", 0x23BFA0, 0x148F77, 0x107561),
        style("Amber", 0xF6B74D, 0xDB8D16, 0xB87511),
        style("Ruby", 0xE85A4B, 0xB3382C, 0x942C22),
    };
    return {aqua, graphite, emerald};
}

std::vector<basGeneral::ThemePicture> themePictures(const SampleTheme& theme)
{
    std::vector<basGeneral::ThemePicture> pictures;
    for (const FaceStyle& s : theme.styles) {
        const FaceState states[] = {FaceState::Normal, FaceState::Hover, FaceState::Pressed};
        // The margins go into ThemePicture as marginY first, then marginX, and each style yields
        // three pictures such as "Azure normal", "Azure hover" and "Azure pressed".
        for (int k = 0; k < 3; ++k)
            pictures.push_back({QStringLiteral("%1 %2").arg(s.name, QLatin1String(kStateNames[k])), theme.marginY,
                                theme.marginX, themeBitmapBytes(drawFace(s, states[k], theme.frame))});
    }
    return pictures;
}

std::vector<basGeneral::ThemePicture> largeThemePictures(int count, QSize size)
{
    std::vector<basGeneral::ThemePicture> pictures;
    pictures.reserve(static_cast<std::size_t>(count));
    const FaceFrame frame {size, 4, kMagenta, QColor(0xF4, 0xF7, 0xFB)};
    const FaceState states[] = {FaceState::Normal, FaceState::Hover, FaceState::Pressed};
    for (int k = 0; k < count; ++k) {
        // Every three pictures share one style; for k = 7, styleIndex is 2 and the state is hover,
        // giving "Style 3 hover", hue 74, gloss on, margins 6 and 7.
        const int styleIndex = k / 3;
        // The hue steps 37 degrees per style and wraps at 360, so neighbouring styles differ
        // clearly in colour.
        const int hue = (styleIndex * 37) % 360;
        const FaceStyle s {QStringLiteral("Style %1").arg(styleIndex + 1), QColor::fromHsv(hue, 150, 235),
                           QColor::fromHsv(hue, 190, 185), QColor::fromHsv(hue, 200, 150), styleIndex % 2 == 0};
        pictures.push_back({QStringLiteral("%1 %2").arg(s.name, QLatin1String(kStateNames[k % 3])), 5 + k % 3,
                            5 + styleIndex % 4, themeBitmapBytes(drawFace(s, states[k % 3], frame))});
    }
    return pictures;
}

} // namespace vt::tools
