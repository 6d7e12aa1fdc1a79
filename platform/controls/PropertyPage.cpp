/*
 * The selection is held as QPointers, so a deleted control becomes null and SelectedControls skips
 * it.
 */
#include "platform/controls/PropertyPage.h"

#include "platform/controls/SystemColors.h"

#include <QPainter>

namespace vt {

PropertyPage::PropertyPage(QWidget* parent)
    : QWidget(parent)
    , TwipsControl(this)
{
}

void PropertyPage::setCaption(const QString& caption)
{
    m_caption = caption;
    // Emitted on every assignment, even when the caption is unchanged.
    emit captionChanged(caption);
}

void PropertyPage::setBackColor(gdi::COLORREF colour)
{
    m_backColour = colour;
    update();
}

QList<QObject*> PropertyPage::SelectedControls() const
{
    QList<QObject*> controls;
    for (const QPointer<QObject>& control : m_selected)
        if (control)
            controls.append(control.data());
    return controls;
}

void PropertyPage::setSelectedControls(const QList<QObject*>& controls)
{
    m_selected.clear();
    for (QObject* control : controls)
        m_selected.append(QPointer<QObject>(control));
}

void PropertyPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole page is filled, so nothing behind it shows through.
    painter.fillRect(rect(), toQColor(m_backColour));
}

} // namespace vt
