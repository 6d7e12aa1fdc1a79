#pragma once

#include "platform/controls/SystemColors.h"
#include "platform/controls/TwipsControl.h"
#include "platform/gdi/Gdi.h"

#include <QFont>
#include <QListWidget>
#include <QString>

namespace vt {

// The runtime's list box: text entries in the order they were added, one selected entry or none,
// drawn in its font and fore colour on its back colour inside a one-pixel frame, with geometry in
// twips. ListIndex is the selected entry's position (0 first, -1 none); Text is its text, or empty
// text when nothing is selected. The user selects with the mouse or the arrow keys; with nothing
// selected, the first Down or Up selects the first entry (Qt would step from the entry that merely
// has the keyboard focus to the one after it).
//
// The frame is one flat pixel on every side, so a container that cuts one pixel off each edge of
// the list shows its entries without any frame.
class ListBox : public QListWidget, public TwipsControl {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void AddItem(const QString& item);
    void Clear();
    int ListCount() const;
    // The entry at `index`, or empty text outside 0 .. ListCount - 1.
    QString List(int index) const;
    int ListIndex() const;
    // Selects the entry at `index`; -1 (or any index outside the list) selects none.
    void setListIndex(int index);
    QString Text() const;

    gdi::COLORREF ForeColor() const { return m_foreColour; }
    void setForeColor(gdi::COLORREF colour);
    gdi::COLORREF BackColor() const { return m_backColour; }
    void setBackColor(gdi::COLORREF colour);
    QFont Font() const { return font(); }
    void setFont(const QFont& font) { QListWidget::setFont(font); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyColours();

    gdi::COLORREF m_foreColour = kWindowText;
    gdi::COLORREF m_backColour = kWindowBackground;
};

} // namespace vt
