#include "platform/controls/PictureBox.h"

#include "platform/controls/SystemColors.h"

#include <QPainter>

namespace vt {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
    , TwipsControl(this)
{
}

void PictureBox::setBackColor(gdi::COLORREF colour)
{
    m_backColour = colour;
    update();
}

void PictureBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void PictureBox::resized()
{
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_backColour));
    if (m_borderStyle != BorderFixedSingle || width() < 2 || height() < 2)
        return;
    // A sunken frame: shadow along the top and left, light along the bottom and right, two pixels.
    const int r = width() - 1;
    const int b = height() - 1;
    painter.setPen(toQColor(0x80000010u));   // button shadow
    painter.drawLine(0, 0, r - 1, 0);
    painter.drawLine(0, 0, 0, b - 1);
    painter.setPen(toQColor(0x80000015u));   // 3-D dark shadow
    painter.drawLine(1, 1, r - 2, 1);
    painter.drawLine(1, 1, 1, b - 2);
    painter.setPen(toQColor(0x80000014u));   // 3-D highlight
    painter.drawLine(0, b, r, b);
    painter.drawLine(r, 0, r, b);
    painter.setPen(toQColor(0x80000016u));   // 3-D light
    painter.drawLine(1, b - 1, r - 1, b - 1);
    painter.drawLine(r - 1, 1, r - 1, b - 1);
}

} // namespace vt
