#include "ButtonFixture.h"

#include "platform/controls/PropertyBag.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/Timer.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vt::test {
namespace {

using V = PropertyValue;

// A skinned button loaded from a bag with three state pictures of its own size, driven by real Qt
// events. Positions are in pixels of the 153 x 33 button.
class ButtonStates : public ButtonTest {
protected:
    ButtonStates()
    {
        PropertyBag bag;
        bag.WriteProperty(QStringLiteral("PicState1"), V::picture(normal));
        bag.WriteProperty(QStringLiteral("PicState2"), V::picture(hover));
        bag.WriteProperty(QStringLiteral("PicState3"), V::picture(pressed));
        bag.WriteProperty(QStringLiteral("Skin_Cords"), V::text(QStringLiteral("2295,495,60,60,60,60,60,60")));
        bag.WriteProperty(QStringLiteral("Enabled"), V::int32(-1));
        bag.WriteProperty(QStringLiteral("Caption"), V::text(QString()));
        button->ReadProperties(bag);
        notified.clear();
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton which = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
        QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : which, held, Qt::NoModifier);
        QCoreApplication::sendEvent(button.get(), &event);
    }
    void press(QPointF at, Qt::MouseButton which = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, at, which); }
    void move(QPointF at) { mouse(QEvent::MouseMove, at); }
    void release(QPointF at, Qt::MouseButton which = Qt::LeftButton) { mouse(QEvent::MouseButtonRelease, at, which); }
    void key(int qtKey, QEvent::Type type = QEvent::KeyPress, bool repeat = false)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(button.get(), &event);
    }
    void focus(QEvent::Type type)
    {
        QFocusEvent event(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(button.get(), &event);
    }
    // A tick of tmr_focus with the cursor over the button or elsewhere.
    void tick(bool overButton)
    {
        cursor.fixed().window = overButton ? button.get() : nullptr;
        button->tmr_focus().Fire();
    }
    bool timerRunning() const { return button->tmr_focus().Enabled(); }
    const PicturePtr& shown() const { return button->surface().Picture(); }

    PicturePtr normal = solidPicture(153, 33, 0x0000FF);
    PicturePtr hover = solidPicture(153, 33, 0x00FF00);
    PicturePtr pressed = solidPicture(153, 33, 0xFF0000);
};

TEST_F(ButtonStates, HoverPressAndReleaseInsideClickOnce)
{
    EXPECT_EQ(shown(), normal);
    move({20, 10});
    EXPECT_EQ(button->CurrentState(), 1);
    EXPECT_EQ(shown(), hover);
    EXPECT_TRUE(timerRunning());
    tick(true); // the cursor rests on the button: nothing changes
    EXPECT_EQ(button->CurrentState(), 1);
    EXPECT_TRUE(timerRunning());
    press({20, 10});
    EXPECT_EQ(button->CurrentState(), 2);
    EXPECT_EQ(shown(), pressed);
    EXPECT_EQ(pixel(5, 5), 0xFF0000u);
    EXPECT_FALSE(timerRunning());
    move({25, 12}); // moving while pressed keeps the pressed picture
    EXPECT_EQ(shown(), pressed);
    release({25, 12});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), 1);
    EXPECT_EQ(shown(), hover);
    EXPECT_TRUE(timerRunning());
    tick(false);
    EXPECT_EQ(button->CurrentState(), 0);
    EXPECT_EQ(shown(), normal);
    EXPECT_FALSE(timerRunning());
}

