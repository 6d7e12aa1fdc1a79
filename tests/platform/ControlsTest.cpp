/*
 * Tests the twips-based controls, the drawing surface and the timer of the platform layer.
 * Positions and sizes are kept in twips at 15 to a pixel and shown rounded to the nearest pixel,
 * and resize hooks fire only on a real size change. The surface draws lines without their last
 * point and handles pictures, system colours and text, while labels size themselves to their
 * caption. Mouse and key input reach the hooks as the runtime's numbers. RecordingControl and
 * PumpingControl override the UserControl hooks to log what reaches them, and each test drives Qt
 * events or setters and compares that log with the expected sequence.
 */
#include "platform/RuntimeError.h"
#include "platform/controls/DrawingSurface.h"
#include "platform/controls/Label.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/TextMetrics.h"
#include "platform/controls/Timer.h"
#include "platform/controls/UserControl.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

// Reads one pixel as a COLORREF through the surface's device context; a point off the surface
// gives CLR_INVALID, which the resize check relies on.
gdi::COLORREF pixel(const DrawingSurface& s, int x, int y)
{
    return gdi::GetPixel(s.hDC(), x, y);
}

// A user control that records what reaches its hooks.
class RecordingControl : public UserControl {
public:
    // One hook call: what is D, M or U for down, move and up, followed by the arguments exactly as
    // the hook received them.
    struct Mouse {
        char what;
        int button;
        int shift;
        double x;
        double y;
    };
    std::vector<Mouse> mouse;
    std::vector<std::int16_t> keys;
    int resizes = 0;
    QSize surfaceAtResize;

protected:
    void onMouseDown(int b, int s, double x, double y) override { mouse.push_back({'D', b, s, x, y}); }
    void onMouseMove(int b, int s, double x, double y) override { mouse.push_back({'M', b, s, x, y}); }
    void onMouseUp(int b, int s, double x, double y) override { mouse.push_back({'U', b, s, x, y}); }
    // The hook passes the key code by reference; only its value on entry is kept.
    void onKeyDown(std::int16_t& k, int) override { keys.push_back(k); }
    void onResize() override
    {
        ++resizes;
        // Reads the surface inside the hook, so a test can tell that the surface was resized
        // before the hook ran.
        surfaceAtResize = QSize(surface().pixelWidth(), surface().pixelHeight());
    }
};

TEST(TwipsControl, KeepsTwipsAsSetAndShowsThemRoundedToPixels)
{
    RecordingControl control;
    control.Move(22, 37, 2295, 7); // 1.47 -> 1, 2.47 -> 2, 153, 0.47 -> 0
    EXPECT_EQ(control.Left(), 22);
    EXPECT_EQ(control.Height(), 7);
    // Height 7 twips is 0.47 pixels, so the widget is zero pixels high while Height still reads
    // the 7 that was set.
    EXPECT_EQ(control.geometry(), QRect(1, 2, 153, 0));
    control.setWidth(2302); // 153.47 -> 153
    control.setHeight(502); // 33.47 -> 33
    EXPECT_EQ(control.Width(), 2302);
    EXPECT_EQ(control.size(), QSize(153, 33));
    control.setHeight(23); // 1.53 -> 2
    EXPECT_EQ(control.height(), 2);
}

TEST(TwipsControl, RaisesResizeSynchronouslyOnlyWhenTheSizeChanges)
{
    RecordingControl control;
    // 300 by 150 twips is 20 by 10 pixels, the first size change, so the hook runs once.
    control.Move(0, 0, 300, 150);
    EXPECT_EQ(control.resizes, 1);
    EXPECT_EQ(control.surfaceAtResize, QSize(20, 10)); // the surface follows before the event
    // Moving, or setting the width it already has, changes no size and so raises no resize.
    control.setLeft(600);
    control.setWidth(300);
    EXPECT_EQ(control.resizes, 1);
    // 165 twips is 11 pixels, a real change, so this is the second resize.
    control.setHeight(165);
    EXPECT_EQ(control.resizes, 2);
    try {
        // A negative width is refused with RuntimeError code 380, and Width afterwards still reads
        // 300.
        control.setWidth(-15);
        ADD_FAILURE() << "a negative width was taken";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), 380);
    }
    EXPECT_EQ(control.Width(), 300);
}

