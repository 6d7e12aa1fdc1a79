#include "platform/controls/UserControl.h"

#include <QMetaObject>

#include "platform/Numbers.h"
#include "platform/ScopeGuard.h"
#include "platform/controls/SystemColors.h"
#include "platform/services/ErrorReport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace vt {

namespace {

std::uint32_t nextWindowId()
{
    // Distinct from 0 and from gdi handles only by convention: the numbers merely identify controls.
    static std::uint32_t next = 0x10000;
    return ++next;
}

double twips(double pixels)
{
    return pixels * num::kTwipsPerPixel;
}

} // namespace

UserControl::UserControl(QWidget* parent)
    : QWidget(parent)
    , TwipsControl(this)
    , m_surface(0, 0, kButtonFace)
    , m_hWnd(nextWindowId())
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

UserControl::~UserControl() = default;

void UserControl::Refresh()
{
    update();
}

QFont UserControl::ambientFont() const
{
    if (m_ambientFont)
        return *m_ambientFont;
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

QString UserControl::displayName() const
{
    return m_displayName.isEmpty() ? objectName() : m_displayName;
}

void UserControl::AmbientChanged(const QString& propertyName)
{
    runAsHandler([&] { onAmbientChanged(propertyName); });
}

void UserControl::HitTest(double x, double y, int& hitResult)
{
    runAsHandler([&] { onHitTest(x, y, hitResult); });
}

void UserControl::runAsHandler(const std::function<void()>& handler)
{
    // A handler may pump events, and a handler of another control reached that way may delete this
    // one: the control is looked at again only while it lives.
    const QPointer<UserControl> alive(this);
    ++m_handlerDepth;
    const ScopeGuard leave([&alive] {
        if (alive)
            --alive->m_handlerDepth;
    });
    handler();
    if (!alive || m_handlerDepth != 1)
        return;
    // The outermost handler is done: the held events go out one by one, each as a handler of its own,
    // so that what arrives while they run queues up behind them.
    while (alive && !m_heldMouse.empty()) {
        const HeldMouseEvent next = m_heldMouse.front();
        m_heldMouse.pop_front();
        deliverMouse(next);
    }
}

void UserControl::runAtEventEdge(const std::function<void()>& handler)
{
    // An error must not unwind through Qt's event delivery: it is shown here and the program goes on.
    reportErrors([&] { runAsHandler(handler); });
}

void UserControl::resized()
{
    m_surface.resize(pixelWidth(), pixelHeight());
    runAsHandler([this] { onResize(); });
}

void UserControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const QImage* image = m_surface.pixels())
        painter.drawImage(0, 0, *image);
}

void UserControl::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const HeldMouseEvent press {QEvent::MouseButtonPress, mouseButtonNumber(event->button()),
                                shiftMask(event->modifiers()), twips(at.x()), twips(at.y())};
    // Qt has already made this control its window's focus widget; in a window that is not active
    // yet the focus-in only follows once the window manager activates it, after this press.
    const bool focusComesLate
        = isVisible() && isEnabled() && !hasFocus() && window()->focusWidget() == this && !m_focusAhead;
    if ((focusComesLate || m_focusWithPress) && m_handlerDepth == 0) {
        runAtEventEdge([&] {
            m_focusAhead = focusComesLate;
            m_focusWithPress = false;
            onEnterFocus();
            onGotFocus();
            deliverMouse(press);
        });
        return;
    }
    reportErrors([&] { mouseEvent(press); });
}

void UserControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    reportErrors([&] {
        mouseEvent({QEvent::MouseMove, mouseButtonMask(event->buttons()), shiftMask(event->modifiers()), twips(at.x()),
                    twips(at.y())});
    });
}

void UserControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    reportErrors([&] {
        mouseEvent({QEvent::MouseButtonRelease, mouseButtonNumber(event->button()), shiftMask(event->modifiers()),
                    twips(at.x()), twips(at.y())});
    });
}

void UserControl::mouseEvent(const HeldMouseEvent& event)
{
    if (m_handlerDepth > 0) {
        m_heldMouse.push_back(event);
        return;
    }
    deliverMouse(event);
}

void UserControl::deliverMouse(const HeldMouseEvent& event)
{
    runAsHandler([&] {
        switch (event.type) {
        case QEvent::MouseButtonPress:
            onMouseDown(event.button, event.shift, event.x, event.y);
            break;
        case QEvent::MouseMove:
            onMouseMove(event.button, event.shift, event.x, event.y);
            break;
        default:
            onMouseUp(event.button, event.shift, event.x, event.y);
            break;
        }
    });
}

void UserControl::keyPressEvent(QKeyEvent* event)
{
    std::int16_t code = windowsKeyCode(event->key());
    runAtEventEdge([&] { onKeyDown(code, shiftMask(event->modifiers())); });
}

void UserControl::keyReleaseEvent(QKeyEvent* event)
{
    std::int16_t code = windowsKeyCode(event->key());
    runAtEventEdge([&] { onKeyUp(code, shiftMask(event->modifiers())); });
}

void UserControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_focusAhead) {
        m_focusAhead = false; // notified already, before the press that brought it
        return;
    }
    if (event->reason() == Qt::MouseFocusReason && m_handlerDepth == 0) {
        // Qt gives the focus on the way to delivering a press. Its handlers run together with the
        // press, so that events they let through (the release of a tap) cannot overtake it. Should
        // no press follow, the focus is notified as soon as the event loop runs again.
        m_focusWithPress = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_focusWithPress || m_handlerDepth != 0)
                    return;
                m_focusWithPress = false;
                runAtEventEdge([this] {
                    onEnterFocus();
                    onGotFocus();
                });
            },
            Qt::QueuedConnection);
        return;
    }
    runAtEventEdge([this] {
        onEnterFocus();
        onGotFocus();
    });
}

void UserControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focusAhead = false;
    if (m_focusWithPress) {
        m_focusWithPress = false; // its focus-in was never notified
        return;
    }
    runAtEventEdge([this] {
        onLostFocus();
        onExitFocus();
    });
}

void UserControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The window became active without giving this control the focus notified ahead of it (another
    // control took it meanwhile): the control is told it lost the focus, so the two stay paired.
    if (event->type() == QEvent::ActivationChange && m_focusAhead && isActiveWindow()
        && window()->focusWidget() != this) {
        m_focusAhead = false;
        runAtEventEdge([this] {
            onLostFocus();
            onExitFocus();
        });
    }
}

void UserControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The Show notification arrives once Qt has finished showing the window: its handler may pump
    // events, and letting events run inside Qt's own showing of the child widgets can crash it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                runAtEventEdge([this] { onShow(); });
        },
        Qt::QueuedConnection);
}

int mouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int mouseButtonMask(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0)
        | (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0)
        | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

std::int16_t windowsKeyCode(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<std::int16_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::int16_t>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::int16_t>(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0;
    }
}

} // namespace vt
