// The surface's mouse and keyboard, and its painting of the controls it shows no widget for.
#include "designer/DesignSurface.h"

#include "button/ctlButton.h"
#include "designer/SelectionOverlay.h"
#include "designer/SurfaceMetrics.h"
#include "platform/services/ErrorReport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vt {

using namespace surface;

bool DesignSurface::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<ctlButton*>(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return true;
        const QPoint at = mapFromGlobal(press->globalPosition().toPoint());
        if (press->modifiers().testFlag(Qt::ControlModifier)) {
            select(button, true);
            return true;
        }
        // A grip of a selected button may lie over this one's edge: the grip wins.
        if (!startsResize(at) && !selection().contains(button))
            select(button);
        beginDrag(at);
        return true;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons().testFlag(Qt::LeftButton))
            dragTo(mapFromGlobal(move->globalPosition().toPoint()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton) {
            dragTo(mapFromGlobal(release->globalPosition().toPoint()));
            endDrag();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true; // at design time a button is placed and styled, not pressed
    case QEvent::Show:
        // A button draws itself when shown, and its drawing lets waiting events run; inside Qt's
        // showing of a whole window that can change the very list of widgets being shown. The
        // surface draws every button itself when it places it, so the notification is not needed.
        return true;
    case QEvent::Move:
    case QEvent::Resize:
        m_overlay->update();
        return false;
    default:
        return false;
    }
}

void DesignSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (startsResize(at)) {
        beginDrag(at);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        clearSelection();
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
        dragThroughEvent([&] { dragTo(event->position().toPoint()); });
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragThroughEvent([&] {
        dragTo(event->position().toPoint());
        endDrag();
    });
}

void DesignSurface::keyPressEvent(QKeyEvent* event)
{
    const std::int32_t step = event->modifiers().testFlag(Qt::ShiftModifier) ? kShiftArrowStep : kArrowStep;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (selection().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    reportErrors([&] { moveSelection(dx, dy); });
}

void DesignSurface::paintEvent(QPaintEvent* event)
{
    // Only the part that needs painting is drawn, so a large form costs what its visible part does.
    const QRect visible = event->rect() & rect();
    QPainter painter(this);
    painter.setClipRect(visible);
    painter.fillRect(visible, palette().window());
    // A dotted grid of 120 twips, as form designers show it.
    painter.setPen(palette().color(QPalette::Mid));
    constexpr int kGrid = 8;
    for (int y = visible.top() - visible.top() % kGrid; y <= visible.bottom(); y += kGrid)
        for (int x = visible.left() - visible.left() % kGrid; x <= visible.right(); x += kGrid)
            painter.drawPoint(x, y);
    for (const Entry& entry : m_entries) {
        if (entry.button)
            continue;
        const ControlRecord& r = entry.record;
        const QRect frame(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
        if (!frame.adjusted(-1, -1, 1, 1).intersects(visible))
            continue;
        painter.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DashLine));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(frame.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("%1 (%2)").arg(r.name, r.type));
    }
}

} // namespace vt