TEST_F(ButtonStates, AReleaseOutsideKeepsThePressedPictureUntilTheCursorIsElsewhere)
{
    press({20, 10});
    move({300, 10});
    release({300, 10});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(shown(), pressed);
    EXPECT_TRUE(timerRunning());
    tick(true);
    EXPECT_EQ(shown(), pressed);
    tick(false);
    EXPECT_EQ(shown(), normal);
    EXPECT_EQ(button->CurrentState(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonStates, AReleaseOnTheEdgeIsOutside)
{
    // x = 0, x = W (153 pixels = 2295 twips), y = 0, y = H (33 pixels = 495 twips); then just inside.
    const QPointF edges[] = {{0, 10}, {153, 10}, {20, 0}, {20, 33}};
    for (const QPointF& at : edges) {
        press({20, 10});
        release(at);
        EXPECT_EQ(clicks, 0) << at.x() << "," << at.y();
        EXPECT_EQ(button->CurrentState(), 2);
    }
    press({20, 10});
    release({152.99, 32.99});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonStates, OtherMouseButtonsNeitherPressNorClick)
{
    press({20, 10}, Qt::RightButton);
    EXPECT_EQ(button->CurrentState(), 0);
    press({20, 10});
    release({20, 10}, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), 2);
    EXPECT_TRUE(timerRunning());
    release({20, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonStates, EnterClicksAfterKeyDownUnlessAHandlerClearsTheCode)
{
    std::vector<std::int16_t> seen;
    std::int16_t replacement = -1;
    QObject::connect(button.get(), &ctlButton::KeyDown, [&](std::int16_t& code) {
        seen.push_back(code);
        if (replacement >= 0)
            code = replacement;
    });
    key(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), 0); // no pressed picture for a key
    key(Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    replacement = 0;
    key(Qt::Key_Enter);
    EXPECT_EQ(clicks, 1);
    replacement = 13; // a handler may also turn another key into Enter
    key(Qt::Key_A);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(seen, (std::vector<std::int16_t> {13, 32, 13, 65}));
}

TEST_F(ButtonStates, SpacePressesOnKeyDownAndClicksOnKeyUp)
{
    key(Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), 2);
    EXPECT_EQ(pixel(20, 10), 0xFF0000u);          // the pressed picture
    key(Qt::Key_Space, QEvent::KeyRelease, true); // a held key repeats: nothing happens
    key(Qt::Key_Space, QEvent::KeyPress, true);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), 2);
    key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), 0);
    EXPECT_EQ(pixel(20, 10), 0x0000FFu);
    key(Qt::Key_Space, QEvent::KeyRelease); // a release without its press
    EXPECT_EQ(clicks, 1);

    // The focus going elsewhere between press and release lets the press go, as push buttons do.
    focus(QEvent::FocusIn);
    key(Qt::Key_Space);
    focus(QEvent::FocusOut);
    EXPECT_EQ(button->CurrentState(), 0);
    key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_EQ(clicks, 1);

    // A KeyDown handler that takes the key away takes the press away too.
    QObject::connect(button.get(), &ctlButton::KeyDown, [](std::int16_t& code) { code = 0; });
    key(Qt::Key_Space);
    EXPECT_EQ(button->CurrentState(), 0);
    key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonStates, TheFocusShowsADottedRectangleInTheCaptionColourThreePixelsInside)
{
    button->setForeColor(0x00FFFF); // no caption: every pixel of this colour is the mark's
    EXPECT_EQ(count(0x00FFFF), 0);
    focus(QEvent::FocusIn);
    // The 153 x 33 button: the mark runs from (3, 3) to (149, 29), a dot on every other pixel
    // from the corners: 74 dots on the top and bottom rows, 14 on each side, the 4 corners shared.
    EXPECT_EQ(count(0x00FFFF), 74 + 74 + 14 + 14 - 4);
    const struct {
        int x, y;
        bool dot;
    } points[] = {{3, 3, true},    {4, 3, false}, {5, 3, true},    {75, 3, true},   {76, 3, false},  {149, 3, true},
                  {150, 3, false}, {3, 29, true}, {149, 29, true}, {3, 4, false},   {3, 5, true},    {149, 27, true},
                  {2, 3, false},   {3, 2, false}, {3, 30, false},  {20, 10, false}, {149, 28, false}};
    for (const auto& p : points)
        EXPECT_EQ(pixel(p.x, p.y), p.dot ? 0x00FFFFu : 0x0000FFu) << p.x << ", " << p.y;

    // It stays on the pressed and hover faces, and goes with the focus.
    key(Qt::Key_Space);
    EXPECT_EQ(pixel(3, 3), 0x00FFFFu);
    EXPECT_EQ(pixel(4, 3), 0xFF0000u);
    key(Qt::Key_Space, QEvent::KeyRelease);
    move({20, 10});
    EXPECT_EQ(pixel(3, 3), 0x00FFFFu);
    EXPECT_EQ(pixel(4, 3), 0x00FF00u);
    focus(QEvent::FocusOut);
    EXPECT_EQ(count(0x00FFFF), 0);
}

