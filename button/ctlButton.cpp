/*
 * Runs the skinned button: construction, the properties (several kept on the hidden caption
 * label), reading and writing them in a property bag, and the normal, hover and pressed states (0,
 * 1, 2) that the mouse, the keyboard, the focus and the focus timer switch between. State changes
 * go through Draw, which paints the state picture or the plain frame, then the face and the focus
 * mark, and refreshes. Until onReadProperties finishes, a resize only redraws; afterwards it
 * recomposes the state pictures through ResizenSave.
 */
#include "button/ctlButton.h"

#include "button/SkinCords.h"
#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/CursorWindow.h"
#include "platform/controls/DefaultFont.h"
#include "platform/controls/Label.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/Timer.h"
#include "platform/services/Services.h"
#include "skin/BusyGate.h"

#include <QKeyEvent>

namespace vt {

using basGeneral::SubBusy;
using basGeneral::WaitWhileBusy;

namespace {

// Eight zero fields: the Skin_Cords default both when reading a bag and when writing one.
const QString kNoSkinCords = QStringLiteral("0,0,0,0,0,0,0,0");

} // namespace

ctlButton::ctlButton(QWidget* parent)
    : UserControl(parent)
    , m_demo_caption(new Label(this))
    , m_tmr_focus(new Timer(this))
{
    m_demo_caption->setObjectName(QStringLiteral("demo_caption"));
    m_demo_caption->hide();
    m_demo_caption->setFont(defaultFont());
    m_demo_caption->setForeColor(kButtonText);
    m_demo_caption->setBackColor(kButtonFace);
    m_demo_caption->setAutoSize(true);
    m_demo_caption->setCaption(QStringLiteral("Button"));
    m_tmr_focus->setObjectName(QStringLiteral("tmr_focus"));
    // Off until a hover or a mouse release starts it; every 50 ms it checks whether the cursor has
    // left.
    m_tmr_focus->setEnabled(false);
    m_tmr_focus->setInterval(50);
    connect(m_tmr_focus, &Timer::tick, this, [this] { runAsHandler([this] { tmr_focus_Timer(); }); });
    // Creating the button draws nothing: its first size is set before the resize handling listens.
    Move(0, 0, kNewWidth, kNewHeight);
    m_created = true;
    declareAccessible();
}

ctlButton::~ctlButton() = default;

// ---- Properties ----------------------------------------------------------------------------------

gdi::COLORREF ctlButton::BackColor() const
{
    return m_demo_caption->BackColor();
}

void ctlButton::setBackColor(gdi::COLORREF colour)
{
    // Unlike the other colour and font setters, this one also goes through onResize, which for a
    // loaded button recomposes the state pictures before the redraw.
    m_demo_caption->setBackColor(colour);
    PropertyChanged(QStringLiteral("Backcolor"));
    onResize();
    Draw(false, 0);
}

PicturePtr ctlButton::ButtonPicture()
{
    // A picture with no handle also clears m_HasPicture, so merely reading the property can change
    // HasPicture.
    if (!m_ButtonPicture)
        m_ButtonPicture = Picture::empty();
    if (m_ButtonPicture->handle() == 0)
        m_HasPicture = false;
    return m_ButtonPicture;
}

void ctlButton::setButtonPicture(const PicturePtr& picture)
{
    if (!picture)
        throw RuntimeError(RuntimeError::ObjectNotSet);
    const std::int32_t w = num::hiMetricToTwips(picture->width());
    const std::int32_t h = num::hiMetricToTwips(picture->height());
    const double perPixel = num::kTwipsPerPixel;
    // Sides are compared in pixels as doubles: twips divided by kTwipsPerPixel, so exactly 128
    // pixels passes and any fraction above it is refused; a zero side is refused too.
    const bool accepted = w > 0 && h > 0 && w / perPixel <= kLargestPictureSide && h / perPixel <= kLargestPictureSide;
    if (!accepted) {
        services().messageBox().show(kPictureRefused, MessageBoxService::StyleCritical, QStringLiteral("Error"));
        return;
    }
    m_HasPicture = true;
    m_ButtonPicture = picture;
    PropertyChanged(QStringLiteral("BtnPicture"));
    Draw(false, 0);
}

QString ctlButton::Caption() const
{
    return m_demo_caption->Caption();
}

void ctlButton::setCaption(const QString& caption)
{
    m_demo_caption->setCaption(caption);
    services().pump().pump();
    PropertyChanged(QStringLiteral("Caption"));
    Draw(false, 0);
}

bool ctlButton::Enabled() const
{
    // The control's own state, whatever its container's.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void ctlButton::setEnabled(bool v)
{
    // Called on QWidget explicitly, since this class's own setEnabled hides it.
    QWidget::setEnabled(v);
    Draw(false, 0);
    PropertyChanged(QStringLiteral("Enabled"));
}

QFont ctlButton::Font() const
{
    return m_demo_caption->Font();
}

void ctlButton::setFont(const QFont& font)
{
    m_demo_caption->setFont(font);
    PropertyChanged(QStringLiteral("Font"));
    Draw(false, 0);
}

gdi::COLORREF ctlButton::ForeColor() const
{
    return m_demo_caption->ForeColor();
}

void ctlButton::setForeColor(gdi::COLORREF colour)
{
    m_demo_caption->setForeColor(colour);
    PropertyChanged(QStringLiteral("Forecolor"));
    Draw(false, 0);
}

void ctlButton::setToolbarMode(bool i)
{
    m_ToolbarMode = i;
    Draw(false, 0);
    PropertyChanged(QStringLiteral("ToolbarMode"));
}

// ---- Persistence ---------------------------------------------------------------------------------

void ctlButton::onInitProperties()
{
    m_demo_caption->setCaption(displayName());
}

void ctlButton::onReadProperties(const PropertyBag& PropBag)
{
    using V = PropertyValue;
    const auto read = [&](const char* key, const V& defaultValue) {
        return PropBag.ReadProperty(QString::fromLatin1(key), defaultValue);
    };
    // Each entry is read in its own skipOnError call, one after another, so each entry's handling
    // stands apart from the rest.
    skipOnError([&] { m_demo_caption->setFont(read("Font", V::font(ambientFont())).toFont()); });
    skipOnError([&] { m_PicState1 = read("PicState1", V()).toPicture(); });
    skipOnError([&] { m_PicState2 = read("PicState2", V()).toPicture(); });
    skipOnError([&] { m_PicState3 = read("PicState3", V()).toPicture(); });
    skipOnError([&] { m_ButtonPicture = read("BtnPicture", V()).toPicture(); });
    skipOnError([&] { m_theme_file_no = read("theme_file_no", V::int16(0)).toInt16(); });
    // A bag without an Enabled entry reads 0 and leaves the button disabled; the write below uses
    // the same "0" default, so a disabled button round-trips.
    skipOnError([&] { QWidget::setEnabled(read("Enabled", V::int16(0)).toBoolean()); });
    skipOnError([&] { m_theme_no = read("theme_no", V::int16(0)).toInt16(); });
    skipOnError([&] { m_demo_caption->setCaption(read("Caption", V::text(displayName())).toText()); });
    skipOnError(
        [&] { m_demo_caption->setForeColor(static_cast<gdi::COLORREF>(read("Forecolor", V::int16(0)).toInt32())); });
    skipOnError([&] {
        m_demo_caption->setBackColor(
            static_cast<gdi::COLORREF>(read("Backcolor", V::int32(static_cast<std::int32_t>(kButtonFace))).toInt32()));
    });
    skipOnError([&] { m_ToolbarMode = read("ToolbarMode", V::text(QStringLiteral("0"))).toBoolean(); });
    skipOnError([&] { m_Skin_Cords = read("Skin_Cords", V::text(kNoSkinCords)).toText(); });
    // Runs only after all three state pictures, the theme numbers and Skin_Cords are read, since
    // SetSkin is handed all of them; without a first state picture no skin is set and Draw uses
    // the plain frame.
    skipOnError([&] {
        if (holdsPicture(m_PicState1))
            SetSkin(m_PicState1, m_PicState2, m_PicState3, m_Skin_Cords, m_theme_file_no, m_theme_no, true);
    });
    // Cleared first so that a failing read leaves the button without an icon.
    m_HasPicture = false;
    skipOnError([&] { m_HasPicture = ButtonPicture()->handle() != 0; });
    // Set last: only from here on does a resize call ResizenSave.
    m_PropertiesLoaded = true;
}

void ctlButton::onWriteProperties(PropertyBag& PropBag)
{
    using V = PropertyValue;
    const auto write = [&](const char* key, const V& value, const std::optional<V>& defaultValue) {
        PropBag.WriteProperty(QString::fromLatin1(key), value, defaultValue);
    };
    write("Font", V::font(Font()), V());
    write("theme_file_no", V::int16(m_theme_file_no), V::int16(0));
    write("theme_no", V::int16(m_theme_no), V::int16(0));
    write("Forecolor", V::int32(static_cast<std::int32_t>(ForeColor())), V::int16(0));
    write("Backcolor", V::int32(static_cast<std::int32_t>(BackColor())),
          V::int32(static_cast<std::int32_t>(kButtonFace)));
    write("Caption", V::text(Caption()), V::text(displayName()));
    // Enabled is stored as -1 or 0.
    write("Enabled", V::int32(Enabled() ? -1 : 0), V::text(QStringLiteral("0")));
    write("ToolbarMode", V::boolean(m_ToolbarMode), std::nullopt);
    write("PicState1", V::picture(m_PicState1), V());
    write("PicState2", V::picture(m_PicState2), V());
    write("PicState3", V::picture(m_PicState3), V());
    write("Skin_Cords", V::text(m_Skin_Cords), V::text(kNoSkinCords));
    // Without an icon the empty value is written, the same as its default.
    write("BtnPicture", m_HasPicture ? V::picture(ButtonPicture()) : V(), V());
    Draw(false, 0);
}

// ---- States and input ----------------------------------------------------------------------------

void ctlButton::Draw(bool Down, std::int16_t state)
{
    WaitWhileBusy(2, 0, QStringLiteral("Draw"));
    // SubBusy is raised only while the state picture is painted and lowered before the face, the
    // focus mark and the refresh.
    SubBusy = num::kTrue;
    if (holdsPicture(m_PicState1)) {
        skipOnError([&] {
            // Any state other than 1 or 2 shows the normal picture and becomes 0; Draw(false, 5)
            // behaves as Draw(false, 0).
            switch (state) {
            case 1:
                surface().setPicture(m_PicState2);
                m_CurrentState = 1;
                break;
            case 2:
                surface().setPicture(m_PicState3);
                m_CurrentState = 2;
                break;
            default:
                surface().setPicture(m_PicState1);
                m_CurrentState = 0;
                break;
            }
        });
    } else {
        m_CurrentState = state == 1 || state == 2 ? state : std::int16_t {0};
        const double w = Width();
        const double h = Height();
        const gdi::COLORREF shadow = 0x808080;
        const gdi::COLORREF light = 0xE0E0E0;
        DrawingSurface& s = surface();
        skipOnError([&] { s.setPicture(nullptr); });
        // Raised: light top and left edges, shadowed right and bottom; Down swaps them for a
        // sunken look. The right and bottom lines sit one pixel in from the width and height so
        // they fall on the last visible pixels.
        skipOnError([&] { s.setForeColor(Down ? shadow : light); });
        skipOnError([&] { s.Line(0, 0, w, 0); });
        skipOnError([&] { s.Line(0, 0, 0, h); });
        skipOnError([&] { s.setForeColor(Down ? light : shadow); });
        skipOnError([&] { s.Line(w - num::kTwipsPerPixel, 0, w - num::kTwipsPerPixel, h); });
        skipOnError([&] { s.Line(0, h - num::kTwipsPerPixel, w, h - num::kTwipsPerPixel); });
    }
    SubBusy = num::kFalse;
    // In toolbar mode neither the caption nor the icon is drawn.
    if (!m_ToolbarMode)
        skipOnError([&] { DrawFace(Down); });
    if (m_focused)
        DrawFocusMark();
    Refresh();
    // The face shown may have changed the pressed state a screen reader reports.
    AccessibleDeclaration::refresh(this);
}

void ctlButton::onMouseDown(int Button, int, double, double)
{
    WaitWhileBusy(2, 0, QStringLiteral("Usercontrol_MouseDown"));
    // Only the left button presses, and toolbar mode ignores presses entirely.
    if (m_ToolbarMode || Button != 1)
        return;
    Draw(true, 2);
    // Stopped so that dragging the cursor off while holding the button does not let a tick paint
    // the normal face over the pressed one.
    m_tmr_focus->setEnabled(false);
}

void ctlButton::onMouseMove(int, int, double, double)
{
    // Only a button in its normal state turns to hover, so a held press is not replaced; the timer
    // then watches for the cursor leaving.
    if (m_ToolbarMode || m_CurrentState != 0)
        return;
    Draw(false, 1);
    m_tmr_focus->setEnabled(true);
}

void ctlButton::onMouseUp(int Button, int, double X, double Y)
{
    WaitWhileBusy(2, 0, QStringLiteral("Usercontrol_Mouseup"));
    if (m_ToolbarMode || m_CurrentState != 2)
        return;
    // Restarted whatever the outcome: after a release outside, the next tick finds the cursor
    // elsewhere and returns the button to normal.
    m_tmr_focus->setEnabled(true);
    const auto x = static_cast<float>(X);
    const auto y = static_cast<float>(Y);
    // Strict bounds, so X equal to 0 or to Width() counts as outside: with a width of 2160, X =
    // 2160 raises no Click.
    const bool inside = x > 0 && x < static_cast<float>(Width()) && y > 0 && y < static_cast<float>(Height());
    if (Button == 1 && inside) {
        Draw(false, 1);
        emit Click();
    }
}

void ctlButton::onKeyDown(std::int16_t& KeyCode, int)
{
    // Handlers run first and may change KeyCode: setting it to 0 stops Enter from clicking and
    // Space from pressing.
    emit KeyDown(KeyCode);
    // Enter clicks at once without showing the pressed face; Space only presses, once, and its
    // Click waits for the key to come up.
    if (KeyCode == 13) {
        emit Click();
    } else if (KeyCode == 32 && !m_spaceDown) {
        m_spaceDown = true;
        if (!m_ToolbarMode)
            Draw(true, 2);
    }
}

void ctlButton::onKeyUp(std::int16_t& KeyCode, int)
{
    // A Space that did not press this button (pressed before the focus arrived, or cleared by a
    // focus change) is ignored.
    if (KeyCode != 32 || !m_spaceDown)
        return;
    m_spaceDown = false;
    if (!m_ToolbarMode)
        Draw(false, 0);
    // In toolbar mode Space draws nothing but still clicks on release.
    emit Click();
}

void ctlButton::keyPressEvent(QKeyEvent* event)
{
    // Space held down repeats nothing: the button stays pressed until the key comes up.
    if (event->key() == Qt::Key_Space && event->isAutoRepeat())
        return;
    UserControl::keyPressEvent(event);
}

void ctlButton::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat arrives as release and press pairs, so a repeated release would otherwise let
    // the press go and click on every repeat.
    if (event->key() == Qt::Key_Space && event->isAutoRepeat())
        return;
    UserControl::keyReleaseEvent(event);
}

void ctlButton::tmr_focus_Timer()
{
    // While the window under the cursor is the button itself nothing changes and the timer keeps
    // running.
    if (WindowFromPoint(GetCursorPos()) == this)
        return;
    Draw(false, 0);
    m_tmr_focus->setEnabled(false);
}

void ctlButton::onEnterFocus()
{
    m_focused = true;
    Draw(false, 0);
}
void ctlButton::onExitFocus()
{
    m_focused = false;
    // Both focus-leaving notifications clear the Space press, so whichever arrives lets a held
    // Space go without a Click.
    m_spaceDown = false;
    Draw(false, 0);
}
void ctlButton::onLostFocus()
{
    m_focused = false;
    m_spaceDown = false;
    Draw(false, 0);
}
void ctlButton::onShow()
{
    Draw(false, 0);
}
void ctlButton::onAmbientChanged(const QString&)
{
    Draw(false, 0);
}
void ctlButton::onHitTest(double, double, int&)
{
    Draw(false, 0);
}

void ctlButton::onResize()
{
    // Ignored until the constructor has set the first size.
    if (!m_created)
        return;
    if (m_PropertiesLoaded)
        ResizenSave(false);
    else
        Draw(false, 0);
}

} // namespace vt
