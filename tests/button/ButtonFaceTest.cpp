#include "ButtonFixture.h"

#include "platform/controls/Label.h"
#include "platform/controls/TextMetrics.h"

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
    // The caption texts the label held during the last draw: the last but one was printed.
    QString printed() const { return captions.size() >= 2 ? captions[captions.size() - 2] : QString(); }
    QStringList captions;
};

TEST_F(ButtonFace, AnIconGrowsTheButtonAndGoesBesideTheCaption)
{
    button->setCaption(QStringLiteral("Desbloquear"));
    const PicturePtr picture = icon();
    const std::size_t live = gdi::liveObjectCount();
    button->setButtonPicture(picture);
    EXPECT_EQ(button->Height(), 550);    // 480 + 70, height before width
    EXPECT_EQ(button->Width(), 2295);
    EXPECT_EQ(gdi::liveObjectCount(), live);

    struct Case {
        bool down;
        int top;   // R(70 / 2 / 15) = 2, pressed 2 pixels lower
    };
    for (const Case c : {Case{false, 2}, Case{true, 4}}) {
        SCOPED_TRACE(c.down);
        button->Draw(c.down, c.down ? 2 : 0);
        EXPECT_EQ(pixel(11, c.top), kBlue);
        EXPECT_EQ(pixel(10, c.top + 1), kBlue);
        EXPECT_EQ(pixel(41, c.top + 31), kBlue);
        EXPECT_NE(pixel(10, c.top), kBlue);      // the key colour is left out...
        EXPECT_NE(pixel(41, c.top), kBlue);      // ...wherever it occurs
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
    button->Move(0, 0, 2295, th + 480 + 200);   // equal: above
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
    button->setWidth(150 + textWidthTwips(QStringLiteral("bloquear"), font));
    button->setCaption(full);
    EXPECT_EQ(printed(), QStringLiteral("...bloquear"));
    EXPECT_EQ(button->Caption(), full);

    captions.clear();
    button->setWidth(150 + textWidthTwips(full, font));   // fits exactly: unchanged
    EXPECT_EQ(printed(), QString());                       // the label was never shortened
    EXPECT_EQ(captions.size(), 0);
    EXPECT_EQ(button->Caption(), full);
}

TEST_F(ButtonFace, KeepsAtLeastThreeCharactersWithoutIconAndOneWithIt)
{
    button->setWidth(30);
    captions.clear();
    button->setCaption(QStringLiteral("OK!"));
    EXPECT_EQ(captions, QStringList{QStringLiteral("OK!")});   // never shortened
    button->setCaption(QStringLiteral("Desbloquear"));
    EXPECT_EQ(printed(), QStringLiteral("...ear"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Desbloquear"));

    button->setButtonPicture(icon());                           // grows to 550 x 550: beside
    EXPECT_EQ(button->Width(), 550);
    captions.clear();
    button->Draw(false, 0);
    EXPECT_EQ(printed(), QStringLiteral("...r"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Desbloquear"));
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
