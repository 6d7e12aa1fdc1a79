#include "app/DriveListBox.h"

#include "platform/drives/DrivePath.h"
#include "platform/services/Services.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace vt {

DriveListBox::DriveListBox(QWidget* parent)
    : ListBox(parent)
{
    connect(this, &QListWidget::itemSelectionChanged, this, &DriveListBox::selectionChanged);
}

void DriveListBox::selectionChanged()
{
    const auto letter = driveLetterOfRoot(Text());
    m_selectedVolume = letter ? services().drives().entryOf(*letter) : DriveEntry {};
}

void DriveListBox::selectVolume(const DriveEntry& volume)
{
    // The entry selected now wins when it still names the volume: a volume may stand under more
    // than one letter (VANTREL_DRIVES may give it several).
    if (const auto letter = driveLetterOfRoot(Text());
        letter && services().drives().entryOf(*letter).sameVolume(volume))
        return;
    for (int i = 0; i < ListCount(); ++i) {
        const auto letter = driveLetterOfRoot(List(i));
        if (letter && services().drives().entryOf(*letter).sameVolume(volume)) {
            setListIndex(i);
            return;
        }
    }
    setListIndex(-1);
}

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
