/*
 * Draws a one-pixel dotted rectangle kGap pixels outside a control, as a sibling widget that
 * shares the control's parent. An event filter on the control queues follow() on focus, move, size
 * and visibility changes. follow() copies the control's geometry with the margin and shows the
 * frame only while the control is visible and has the focus. The control is held through a
 * QPointer, so once the control is gone follow() does nothing.
 */
#include "platform/controls/FocusFrame.h"

#include <QEvent>
#include <QPainter>

namespace vt {

// Giving the frame the control's parent puts both in the same coordinates, so the control's
// geometry can be used directly.
FocusFrame::FocusFrame(QWidget& control)
    : QWidget(control.parentWidget())
    , m_control(&control)
{
    setObjectName(control.objectName() + QStringLiteral("_focus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frame never takes the focus, so it cannot draw focus away from the control it marks.
    setFocusPolicy(Qt::NoFocus);
    hide();
    control.installEventFilter(this);
}

void FocusFrame::follow()
{
    if (!m_control)
        return;
    // A control at (10,10) sized 50x20 gives a frame at (8,8) sized 54x24.
    setGeometry(m_control->geometry().adjusted(-kGap, -kGap, kGap, kGap));
    if (m_control->hasFocus() && m_control->isVisible()) {
        show();
        // raise() keeps the frame above the control and its other siblings.
        raise();
    } else {
        hide();
    }
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // After the control has taken the event, so that hasFocus() is already the new one.
        QMetaObject::invokeMethod(this, &FocusFrame::follow, Qt::QueuedConnection);
        // The frame is hidden at once on focus out, so it does not linger until the queued
        // follow() runs.
        if (event->type() == QEvent::FocusOut)
            hide();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    const auto dot = [&](int x, int y) {
        // The colour follows the parity of x + y, so neighbouring pixels always differ: (0,0) is
        // black and (1,0) is white.
        painter.setPen((x + y) % 2 == 0 ? Qt::black : Qt::white);
        painter.drawPoint(x, y);
    };
    for (int x = 0; x <= right; ++x) {
        dot(x, 0);
        dot(x, bottom);
    }
    // The rows run from 1 to bottom - 1, because the corners were already drawn by the top and
    // bottom loops.
    for (int y = 1; y < bottom; ++y) {
        dot(0, y);
        dot(right, y);
    }
}

} // namespace vt