TEST(DrawingSurface, DrawsLinesUpToTheirLastPointAndKeepsDrawingOnResize)
{
    // Counted around the block so the check shows the surface holds exactly two handles, keeps two
    // across a resize and releases both when destroyed.
    const std::size_t before = gdi::liveObjectCount();
    {
        DrawingSurface s(6, 4, 0xFFFFFF);
        EXPECT_EQ(gdi::liveObjectCount(), before + 2); // its DC and its bitmap
        s.setForeColor(0x0000FF);
        s.Line(0, 15, 90, 15); // row 1, columns 0..5 (90 twips = 6 pixels, the end left out)
        s.Line(75, 0, 75, 60); // column 5, rows 0..3
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixel(s, x, 1), 0x0000FFu) << x;
        EXPECT_EQ(pixel(s, 5, 3), 0x0000FFu);
        EXPECT_EQ(pixel(s, 4, 0), 0xFFFFFFu);
        // The current point ends at the last line's end, 75 by 60 twips, even though that pixel is
        // not drawn.
        EXPECT_EQ(s.CurrentX(), 75);
        EXPECT_EQ(s.CurrentY(), 60);

        s.setBackColor(0x00FF00); // a new back colour clears
        // Only pixel 0 is drawn: the line ends at 15 twips, which is pixel 1, and the end is left
        // out.
        s.Line(0, 0, 15, 0);
        s.resize(8, 2); // what fits stays; the new area shows the back colour
        EXPECT_EQ(pixel(s, 0, 0), 0x0000FFu);
        EXPECT_EQ(pixel(s, 1, 0), 0x00FF00u);
        EXPECT_EQ(pixel(s, 7, 1), 0x00FF00u);
        // Row 2 lies past the new height of two rows.
        EXPECT_EQ(pixel(s, 0, 2), gdi::CLR_INVALID);
        EXPECT_EQ(gdi::liveObjectCount(), before + 2);
    }
    EXPECT_EQ(gdi::liveObjectCount(), before);
}

TEST(DrawingSurface, PaintsItsBackgroundPictureAsBaseAndGivesACopyAsImage)
{
    DrawingSurface s(4, 3, 0x000000);
    QImage art(2, 2, QImage::Format_RGB32);
    art.fill(qRgb(255, 0, 0));
    // The 2 by 2 red picture covers the top left corner; a COLORREF holds red in its low byte,
    // hence 0x0000FF.
    s.setPicture(Picture::fromImage(art));
    EXPECT_EQ(pixel(s, 1, 1), 0x0000FFu);
    EXPECT_EQ(pixel(s, 2, 1), 0x000000u);
    s.setForeColor(0xFFFFFF);
    s.Line(0, 0, 60, 0);
    s.Cls(); // clears the drawing, the picture stays as base
    // The white line on row 0 is gone: pixel 0 shows the picture's red again and pixel 3 shows the
    // black back colour.
    EXPECT_EQ(pixel(s, 0, 0), 0x0000FFu);
    EXPECT_EQ(pixel(s, 3, 0), 0x000000u);

    const PicturePtr image = s.Image();
    // Drawn after Image() was taken, so the check below shows the returned picture does not follow
    // later drawing.
    gdi::SetPixel(s.hDC(), 0, 0, 0x123456);
    ASSERT_TRUE(image && image->handle());
    EXPECT_EQ(image->image().size(), QSize(4, 3));
    EXPECT_EQ(image->image().pixel(0, 0), qRgb(255, 0, 0)); // a copy, not a view
    // Without the picture, only the black back colour is left.
    s.setPicture(nullptr);
    EXPECT_EQ(pixel(s, 0, 0), 0x000000u);
}

TEST(DrawingSurface, TranslatesSystemColoursThroughThePaletteWhenItPaints)
{
    // kButtonFace is a system colour, not an RGB value, and becomes the palette's active Button
    // colour when the surface paints.
    DrawingSurface s(2, 2, kButtonFace);
    const QColor face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(pixel(s, 0, 0), gdi::RGB(face.red(), face.green(), face.blue()));
    EXPECT_EQ(s.BackColor(), kButtonFace); // kept as given
    // A plain RGB value passes through resolveColour unchanged.
    EXPECT_EQ(resolveColour(0x00123456), 0x123456u);
}

