#include "platform/controls/UserControl.h"

#include <QMetaObject>

#include "platform/Numbers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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
    , m_surface(0, 0, 0x8000000Fu)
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

void UserControl::resized()
{
    m_surface.resize(pixelWidth(), pixelHeight());
    onResize();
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
    onMouseDown(mouseButtonNumber(event->button()), shiftMask(event->modifiers()), twips(at.x()), twips(at.y()));
}

void UserControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    onMouseMove(mouseButtonMask(event->buttons()), shiftMask(event->modifiers()), twips(at.x()), twips(at.y()));
}

void UserControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    onMouseUp(mouseButtonNumber(event->button()), shiftMask(event->modifiers()), twips(at.x()), twips(at.y()));
}

void UserControl::keyPressEvent(QKeyEvent* event)
{
    std::int16_t code = windowsKeyCode(event->key());
    onKeyDown(code, shiftMask(event->modifiers()));
}

void UserControl::keyReleaseEvent(QKeyEvent* event)
{
    std::int16_t code = windowsKeyCode(event->key());
    onKeyUp(code, shiftMask(event->modifiers()));
}

void UserControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    onEnterFocus();
    onGotFocus();
}

void UserControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    onLostFocus();
    onExitFocus();
}

void UserControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The Show notification arrives once Qt has finished showing the window: its handler may pump
    // events, and letting events run inside Qt's own showing of the child widgets can crash it.
    QMetaObject::invokeMethod(
        this, [this] {
            if (isVisible())
                onShow();
        },
        Qt::QueuedConnection);
}

int mouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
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
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
    }
}

} // namespace vt
