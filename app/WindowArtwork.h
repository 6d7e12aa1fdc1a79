#pragma once

#include "platform/Picture.h"

#include <QCursor>
#include <QIcon>
#include <QPoint>
#include <QString>

// The main window's artwork, embedded in the executable from assets/ (tools/gen_artwork draws it):
// the background, the program icon in three sizes, the two flags and the pointing-hand cursor. The
// button's faces are not here: they travel in the main window's form file.
namespace vt::artwork {

// Resource paths of the embedded files.
inline const QString kBackground = QStringLiteral(":/vantrel/background.jpg");
inline const QString kIconPattern = QStringLiteral(":/vantrel/icon-%1.png"); // %1: 16, 32, 48
inline const QString kFlagUnitedKingdom = QStringLiteral(":/vantrel/flag-en.png");
inline const QString kFlagSpain = QStringLiteral(":/vantrel/flag-es.png");
inline const QString kHandCursor = QStringLiteral(":/vantrel/hand.png");
inline const QString kMainForm = QStringLiteral(":/vantrel/frmindex.vfm");

inline constexpr int kIconSizes[] = {16, 32, 48};

} // namespace vt::artwork

namespace vt {

// The point of the hand cursor that clicks: the tip of the index finger.
inline constexpr QPoint kHandHotSpot {11, 2};

namespace artwork {

// A picture of an embedded image; an empty picture when the resource is missing or unreadable.
PicturePtr picture(const QString& resourcePath);
// The program icon with every size that is embedded.
QIcon programIcon();
// The pointing hand with its hot spot.
QCursor handCursor();

} // namespace artwork

} // namespace vt