TEST(DrawingSurface, PrintsInTheForeColourWithoutABackground)
{
    DrawingSurface s(60, 20, 0xFFFFFF);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    s.setFont(font);
    s.setForeColor(0x0000FF);
    // 30 twips is 2 pixels, so columns 0 and 1 must stay white.
    s.setCurrentX(30);
    s.Print(QStringLiteral("W"));
    int red = 0;
    int other = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const gdi::COLORREF c = pixel(s, x, y);
            if (c == 0x0000FF)
                ++red;
            else if (c != 0xFFFFFF)
                ++other;
            if (x < 2) {
                EXPECT_EQ(c, 0xFFFFFFu); // the text starts at CurrentX, 2 pixels in
            }
        }
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0); // whole pixels, no blending
    // Print moves the current point to the start of the next line: X goes back to 0 and Y goes
    // down by one text height.
    EXPECT_EQ(s.CurrentX(), 0);
    EXPECT_EQ(s.CurrentY(), textHeightTwips(QStringLiteral("W"), font));
}

TEST(Label, SizesItselfToItsCaptionInTwips)
{
    Label label;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    label.setFont(font);
    label.setAutoSize(true);
    label.setCaption(QStringLiteral("Desbloquear"));
    // A multiple of 15 means the autosized width is a whole number of pixels expressed in twips.
    EXPECT_EQ(label.Width() % 15, 0);
    EXPECT_EQ(label.Width(), textWidthTwips(QStringLiteral("Desbloquear"), font));
    // The height is one line of the font whatever the caption says, so it is measured from a
    // single character and stays above 0 when the caption is emptied.
    EXPECT_EQ(label.Height(), textHeightTwips(QStringLiteral("x"), font));
    EXPECT_GT(label.Width(), textWidthTwips(QStringLiteral("Desbloque"), font));
    label.setCaption(QString());
    EXPECT_EQ(label.Width(), 0);
    EXPECT_GT(label.Height(), 0);
}

TEST(UserControl, DeliversMouseInTwipsWithTheRuntimesButtonNumbers)
{
    RecordingControl control;
    // 1500 by 750 twips is 100 by 50 pixels; the events below use points both inside and outside
    // this area.
    control.Move(0, 0, 1500, 750);
    // Sends synchronously, so the hook has run by the time send returns.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, at, control.mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(&control, &event);
    };
    send(QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
    send(QEvent::MouseMove, {-2, 7}, Qt::NoButton, Qt::RightButton | Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, {200, 8}, Qt::MiddleButton, Qt::NoButton, Qt::ControlModifier);
    ASSERT_EQ(control.mouse.size(), 4u);
    const RecordingControl::Mouse expected[]
        = {{'M', 0, 0, 45, 60}, {'D', 2, 5, 75, 90}, {'M', 6, 0, -30, 105}, {'U', 4, 2, 3000, 120}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(control.mouse[i].what, expected[i].what) << i;
        EXPECT_EQ(control.mouse[i].button, expected[i].button) << i;
        EXPECT_EQ(control.mouse[i].shift, expected[i].shift) << i;
        EXPECT_EQ(control.mouse[i].x, expected[i].x) << i;
        EXPECT_EQ(control.mouse[i].y, expected[i].y) << i;
    }
}

TEST(UserControl, DeliversWindowsKeyCodes)
{
    RecordingControl control;
    const int keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_A, Qt::Key_7, Qt::Key_F2, Qt::Key_Left};
    for (int key : keys) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&control, &event);
    }
    // Return and keypad Enter both give 13; letters and digits give their upper-case ASCII codes,
    // and F2 and Left give the Windows virtual-key codes 113 and 37.
    EXPECT_EQ(control.keys, (std::vector<std::int16_t> {13, 13, 27, 65, 55, 113, 37}));
}

TEST(UserControl, HasAStableNonZeroIdentityAndAmbientDefaults)
{
    QWidget form;
    QFont formFont(QStringLiteral("DejaVu Serif"));
    form.setFont(formFont);
    RecordingControl a;
    RecordingControl b;
    a.setParent(&form);
    a.setObjectName(QStringLiteral("cmd_desbloquear"));
    // hWnd is non-zero and differs from one control to the next.
    EXPECT_NE(a.hWnd(), 0u);
    EXPECT_NE(a.hWnd(), b.hWnd());
    EXPECT_EQ(a.displayName(), QStringLiteral("cmd_desbloquear"));
    // The control's ambient font has the family of the font its parent form was given.
    EXPECT_EQ(a.ambientFont().family(), formFont.family());
    // An explicit display name takes the place of the object name.
    a.setDisplayName(QStringLiteral("ctlButton1"));
    EXPECT_EQ(a.displayName(), QStringLiteral("ctlButton1"));
    a.setParent(nullptr);
}

