#include "app/DriveListBox.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace vt {

void DriveListBox::keepShownRowsAbove(int pixels)
{
    m_hiddenBelow = pixels;
    setViewportMargins(0, 0, 0, pixels);
    // The scroll bar sits in a holder the scroll area places beside the whole inner height; the
    // holder is shortened each time it is placed.
    if (QWidget* holder = verticalScrollBar()->parentWidget(); holder && holder != this) {
        holder->removeEventFilter(this);
        holder->installEventFilter(this);
    }
}

bool DriveListBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* holder = verticalScrollBar()->parentWidget();
    if (watched == holder && holder != this && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const int bottom = frameRect().bottom() - frameWidth() - m_hiddenBelow;
        const QRect placed = holder->geometry();
        if (placed.bottom() > bottom)
            holder->setGeometry(placed.x(), placed.y(), placed.width(), std::max(0, bottom - placed.y() + 1));
    }
    return ListBox::eventFilter(watched, event);
}

} // namespace vt
