/*
 * Draws selection marks over the design surface. setMarked keeps guarded pointers to the chosen
 * controls and repaints. paintEvent draws a dashed frame and four corner grips around each control
 * still alive, filling the first one's grips. gripRect and gripAt use the same frame, so a hit
 * test matches what is drawn.
 */
#include "designer/SelectionOverlay.h"

#include <QEvent>
#include <QPainter>

namespace vt {

namespace {

constexpr int kGrip = 5; // side of a grip, in pixels

} // namespace

SelectionOverlay::SelectionOverlay(QWidget* surface)
    : QWidget(surface)
{
    // Mouse events pass through to the controls beneath, so this layer never takes a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(surface->rect());
    surface->installEventFilter(this);
}

void SelectionOverlay::setMarked(const QList<QWidget*>& controls)
{
    m_marked.clear();
    for (QWidget* control : controls)
        m_marked.append(QPointer<QWidget>(control));
    // Raising keeps the marks above controls created after the layer.
    raise();
    update();
}

// A control destroyed since setMarked has a null QPointer and is skipped.
QList<QWidget*> SelectionOverlay::marked() const
{
    QList<QWidget*> controls;
    for (const QPointer<QWidget>& control : m_marked)
        if (control)
            controls.append(control.data());
    return controls;
}

void SelectionOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor mark(0, 90, 200);
    bool first = true;
    for (QWidget* control : marked()) {
        const QRect frame = control->geometry().adjusted(-2, -2, 1, 1);
        painter.setPen(QPen(mark, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        painter.setPen(mark);
        painter.setBrush(first ? QBrush(mark) : QBrush(Qt::white));
        for (int corner = 0; corner < 4; ++corner)
            painter.drawRect(gripRect(control->geometry(), corner));
        first = false;
    }
}

QRect SelectionOverlay::gripRect(const QRect& control, int corner)
{
    const QRect frame = control.adjusted(-2, -2, 1, 1);
    const QPoint corners[] = {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()};
    // Masking with 3 keeps any corner within 0 to 3. kGrip / 2 is 2, so each grip spans from 2
    // pixels before its corner to 2 pixels after it.
    return QRect(corners[corner & 3] - QPoint(kGrip / 2, kGrip / 2), QSize(kGrip, kGrip));
}

int SelectionOverlay::gripAt(const QRect& control, const QPoint& point)
{
    for (int corner = 0; corner < 4; ++corner)
        if (gripRect(control, corner).adjusted(-2, -2, 2, 2).contains(point))
            return corner;
    return -1;
}

bool SelectionOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The layer covers the whole surface whatever its size.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace vt
