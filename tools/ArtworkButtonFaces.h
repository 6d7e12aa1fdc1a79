#pragma once

#include "platform/Picture.h"

#include <QString>

#include <array>

// The unlock button's three faces (normal, hover, pressed), 153 x 33 pixels: the "Sky" style of the
// Aqua sample theme, put on a ctlButton of the main window's size with its own SetSkin, which
// composes them with ResizenSave. The light style keeps the caption in the button-text colour
// readable.
namespace vt::tools {

inline const QString kMainButtonStyle = QStringLiteral("Sky");
// The style's slice margins as the style page hands them to SetSkin: 4 pixels each way.
inline const QString kMainButtonStyleCords = QStringLiteral("1000,300,60,60,60,60,60,60");
inline const std::array<QString, 3> kMainButtonFaceFiles
    = {QStringLiteral("button-normal.bmp"), QStringLiteral("button-hover.bmp"), QStringLiteral("button-pressed.bmp")};

// Needs a QApplication (the button is a widget).
std::array<PicturePtr, 3> mainButtonFaces();

} // namespace vt::tools
