/*
 * Tests ctlButton's properties on the ButtonTest fixture, which records property notifications in
 * `notified`, clicks, and message boxes through the service doubles. ButtonPicture accepts icons
 * of 1 to 128 pixels and refuses others with an error box. Each setter notifies the host, and the
 * button redraws in its normal state. Writing a button into a PropertyBag and reading it into a
 * second one reproduces it. Reading tolerates an empty bag and values of the wrong kind, and
 * writing stores only what differs from the defaults.
 */
#include "ButtonFixture.h"

#include "platform/controls/Label.h"
#include "platform/controls/PropertyBag.h"
#include "platform/controls/SystemColors.h"

namespace vt::test {
namespace {

using V = PropertyValue;

// No members of its own; it only names the suite.
class ButtonProperties : public ButtonTest { };

TEST_F(ButtonProperties, AcceptsIconsOfOneTo128PixelsAndRefusesOthersWithTheMessage)
{
    struct Case {
        int side; // pixels each way, 0 for the empty picture
        bool accepted;
    };
    // Both limits, 1 and 128, are accepted; one past the top and the empty picture are refused.
    const Case cases[] = {{128, true}, {1, true}, {129, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // Kept so a refused picture can be shown to leave the earlier one in place.
        const PicturePtr before = button->ButtonPicture();
        services.messageBox.shown.clear();
        notified.clear();
        const PicturePtr icon = c.side ? solidPicture(c.side, c.side, 0xFF0000) : Picture::empty();
        button->setButtonPicture(icon);
        if (c.accepted) {
            EXPECT_EQ(button->ButtonPicture(), icon);
            EXPECT_TRUE(button->HasPicture());
            // Exactly one notification, under the name BtnPicture rather than the setter's name.
            EXPECT_EQ(notified, QStringList {QStringLiteral("BtnPicture")});
            EXPECT_TRUE(services.messageBox.shown.empty());
        } else {
            EXPECT_EQ(button->ButtonPicture(), before);
            EXPECT_TRUE(notified.isEmpty());
            ASSERT_EQ(services.messageBox.shown.size(), 1u);
            EXPECT_EQ(
                services.messageBox.shown[0].text,
                QStringLiteral("Invalid Picture or Invalid Picture Size! Supports only Maximum 128x128 Pictures!"));
            EXPECT_EQ(services.messageBox.shown[0].title, QStringLiteral("Error"));
            EXPECT_EQ(services.messageBox.shown[0].style, 16);
        }
    }
}

TEST_F(ButtonProperties, NotifiesTheHostOfEachAssignmentAndRedrawsNormal)
{
    // Drawn in the pressed state first, so the check below shows that the caption setter redraws
    // as normal (state 0).
    button->Draw(true, 2);
    button->setCaption(QStringLiteral("Desbloquear"));
    EXPECT_EQ(button->CurrentState(), 0);
    button->setForeColor(0x0000FF);
    button->setBackColor(0x00FFFF);
    button->setFont(QFont(QStringLiteral("DejaVu Sans")));
    button->setEnabled(false);
    button->setToolbarMode(true);
    // The names follow the order of the setter calls, in the host's spelling, such as Forecolor
    // for setForeColor.
    EXPECT_EQ(notified, (QStringList {"Caption", "Forecolor", "Backcolor", "Font", "Enabled", "ToolbarMode"}));
    EXPECT_EQ(button->Caption(), QStringLiteral("Desbloquear"));
    EXPECT_EQ(button->ForeColor(), 0x0000FFu);
    EXPECT_EQ(button->BackColor(), 0x00FFFFu);
    EXPECT_FALSE(button->Enabled());
    EXPECT_TRUE(button->ToolbarMode());
    EXPECT_GE(services.pump.pumps, 1);
}

TEST_F(ButtonProperties, WrittenAndReadBackGivesTheSameButton)
{
    // A different colour at nearly every pixel, so the comparison of the copy's first state
    // picture with it would catch lost or moved rows and columns, not only a wrong colour.
    QImage art(153, 33, QImage::Format_RGB32);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 153; ++x)
            art.setPixel(x, y, qRgb(x, y * 7, 90));
    const PicturePtr normal = Picture::fromImage(art);
    const PicturePtr hover = solidPicture(153, 33, 0x00FF00);
    const PicturePtr pressed = solidPicture(153, 33, 0xFF0000);
    PropertyBag stored;
    // Lower-case keys, yet the copy's state pictures equal these, so ReadProperties finds keys
    // regardless of case.
    stored.WriteProperty(QStringLiteral("picstate1"), V::picture(normal));
    stored.WriteProperty(QStringLiteral("picstate2"), V::picture(hover));
    stored.WriteProperty(QStringLiteral("picstate3"), V::picture(pressed));
    stored.WriteProperty(QStringLiteral("skin_cords"), V::text(QStringLiteral("2295,495,60,60,60,60,60,60")));
    stored.WriteProperty(QStringLiteral("theme_file_no"), V::int16(4));
    stored.WriteProperty(QStringLiteral("theme_no"), V::int16(9));
    stored.WriteProperty(QStringLiteral("enabled"), V::int32(-1));
    button->ReadProperties(stored);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(11.5);
    font.setBold(true);
    button->setFont(font);
    button->setCaption(QStringLiteral("Desbloquear"));
    button->setForeColor(0x0000FF);
    button->setToolbarMode(true);
    button->setButtonPicture(solidPicture(16, 16, 0x00FFFF));
    PropertyBag bag;
    button->WriteProperties(bag);

    ctlButton copy;
    copy.setObjectName(QStringLiteral("cmd_desbloquear"));
    // The copy takes the size the icon left the first button, not the fixture's 2295 x 495.
    copy.Move(0, 0, button->Width(), button->Height());
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Desbloquear"));
    EXPECT_EQ(copy.Font().family(), font.family());
    EXPECT_EQ(copy.Font().pointSizeF(), 11.5);
    EXPECT_TRUE(copy.Font().bold());
    EXPECT_EQ(copy.ForeColor(), 0x0000FFu);
    // BackColor was never set on the first button, so the copy keeps the default face colour.
    EXPECT_EQ(copy.BackColor(), kButtonFace);
    EXPECT_EQ(copy.theme_file_no(), 4);
    EXPECT_EQ(copy.theme_no(), 9);
    EXPECT_TRUE(copy.ToolbarMode());
    EXPECT_TRUE(copy.Enabled());
    EXPECT_TRUE(copy.HasPicture());
    EXPECT_TRUE(copy.PropertiesLoaded());
    EXPECT_EQ(copy.Skin_Cords(), button->Skin_Cords());
    EXPECT_EQ(copy.ButtonPicture()->image(), button->ButtonPicture()->image());
    EXPECT_EQ(copy.PicState1()->image(), art);
    EXPECT_EQ(copy.PicState2()->image(), hover->image());
    EXPECT_EQ(copy.PicState3()->image(), pressed->image());
}

TEST_F(ButtonProperties, ABagWithoutKeysGivesADisabledButtonNamedAfterItselfWithoutSkin)
{
    button->setDisplayName(QStringLiteral("cmd_desbloquear"));
    // With no keys, Enabled falls to off, the caption becomes the display name, and the skin
    // coordinates become all zeros.
    button->ReadProperties(PropertyBag());
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(button->Caption(), QStringLiteral("cmd_desbloquear"));
    EXPECT_FALSE(button->ToolbarMode());
    EXPECT_EQ(button->Skin_Cords(), QStringLiteral("0,0,0,0,0,0,0,0"));
    EXPECT_FALSE(button->PicState1());
    EXPECT_FALSE(button->HasPicture());
    EXPECT_TRUE(button->PropertiesLoaded());
    // The plain frame: the light top line, the shadow one pixel inside the right edge.
    button->Draw(false, 0);
    EXPECT_EQ(pixel(5, 0), 0xE0E0E0u);
    EXPECT_EQ(pixel(152, 5), 0x808080u);
}

TEST_F(ButtonProperties, SkipsAValueOfTheWrongKindAndReadsTheRest)
{
    PropertyBag bag;
    // Font as text, PicState1 as a number, theme_file_no beyond the 16-bit range, and Enabled as
    // text are each skipped. Caption, and ToolbarMode given as the text True, are still read.
    bag.WriteProperty(QStringLiteral("Font"), V::text(QStringLiteral("Tahoma")));
    bag.WriteProperty(QStringLiteral("PicState1"), V::int16(3));
    bag.WriteProperty(QStringLiteral("theme_file_no"), V::int32(70000));
    bag.WriteProperty(QStringLiteral("Enabled"), V::text(QStringLiteral("yes")));
    bag.WriteProperty(QStringLiteral("Caption"), V::text(QStringLiteral("Unlock")));
    bag.WriteProperty(QStringLiteral("ToolbarMode"), V::text(QStringLiteral("True")));
    const QFont before = button->Font();
    button->ReadProperties(bag);
    EXPECT_EQ(button->Font().family(), before.family());
    EXPECT_FALSE(button->PicState1());
    EXPECT_EQ(button->theme_file_no(), 0);
    EXPECT_TRUE(button->Enabled()); // kept as it was
    EXPECT_EQ(button->Caption(), QStringLiteral("Unlock"));
    EXPECT_TRUE(button->ToolbarMode());
    EXPECT_TRUE(button->PropertiesLoaded());
}

TEST_F(ButtonProperties, WritesOnlyWhatDiffersFromTheDefaults)
{
    button->setDisplayName(QStringLiteral("cmd_desbloquear"));
    button->InitProperties();
    EXPECT_EQ(button->Caption(), QStringLiteral("cmd_desbloquear"));
    // An icon assigned and then found empty on reading: HasPicture False, so nothing is saved.
    button->setButtonPicture(solidPicture(8, 8, 0xFF));
    PropertyBag bag;
    // A stale BtnPicture entry. It is absent from the key list below, so WriteProperties takes it
    // out when HasPicture is false.
    bag.WriteProperty(QStringLiteral("BtnPicture"), V::picture(solidPicture(2, 2, 0)));
    // The empty bag also turns Enabled off, which is why Enabled is among the keys stored.
    button->ReadProperties(PropertyBag());
    EXPECT_FALSE(button->HasPicture());
    button->WriteProperties(bag);
    QStringList keys;
    for (const auto& e : bag.entries())
        keys << e.key;
    // The caption equals the display name and the fore colour read as 0; a False Enabled is the
    // number 0 against the text "0", so it is stored.
    EXPECT_EQ(keys, (QStringList {"Font", "Enabled", "ToolbarMode"}));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Enabled")).kind(), V::Kind::Int32);
    EXPECT_FALSE(bag.ReadProperty(QStringLiteral("Enabled")).toBoolean());
    // Read back under another name, the caption is the new display name.
    ctlButton renamed;
    renamed.setDisplayName(QStringLiteral("cmd_other"));
    renamed.ReadProperties(bag);
    EXPECT_EQ(renamed.Caption(), QStringLiteral("cmd_other"));
}

} // namespace
} // namespace vt::test