// A user control whose mouse-down handler lets waiting events run, as a busy wait does; it writes
// what reaches it into a log: F focus in, f focus out, D/d the start and end of a mouse-down,
// M a move, U a mouse-up.
class PumpingControl : public UserControl {
public:
    QString log;

protected:
    void onMouseDown(int, int, double, double) override
    {
        log += QLatin1Char('D');
        // Runs the waiting events in the middle of the handler; any mouse event that arrives now
        // must wait and be delivered after the lowercase d.
        QCoreApplication::processEvents();
        log += QLatin1Char('d');
    }
    void onMouseMove(int, int, double, double) override { log += QLatin1Char('M'); }
    void onMouseUp(int, int, double, double) override { log += QLatin1Char('U'); }
    void onEnterFocus() override { log += QLatin1Char('F'); }
    void onLostFocus() override { log += QLatin1Char('f'); }
};

// Queues a mouse event for later delivery, and Qt takes ownership of it. A press and a move report
// the left button as held and a release reports none, while a move names no button of its own.
void post(QWidget& target, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QCoreApplication::postEvent(&target,
                                new QMouseEvent(type, at, target.mapToGlobal(at),
                                                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                                                Qt::NoModifier));
}

TEST(UserControl, HoldsBackMouseEventsThatArriveWhileAHandlerRunsAndDeliversThemInOrder)
{
    PumpingControl control;
    // With no focus policy, focus events stay out of the log and only the mouse letters are
    // compared.
    control.setFocusPolicy(Qt::NoFocus);
    control.Move(0, 0, 1500, 750);
    // A tap: the release and a move are already waiting when the press is handled.
    post(control, QEvent::MouseButtonPress, {5, 5});
    post(control, QEvent::MouseButtonRelease, {5, 5});
    post(control, QEvent::MouseMove, {6, 5});
    // One pass delivers the press; the release and the move that the handler finds while it pumps
    // must wait until after d.
    QCoreApplication::processEvents();
    EXPECT_EQ(control.log, QStringLiteral("DdUM"));
    // A second tap goes the same way: nothing is left held from the first.
    control.log.clear();
    post(control, QEvent::MouseButtonPress, {5, 5});
    post(control, QEvent::MouseButtonRelease, {5, 5});
    QCoreApplication::processEvents();
    EXPECT_EQ(control.log, QStringLiteral("DdU"));
}

TEST(UserControl, HearsOfTheFocusBeforeThePressThatBringsItToAnInactiveWindow)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the minimal platform the Windows tests draw on activates no window";
#endif
    QWidget form;
    PumpingControl* control = new PumpingControl; // owned by the form
    control->setParent(&form);
    control->Move(0, 0, 1500, 750);
    form.resize(200, 100);
    form.show();
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    // The form starts out inactive, behind the other window.
    ASSERT_FALSE(form.isActiveWindow());
    control->log.clear();

    // A press from the window system first makes the control its window's focus widget (Qt does so
    // before delivering it), then reaches it; the window manager activates the window afterwards.
    control->setFocus(Qt::MouseFocusReason);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    // Activated only after the press has been delivered, in the order the comment above describes.
    form.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.isActiveWindow());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
    // F comes before D: the control hears of the focus before the press, even though its window
    // was inactive when the focus moved.
    EXPECT_EQ(control->log, QStringLiteral("FDdU"));

    // Focus goes and comes back as usual afterwards.
    other.activateWindow();
    QCoreApplication::processEvents();
    form.activateWindow();
    QCoreApplication::processEvents();
    // Leaving the window and coming back adds f and then F.
    EXPECT_EQ(control->log, QStringLiteral("FDdUfF"));
}

TEST(Timer, FiresOnlyWhileEnabledWithAnInterval)
{
    Timer timer;
    int ticks = 0;
    QObject::connect(&timer, &Timer::tick, [&] { ++ticks; });
    timer.Fire(); // enabled, but no interval yet
    timer.setInterval(50);
    // The one tick, fired while the timer is enabled and has an interval.
    timer.Fire();
    timer.setEnabled(false);
    // Disabled, so there is no tick and the timer reports that it is not running.
    timer.Fire();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.running());
}

} // namespace
} // namespace vt
