#include "platform/controls/Label.h"

#include "platform/controls/DefaultFont.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/TextMetrics.h"

#include <QMouseEvent>
#include <QPainter>

namespace vt {

Label::Label(QWidget* parent)
    : QWidget(parent)
    , TwipsControl(this)
    , m_font(defaultFont())
{
}

void Label::setCaption(const QString& caption)
{
    m_caption = caption;
    fitToCaption();
    update();
    emit Change();
}

void Label::setFont(const QFont& font)
{
    m_font = font;
    fitToCaption();
    update();
}

void Label::setForeColor(gdi::COLORREF colour)
{
    m_foreColour = colour;
    update();
}

void Label::setBackColor(gdi::COLORREF colour)
{
    m_backColour = colour;
    update();
}

void Label::setBackStyle(int style)
{
    m_backStyle = style;
    update();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToCaption();
}

void Label::setAlignment(int alignment)
{
    m_alignment = alignment;
    update();
}

void Label::fitToCaption()
{
    if (m_autoSize)
        Move(Left(), Top(), textWidthTwips(m_caption, m_font), textHeightTwips(m_caption, m_font));
}

void Label::resized()
{
    update();
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_backStyle != 0)
        painter.fillRect(rect(), toQColor(m_backColour));
    painter.setFont(m_font);
    painter.setPen(toQColor(m_foreColour));
    const Qt::Alignment horizontal = m_alignment == 1 ? Qt::AlignRight
        : m_alignment == 2                            ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    // A label sized to its caption shows it on its own lines: a width rounded to whole pixels, or a
    // screen that draws the font a little wider than it was measured, must not push the last word
    // onto a line below the label's height.
    const int wrap = m_autoSize ? 0 : Qt::TextWordWrap;
    painter.drawText(rect(), static_cast<int>(horizontal | Qt::AlignTop) | wrap, m_caption);
}

void Label::mousePressEvent(QMouseEvent* event)
{
    m_click.press(*event);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_click.release(*event, rect()))
        emit Click();
}

} // namespace vt
