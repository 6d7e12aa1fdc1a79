/*
 * A QListWidget that keeps one selection or none and reports it in the runtime's terms. ListIndex
 * is read from the selected items, not from the current row, so an entry that only has the
 * keyboard focus counts as unselected. The colours are kept in two fields and pushed into the
 * palette whenever either changes.
 */
#include "platform/controls/ListBox.h"

#include "platform/controls/SystemColors.h"

#include <QKeyEvent>
#include <QPalette>

namespace vt {

ListBox::ListBox(QWidget* parent)
    : QListWidget(parent)
    , TwipsControl(this)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    applyColours();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const bool step = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    // With three entries and focus on row 1 but nothing selected, Qt's Down would select row 2;
    // this selects row 0 instead. Modified arrows still go to Qt.
    if (step && event->modifiers() == Qt::NoModifier && ListIndex() < 0 && ListCount() > 0) {
        setListIndex(0);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListBox::AddItem(const QString& item)
{
    addItem(item);
}

void ListBox::Clear()
{
    clear();
}

int ListBox::ListCount() const
{
    return count();
}

QString ListBox::List(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

int ListBox::ListIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setListIndex(int index)
{
    // Clearing the selection alone would leave the focus on an entry; a current row of -1 removes
    // that too.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString ListBox::Text() const
{
    // With nothing selected this asks for entry -1, for which item() finds nothing, so the text is
    // empty.
    return List(ListIndex());
}

void ListBox::setForeColor(gdi::COLORREF colour)
{
    m_foreColour = colour;
    applyColours();
}

void ListBox::setBackColor(gdi::COLORREF colour)
{
    m_backColour = colour;
    applyColours();
}

void ListBox::applyColours()
{
    QPalette colours = palette();
    // Only the Active and Inactive groups are set, so a disabled list keeps the style's disabled
    // colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Text, toQColor(m_foreColour));
        colours.setColor(group, QPalette::Base, toQColor(m_backColour));
    }
    setPalette(colours);
}

} // namespace vt
