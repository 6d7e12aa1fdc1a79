#include "ButtonFixture.h"

#include "button/FaceLayout.h"

#include "platform/controls/Label.h"
#include "platform/controls/TextMetrics.h"
#include "support/GdiPrinters.h"

namespace vt::test {
namespace {

constexpr gdi::COLORREF kBlue = 0xFF0000;
constexpr gdi::COLORREF kKey = 0x00FF00;

// A 32 x 32 icon (480 x 480 twips), blue but for its top-left pixel, whose colour is transparent
// wherever it occurs: here also at (31, 0).
PicturePtr icon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    image.setPixel(0, 0, qRgb(0, 255, 0));
    image.setPixel(31, 0, qRgb(0, 255, 0));
    return Picture::fromImage(image);
}

class ButtonFace : public ButtonTest {
protected:
    ButtonFace()
    {
        QObject::connect(&button->demo_caption(), &Label::Change,
                         [this] { captions << button->demo_caption().Caption(); });
    }
    // The face of a 480 x 480 twip icon, or of none, with the button's font.
    FaceLayout face(std::int32_t width, std::int32_t height, bool withIcon, const QString& caption,
                    bool down = false) const
    {
        return layoutFace(
            {width, height, withIcon, withIcon ? 480 : 0, withIcon ? 480 : 0, caption, button->Font(), down});
    }
    QStringList captions; // every caption the hidden label took
};

TEST_F(ButtonFace, AnIconGrowsTheButtonAndGoesBesideTheCaption)
{
    button->setCaption(QStringLiteral("Desbloquear"));
    const PicturePtr picture = icon();
    const std::size_t live = gdi::liveObjectCount();
    button->setButtonPicture(picture);
    EXPECT_EQ(button->Height(), 550); // 480 + 70, height before width
    EXPECT_EQ(button->Width(), 2295);
    EXPECT_EQ(gdi::liveObjectCount(), live);

    struct Case {
        bool down;
        int top; // R(70 / 2 / 15) = 2, pressed 2 pixels lower
    };
    for (const Case c : {Case {false, 2}, Case {true, 4}}) {
        SCOPED_TRACE(c.down);
        button->Draw(c.down, c.down ? 2 : 0);
        EXPECT_EQ(pixel(11, c.top), kBlue);
        EXPECT_EQ(pixel(10, c.top + 1), kBlue);
        EXPECT_EQ(pixel(41, c.top + 31), kBlue);
        EXPECT_NE(pixel(10, c.top), kBlue); // the key colour is left out...
        EXPECT_NE(pixel(41, c.top), kBlue); // ...wherever it occurs
        EXPECT_NE(pixel(10, c.top), kKey);
        EXPECT_NE(pixel(9, c.top + 1), kBlue);
        EXPECT_NE(pixel(42, c.top + 1), kBlue);
        EXPECT_NE(pixel(41, c.top + 32), kBlue);
        EXPECT_NE(pixel(11, c.top - 1), kBlue);
    }
    EXPECT_EQ(gdi::liveObjectCount(), live);
}

TEST_F(ButtonFace, AnIconWithoutCaptionSitsTenTwipsLeftOfTheMiddle)
{
    button->setCaption(QString());
    button->setButtonPicture(icon());
    // x = R((2295 - 20 - 480) / 2 / 15) = R(59.83) = 60; y = R((550 - 480) / 2 / 15) = 2.
    EXPECT_EQ(pixel(60, 3), kBlue);
    EXPECT_NE(pixel(59, 3), kBlue);
    EXPECT_EQ(pixel(91, 33), kBlue);
    EXPECT_NE(pixel(92, 33), kBlue);
}

TEST_F(ButtonFace, ATallButtonPutsTheIconAboveTheCaption)
{
    button->setCaption(QStringLiteral("OK"));
    const std::int32_t th = button->demo_caption().Height();
    button->Move(0, 0, 2295, th + 480 + 200); // equal: above
    button->setButtonPicture(icon());
    // x = R((2295 - 480) / 2 / 15) = R(60.5) = 60 (half to even);
    // y = R((H - (TH + 480 + 30)) / 2 / 15) = R(170 / 2 / 15) = R(5.67) = 6.
    const int y = 6;
    EXPECT_EQ(button->Height(), th + 680);
    EXPECT_EQ(pixel(61, y), kBlue);
    EXPECT_NE(pixel(61, y - 1), kBlue);
    EXPECT_NE(pixel(59, y + 1), kBlue);
    EXPECT_EQ(pixel(60, y + 1), kBlue);
}

TEST_F(ButtonFace, ShortensACaptionThatDoesNotFitFromTheFront)
{
    const QFont font = button->Font();
    const QString full = QStringLiteral("Desbloquear");
    // Caption only: the loop goes on while W - 150 < TW, so a width of 150 + TW("bloquear") keeps
    // the last eight letters.
    const std::int32_t narrow = 150 + textWidthTwips(QStringLiteral("bloquear"), font);
    EXPECT_EQ(face(narrow, 495, false, full).caption, QStringLiteral("...bloquear"));
    EXPECT_EQ(face(narrow + 1, 495, false, full).caption, QStringLiteral("...bloquear"));
    EXPECT_EQ(face(150 + textWidthTwips(full, font), 495, false, full).caption, full); // fits exactly

    // The button prints the shortened caption without ever showing it as its Caption: the hidden
    // label keeps the full text throughout.
    button->setWidth(narrow);
    button->setCaption(full);
    EXPECT_EQ(button->Caption(), full);
    EXPECT_EQ(captions, QStringList {full});
}

TEST_F(ButtonFace, KeepsAtLeastThreeCharactersWithoutIconAndOneWithIt)
{
    EXPECT_EQ(face(30, 495, false, QStringLiteral("OK!")).caption, QStringLiteral("OK!")); // never shortened
    EXPECT_EQ(face(30, 495, false, QStringLiteral("Desbloquear")).caption, QStringLiteral("...ear"));

    button->setWidth(30);
    button->setCaption(QStringLiteral("Desbloquear"));
    button->setButtonPicture(icon()); // grows to 550 x 550: beside
    EXPECT_EQ(button->Width(), 550);
    EXPECT_EQ(button->Height(), 550);
    const FaceLayout beside = face(550, 550, true, QStringLiteral("Desbloquear"));
    EXPECT_EQ(beside.arrangement, FaceArrangement::Beside);
    EXPECT_EQ(beside.caption, QStringLiteral("...r"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Desbloquear"));
}

// The positions worked out by hand in the tests above, on the layout itself: the icon in pixels,
// the caption's start in twips from the measured extent TW x TH of the caption.
TEST_F(ButtonFace, LaysOutTheIconAndTheCaptionForEachArrangement)
{
    const QFont font = button->Font();
    const auto tw
        = [&](const char* text) { return static_cast<float>(textWidthTwips(QString::fromLatin1(text), font)); };
    const auto th
        = [&](const char* text) { return static_cast<float>(textHeightTwips(QString::fromLatin1(text), font)); };
    const std::int32_t tallEnough = textHeightTwips(QStringLiteral("OK"), font) + 480 + 200;
    struct Case {
        const char* what;
        std::int32_t width, height;
        bool icon;
        const char* caption;
        bool down;
        FaceArrangement arrangement;
        gdi::Rect picture;
        float captionX, captionY;
    };
    const Case cases[] = {
        // Beside: x = 10, y = R((550 - 480) / 2 / 15) = R(2.33) = 2, pressed 2 pixels lower; the caption
        // centred in what the icon leaves, pressed 10 twips right and 15 down.
        {"beside",
         2295,
         550,
         true,
         "Desbloquear",
         false,
         FaceArrangement::Beside,
         {10, 2, 32, 32},
         480 + (2295 - 480 - tw("Desbloquear")) / 2,
         (550.0f - th("Desbloquear")) / 2},
        {"beside, pressed",
         2295,
         550,
         true,
         "Desbloquear",
         true,
         FaceArrangement::Beside,
         {10, 4, 32, 32},
         480 + (2295 - 480 - tw("Desbloquear")) / 2 + 10,
         (550.0f - th("Desbloquear")) / 2 + 15},
        // Above: x = R((2295 - 480) / 2 / 15) = R(60.5) = 60 (half to even);
        // y = R((H - (TH + 480 + 30)) / 2 / 15) = R(170 / 2 / 15) = R(5.67) = 6. The caption's y:
        // ((H - (TH + 510)) / 2 + 480 + (H - 250)) / 2 = (85 + 480 + TH + 430) / 2.
        {"above",
         2295,
         tallEnough,
         true,
         "OK",
         false,
         FaceArrangement::Above,
         {60, 6, 32, 32},
         (2295 - tw("OK")) / 2,
         (995.0f + th("OK")) / 2},
        // Pressed, the 2 is added in twips before the division: x = R(909.5 / 15) = R(60.63) = 61,
        // y = R(5.67 + 2) = 8.
        {"above, pressed",
         2295,
         tallEnough,
         true,
         "OK",
         true,
         FaceArrangement::Above,
         {61, 8, 32, 32},
         (2295 - tw("OK")) / 2 + 10,
         (995.0f + th("OK")) / 2 + 15},
        // The icon alone: x = R((2295 - 20 - 480) / 2 / 15) = R(59.83) = 60; y = 2.
        {"icon only",
         2295,
         550,
         true,
         "",
         false,
         FaceArrangement::PictureOnly,
         {60, 2, 32, 32},
         2295.0f / 2,
         (550.0f - th("")) / 2},
        {"icon only, pressed",
         2295,
         550,
         true,
         "",
         true,
         FaceArrangement::PictureOnly,
         {60, 4, 32, 32},
         2295.0f / 2 + 10,
         (550.0f - th("")) / 2 + 15},
        {"caption only",
         2295,
         495,
         false,
         "OK",
         false,
         FaceArrangement::CaptionOnly,
         {},
         (2295 - tw("OK")) / 2,
         (495.0f - th("OK")) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FaceLayout layout = face(c.width, c.height, c.icon, QString::fromLatin1(c.caption), c.down);
        EXPECT_EQ(layout.arrangement, c.arrangement);
        EXPECT_EQ(layout.picture, c.picture);
        EXPECT_EQ(layout.caption, QString::fromLatin1(c.caption));
        EXPECT_FLOAT_EQ(layout.captionX, c.captionX);
        EXPECT_FLOAT_EQ(layout.captionY, c.captionY);
    }
    // One twip short of room for both, the icon goes beside the caption.
    EXPECT_EQ(face(2295, tallEnough - 1, true, QStringLiteral("OK")).arrangement, FaceArrangement::Beside);
}

TEST_F(ButtonFace, DisabledTextIsGreyAndTheIconKeepsItsColours)
{
    button->setForeColor(0x0000FF);
    button->setCaption(QStringLiteral("Desbloquear"));
    button->setButtonPicture(icon());
    EXPECT_GT(count(0x0000FF), 0);
    EXPECT_EQ(count(0x888888), 0);
    button->setEnabled(false);
    EXPECT_EQ(count(0x0000FF), 0);
    EXPECT_GT(count(0x888888), 0);
    EXPECT_EQ(count(kBlue), 32 * 32 - 2);
}

} // namespace
} // namespace vt::test
