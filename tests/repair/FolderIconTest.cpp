/*
 * Checks looksLikeFolder, which takes a picture and answers whether it reads as the shell's folder
 * icon. It is tried first on the fixture's drawn icon arts at several sizes, then on small
 * pictures built by block that sit just inside or just outside each limit: shape, share of the
 * picture, hue, saturation, value and opacity.
 */
#include "repair/FolderIcon.h"

#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

using test::IconArt;

TEST(FolderIcon, TellsTheShellsFoldersOfEveryLookFromOtherIcons)
{
    const struct Case {
        IconArt art;
        bool folder;
    } cases[] = {
        {IconArt::FlatFolder, true},  {IconArt::ManilaFolder, true},   {IconArt::ClassicFolder, true},
        {IconArt::BlueFolder, false}, {IconArt::ProgramWindow, false}, {IconArt::YellowFace, false},
    };
    // Each art is checked at 16, 32, 48 and 256 pixels, so the answer must not depend on the
    // icon's size.
    for (const Case& c : cases)
        for (const int side : {16, 32, 48, 256})
            EXPECT_EQ(looksLikeFolder(test::drawIcon(c.art, side)), c.folder) << int(c.art) << " at " << side;
}

// A 10 x 10 picture with a block of one colour from (x0, y0) to (x1, y1), both inclusive.
QImage block(int x0, int y0, int x1, int y1, QRgb colour, QRgb rest = 0)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    // The rest defaults to 0, which is fully transparent, so only the block is opaque unless a
    // rest colour is given.
    image.fill(rest);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            image.setPixel(x, y, colour);
    return image;
}

TEST(FolderIcon, DecidesAtTheLimitsWorkedOutByHand)
{
    const QRgb amber = qRgb(0xFF, 0xC0, 0x40); // hue 60 * (0xC0 - 0x40) / (0xFF - 0x40) = 40.2°
    const struct Case {
        const char* what;
        QImage icon;
        bool folder;
    } cases[] = {
        {"10 x 5 of amber: half the picture, twice as wide as tall", block(0, 0, 9, 4, amber), true},
        {"10 x 4: 2.5 times as wide as tall", block(0, 0, 9, 3, amber), false},
        {"6 x 5: 1.2 times", block(0, 0, 5, 4, amber), true},
        {"5 x 5: square", block(0, 0, 4, 4, amber), false},
        {"5 x 4: 20 pixels, less than a quarter of 100", block(0, 0, 4, 3, amber), false},
        {"amber on an opaque grey rest: 50 of 100 opaque", block(0, 0, 9, 4, amber, qRgb(0x80, 0x80, 0x80)), true},
        {"hue 29.4° (orange)", block(0, 0, 9, 4, qRgb(0xFF, 0x7D, 0x00)), false},
        {"hue 30°", block(0, 0, 9, 4, qRgb(0xFF, 0x80, 0x01)), true},
        {"hue 63.5° (green above red)", block(0, 0, 9, 4, qRgb(0xF0, 0xFF, 0x00)), true},
        {"hue 65.2° (lime)", block(0, 0, 9, 4, qRgb(0xE9, 0xFF, 0x00)), false},
        {"saturation 0.34", block(0, 0, 9, 4, qRgb(0xFF, 0xE0, 0xA9)), false},
        {"value 0.49 (olive-brown)", block(0, 0, 9, 4, qRgb(0x7D, 0x60, 0x20)), false},
        {"half transparent amber (alpha 127)", block(0, 0, 9, 4, qRgba(0xFF, 0xC0, 0x40, 127)), false},
    };
    // The cases come in pairs that bracket each limit: 10 x 5 (aspect 2) passes and 10 x 4 (2.5)
    // fails, 6 x 5 (1.2) passes and 5 x 5 fails, hue 30° passes and 29.4° fails, 63.5° passes and
    // 65.2° fails.
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeFolder(c.icon), c.folder) << c.what;
    // A null image is never taken for a folder.
    EXPECT_FALSE(looksLikeFolder(QImage()));
}

} // namespace
} // namespace vt::repair
