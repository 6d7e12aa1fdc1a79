#pragma once

#include "platform/controls/TwipsControl.h"
#include "platform/gdi/Gdi.h"

#include <QWidget>

namespace vt {

// The runtime's picture box, in its plain use as a container: a rectangle filled with its back
// colour, with or without a border, that holds other controls. Child controls are placed in twips
// relative to its top-left corner and are cut off at its edges, so a child placed partly outside
// shows only the part that lies inside.
//
// BorderStyle 0 draws no border; 1 (the default, as for a new picture box) draws a sunken
// two-pixel frame inside the control's rectangle. BackColor may be a system colour; the default is
// the button face (&H8000000F).
class PictureBox : public QWidget, public TwipsControl {
    Q_OBJECT
public:
    static constexpr int BorderNone = 0;
    static constexpr int BorderFixedSingle = 1;

    explicit PictureBox(QWidget* parent = nullptr);

    gdi::COLORREF BackColor() const { return m_backColour; }
    void setBackColor(gdi::COLORREF colour);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resized() override;

private:
    gdi::COLORREF m_backColour = 0x8000000Fu;
    int m_borderStyle = BorderFixedSingle;
};

} // namespace vt
