/*
 * Tests how ctlButton takes a skin: three style pictures and an eight-field cords string are
 * turned into state pictures sized to the button, and Skin_Cords is rewritten with the button's
 * size. SetSkin's last argument chooses the path. With false, SetSkin composes new pictures and
 * sends property notifications to the host. With true, it keeps the pictures and cords as given.
 * Buttons loaded with ReadProperties recompose on every resize without notifying, and the
 * SkinCords helpers that read and print each field are checked at the end.
 */
#include "ButtonFixture.h"

#include "button/SkinCords.h"
#include "platform/Numbers.h"
#include "platform/controls/PropertyBag.h"
#include "skin/BusyGate.h"
#include "skin/SkinLayout.h"

#include <vector>

namespace vt::test {
namespace {

using V = PropertyValue;

class ButtonSkin : public ButtonTest {
protected:
    void applyStyle(const QString& cords)
    {
        // File number 3 and theme number 7 are stored as given, and false takes the composing path
        // that notifies the host.
        button->SetSkin(styleNormal, styleHover, stylePressed, cords, 3, 7, false);
    }
    // Style pictures of 20 x 20 pixels, one colour each.
    PicturePtr styleNormal = solidPicture(20, 20, 0x204080);
    PicturePtr styleHover = solidPicture(20, 20, 0x00FF00);
    PicturePtr stylePressed = solidPicture(20, 20, 0xFF0000);
};

TEST_F(ButtonSkin, AStyleFromThePageIsComposedForTheButtonsSize)
{
    // The fixture's button is 2295 x 495 twips, 153 x 33 pixels at the 15 twips per pixel used
    // below; the first two fields become that size.
    applyStyle(QStringLiteral("1000,300,60,60,60,60,60,60"));
    EXPECT_EQ(button->Skin_Cords(), QStringLiteral("2295,495,60,60,60,60,60,60"));
    // The three pictures are notified on each side of Skin_Cords, so a listener sees both the
    // pictures and the new cords.
    EXPECT_EQ(
        notified,
        (QStringList {"PicState1", "PicState2", "PicState3", "Skin_Cords", "PicState1", "PicState2", "PicState3"}));
    EXPECT_EQ(button->theme_file_no(), 3);
    EXPECT_EQ(button->theme_no(), 7);
    for (const PicturePtr& state : {button->PicState1(), button->PicState2(), button->PicState3()}) {
        ASSERT_TRUE(state && state->handle());
        // 2295 / 15 = 153 and 495 / 15 = 33: each state picture is exactly the button's size.
        EXPECT_EQ(state->pixelWidth(), 153);
        EXPECT_EQ(state->pixelHeight(), 33);
    }
    // New pictures of the composition, not the style's own; a solid style stays solid.
    EXPECT_NE(button->PicState1(), styleNormal);
    // (76, 16) is about the middle of the 153 x 33 hover picture, far from any slice edge.
    EXPECT_EQ(button->PicState2()->image().pixel(76, 16), qRgb(0, 255, 0));
    EXPECT_EQ(button->CurrentState(), 0);
    // The busy counter must be back at zero once composing has finished.
    EXPECT_EQ(basGeneral::SubBusy, 0);
}

TEST_F(ButtonSkin, ACallFromTheButtonItselfTakesThePicturesAsTheyAre)
{
    // With true, nothing is notified and the style pictures and cords are kept unchanged.
    button->SetSkin(styleNormal, styleHover, stylePressed, QStringLiteral("1000,300,60,60,60,60,60,60"), 1, 2, true);
    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(button->PicState1(), styleNormal);
    EXPECT_EQ(button->Skin_Cords(), QStringLiteral("1000,300,60,60,60,60,60,60"));
    EXPECT_EQ(button->surface().Picture(), styleNormal);
}

TEST_F(ButtonSkin, WithoutANormalPictureNothingChanges)
{
    basGeneral::SubBusy = 0;
    // A null normal picture and an empty one are both refused before any state is touched.
    button->SetSkin(nullptr, styleHover, stylePressed, QStringLiteral("1,2,3,4,5,6,7,8"), 1, 2, false);
    button->SetSkin(Picture::empty(), styleHover, stylePressed, QStringLiteral("1,2,3,4,5,6,7,8"), 1, 2, false);
    EXPECT_FALSE(button->PicState1());
    EXPECT_TRUE(button->Skin_Cords().isEmpty());
    EXPECT_EQ(button->theme_file_no(), 0);
    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(basGeneral::SubBusy, 0);
}

TEST_F(ButtonSkin, RewritesSkinCordsWithTheSizeAndEightWholeFields)
{
    struct Case {
        const char* cords;
        std::int32_t height;
        const char* expected;
    };
    // Trace: a ninth field (99) is dropped; "60.0" and " 60" read as 60; "30x" gives 30, "abc" and
    // "" give 0; missing fields are padded with 0; a zero-height button keeps 1000,300.
    const Case cases[] = {
        {"1000,300,60.0, 60,60,60,60,60,99", 495, "2295,495,60,60,60,60,60,60"},
        {"1000,300,45,30x,abc,,7,8", 495, "2295,495,45,30,0,0,7,8"},
        {"1000,300,60,60", 495, "2295,495,60,60,0,0,0,0"},
        {"1000,300,60,60,60,60,60,60", 0, "1000,300,60,60,60,60,60,60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cords);
        // Each case resizes first, because the rewritten size comes from the button and not from
        // the cords.
        button->Move(0, 0, 2295, c.height);
        applyStyle(QString::fromLatin1(c.cords));
        EXPECT_EQ(button->Skin_Cords(), QString::fromLatin1(c.expected));
    }
}

TEST_F(ButtonSkin, AButtonWithoutHeightComposesFor1000By300Twips)
{
    using basGeneral::detail::SliceRect;
    button->Move(0, 0, 2295, 0);
    applyStyle(QStringLiteral("1000,300,60,60,60,60,60,60"));
    // The composer writes its default size back and cuts each state picture's slices for it.
    EXPECT_EQ(button->Skin_Cords(), QStringLiteral("1000,300,60,60,60,60,60,60"));
    for (const PicturePtr& style : {styleNormal, styleHover, stylePressed}) {
        // The style's size is converted to twips, so layoutSkin works in twips throughout, with 15
        // twips per pixel in both directions.
        const auto s = basGeneral::detail::layoutSkin(1000, 300, 60, 60, num::hiMetricToTwips(style->width()),
                                                      num::hiMetricToTwips(style->height()), 15, 15)
                           .slices;
        // Corners of px(60) = 4 pixels; the far ones at px(1000 - 60) = 63 and py(300 - 60) = 16.
        EXPECT_EQ(s[0], (SliceRect {{0, 0, 4, 4}, {0, 0, 4, 4}}));
        EXPECT_EQ(s[1].dest.x, 63);
        EXPECT_EQ(s[2].dest.y, 16);
        // The centre: px(1000 - 120 + 5) = 59 by py(300 - 120 + 5) = 12 pixels.
        EXPECT_EQ(s[8].dest.width, 59);
        EXPECT_EQ(s[8].dest.height, 12);
    }
}

// Pictures read from a bag are already 153 x 33, so only the resize makes the button compose
// again.
TEST_F(ButtonSkin, ALoadedButtonRecomposesOnResizeWithoutTellingTheHost)
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("PicState1"), V::picture(solidPicture(153, 33, 0x204080)));
    bag.WriteProperty(QStringLiteral("PicState2"), V::picture(solidPicture(153, 33, 0x00FF00)));
    bag.WriteProperty(QStringLiteral("PicState3"), V::picture(solidPicture(153, 33, 0xFF0000)));
    bag.WriteProperty(QStringLiteral("Skin_Cords"), V::text(QStringLiteral("2295,495,60,60,60,60,60,60")));
    button->ReadProperties(bag);
    // Once the bag is cleared, new pictures can only replace the button's own, which the live
    // count checks.
    bag.clear(); // the button holds the only references
    const std::size_t live = gdi::liveObjectCount();
    button->setWidth(3000);
    EXPECT_EQ(button->Skin_Cords(), QStringLiteral("3000,495,60,60,60,60,60,60"));
    // 3000 / 15 = 200 pixels; solidPicture's 0xFF0000 reads back as qRgb(0, 0, 255), so the colour
    // runs blue, green, red.
    EXPECT_EQ(button->PicState3()->pixelWidth(), 200);
    EXPECT_EQ(button->PicState3()->image().pixel(199, 32), qRgb(0, 0, 255));
    button->setHeight(600);
    // 600 / 15 = 40 pixels high.
    EXPECT_EQ(button->PicState1()->pixelHeight(), 40);
    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(gdi::liveObjectCount(), live); // each picture replaced by one of the new size
}

TEST_F(ButtonSkin, APlacedButtonOnlyRedrawsOnResize)
{
    // Placed as they are (true), the pictures and cords stay unchanged when the button is resized.
    button->SetSkin(styleNormal, styleHover, stylePressed, QStringLiteral("1000,300,60,60,60,60,60,60"), 1, 2, true);
    button->setWidth(3000);
    EXPECT_EQ(button->PicState1(), styleNormal);
    EXPECT_EQ(button->Skin_Cords(), QStringLiteral("1000,300,60,60,60,60,60,60"));
}

TEST(SkinCords, ReadsTheNumberAtTheStartOfAField)
{
    // Spaces anywhere are skipped ("6 0" is 60), trailing text stops the number ("7e" is 7), and a
    // field with no number ("+", "abc", "") gives 0.
    const std::pair<const char*, double> cases[] = {
        {"60", 60},     {"60.0", 60}, {" 60", 60}, {"6 0", 60}, {"60px", 60}, {"-15", -15},
        {"1.5e2", 150}, {"7e", 7},    {"", 0},     {"abc", 0},  {"+", 0},     {".5", 0.5},
    };
    for (const auto& [field, expected] : cases)
        EXPECT_EQ(SkinCords::leadingNumber(QString::fromLatin1(field)), expected) << field;
    // Whole values print without ".0"; fractions keep their digits.
    EXPECT_EQ(SkinCords::number(60.0), QStringLiteral("60"));
    EXPECT_EQ(SkinCords::number(-1000.0), QStringLiteral("-1000"));
    EXPECT_EQ(SkinCords::number(62.5), QStringLiteral("62.5"));
}

} // namespace
} // namespace vt::test