TEST_F(ButtonStates, ToolbarModeIgnoresTheMouseButEnterStillClicks)
{
    button->setForeColor(0x00FFFF);
    button->setCaption(QStringLiteral("Desbloquear"));
    const int captionPixels = count(0x00FFFF);
    EXPECT_GT(captionPixels, 0);
    button->setToolbarMode(true);
    EXPECT_EQ(count(0x00FFFF), 0); // neither caption nor icon
    move({20, 10});
    press({20, 10});
    release({20, 10});
    EXPECT_EQ(button->CurrentState(), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(timerRunning());
    key(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonStates, NotificationsAndUnknownStatesShowTheNormalPicture)
{
    button->Draw(false, 5);
    EXPECT_EQ(button->CurrentState(), 0);
    EXPECT_EQ(shown(), normal);
    move({20, 10});
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(button.get(), &focusIn);
    EXPECT_EQ(button->CurrentState(), 0); // focus over a hovered button: normal
    move({21, 10});
    EXPECT_EQ(button->CurrentState(), 1); // the next move hovers again
    button->AmbientChanged(QStringLiteral("BackColor"));
    EXPECT_EQ(button->CurrentState(), 0);
}

// Mouse events that arrive together, as a touchpad tap or a fast click makes them: the busy wait of
// the mouse-down lets the waiting events run, as it does in the program.
TEST_F(ButtonStates, EventsArrivingTogetherClickOnceEachAndEndOnTheNormalFace)
{
    services.pump.onEveryPump = [] { QCoreApplication::processEvents(); };
    struct Case {
        const char* name;
        std::vector<QEvent::Type> events;
        int clicks;
    };
    const Case cases[] = {
        {"tap", {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}, 1},
        {"press, move, release", {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}, 1},
        {"two taps",
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress, QEvent::MouseButtonRelease},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        for (QEvent::Type type : c.events) {
            const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(
                button.get(), new QMouseEvent(type, QPointF(20, 10), QPointF(20, 10), which, held, Qt::NoModifier));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button->CurrentState(), 1); // the release inside shows hover, never pressed
        EXPECT_EQ(shown(), hover);
        tick(false); // the cursor moves on
        EXPECT_EQ(shown(), normal);
    }
}

// X activates a window and gives it the focus after the press that was made on it; the button's
// redraw on focus must not undo that press.
TEST_F(ButtonStates, APressOnAWindowThatIsNotActiveClicksOnce)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the minimal platform the Windows tests draw on activates no window";
#endif
    button->show(); // the button is a window of its own here
    QWidget other;
    other.resize(40, 40);
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_FALSE(button->isActiveWindow());

    // A press from the window system first makes the control its window's focus widget (Qt does so
    // before delivering it), then reaches it; the window manager activates the window afterwards.
    button->setFocus(Qt::MouseFocusReason);
    press({20, 10});
    button->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(button->isActiveWindow());
    EXPECT_EQ(button->CurrentState(), 2);
    release({20, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown(), hover);
}

// A tap on a button that has not the focus: Qt gives the focus on the way to the press, and the
// button's redraw on focus lets the waiting release run before the press has arrived.
TEST_F(ButtonStates, ATapThatBringsTheFocusClicksOnce)
{
    services.pump.onEveryPump = [] { QCoreApplication::processEvents(); };
    QCoreApplication::postEvent(button.get(),
                                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(20, 10), QPointF(20, 10),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(button.get(), &focus);
    press({20, 10});
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown(), hover);
    tick(false);
    EXPECT_EQ(shown(), normal);
}

TEST(ButtonStatesWithoutSkin, NormalAndHoverAreRaisedAndPressedIsSunken)
{
    ScopedServices services;
    services.clock.step = 1000;
    ctlButton button;
    button.Move(0, 0, 2295, 495);
    button.setCaption(QString());
    const auto px = [&](int x, int y) { return gdi::GetPixel(button.hDC(), x, y); };
    struct Case {
        bool down;
        std::int16_t state;
        gdi::COLORREF topLeft;     // the top and left lines
        gdi::COLORREF bottomRight; // the right and bottom lines, one pixel inside the edge
    };
    const Case cases[]
        = {{false, 0, 0xE0E0E0, 0x808080}, {false, 1, 0xE0E0E0, 0x808080}, {true, 2, 0x808080, 0xE0E0E0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        button.Draw(c.down, c.state);
        EXPECT_EQ(button.CurrentState(), c.state);
        EXPECT_EQ(px(0, 0), c.topLeft);
        EXPECT_EQ(px(151, 0), c.topLeft);
        EXPECT_EQ(px(0, 31), c.topLeft);
        EXPECT_EQ(px(152, 0), c.bottomRight); // the right line is drawn over the top one
        EXPECT_EQ(px(152, 31), c.bottomRight);
        EXPECT_EQ(px(0, 32), c.bottomRight); // the bottom line over the left one
        EXPECT_EQ(px(151, 32), c.bottomRight);
        EXPECT_EQ(px(1, 1), resolveColour(kButtonFace));
    }
}

} // namespace
} // namespace vt::test
