/*
 * Shows a picture that is stretched over the control or drawn at its top-left corner at its own
 * size. The image is taken when the picture is assigned. Mouse presses and releases go to m_click,
 * which decides when Click is raised.
 */
#include "platform/controls/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace vt {

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent)
    , TwipsControl(this)
    , MousePointerProperty(static_cast<QWidget&>(*this))
{
}

void ImageControl::setPicture(const PicturePtr& picture)
{
    m_picture = picture;
    // The image is taken now, so paintEvent does not go back to the picture.
    m_image = picture ? picture->image() : QImage();
    update();
}

void ImageControl::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void ImageControl::resized()
{
    // A resize repaints, so a stretched image follows the new size.
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    if (m_stretch)
        painter.drawImage(rect(), m_image);
    else
        painter.drawImage(QPoint(0, 0), m_image);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    m_click.press(*event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Click is raised only when m_click.release, given the control's rectangle, returns true.
    if (m_click.release(*event, rect()))
        emit Click();
}

} // namespace vt
