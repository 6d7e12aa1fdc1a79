/*
 * Implements a fixed-size top-level window whose size, title-bar buttons, start position and
 * background follow runtime properties. The client size is stored in twips and applied as a fixed
 * pixel size. Each change to MinButton or MaxButton rebuilds the whole set of window flags.
 * showEvent places the window through startGeometry, and paintEvent stretches the stored
 * background image over the client area.
 */
#include "platform/controls/Form.h"

#include "platform/Numbers.h"
#include "platform/gdi/Gdi.h"

#include <QPainter>
#include <QScreen>
#include <QShowEvent>

namespace vt {

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    applyWindowFlags();
}

void Form::setClientSize(std::int32_t widthTwips, std::int32_t heightTwips)
{
    m_clientWidth = widthTwips;
    m_clientHeight = heightTwips;
    // setFixedSize makes minimum and maximum the same, so the user cannot resize the window.
    setFixedSize(num::twipsToPixels(static_cast<double>(widthTwips)),
                 num::twipsToPixels(static_cast<double>(heightTwips)));
}

void Form::setMinButton(bool on)
{
    m_minButton = on;
    applyWindowFlags();
}

void Form::setMaxButton(bool on)
{
    m_maxButton = on;
    applyWindowFlags();
}

void Form::applyWindowFlags()
{
    // CustomizeWindowHint turns off the default decorations, so only the hints listed here appear.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (m_minButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_maxButton)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool wasVisible = isVisible();
    // In Qt, setWindowFlags hides a visible widget, so the window has to be shown again.
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void Form::setPicture(const PicturePtr& picture)
{
    m_picture = picture;
    // The picture's own pixels, shared rather than copied: the bitmap detaches them before anything
    // draws on it, so the form keeps showing what it was given.
    const QImage* pixels = picture ? gdi::bitmapImage(picture->handle()) : nullptr;
    // A null image stands for no picture, or a picture without a bitmap, and paints nothing.
    m_background = pixels ? *pixels : QImage();
    update();
}

void Form::setIcon(const QIcon& icon)
{
    m_icon = icon;
    setWindowIcon(icon);
}

QRect Form::startGeometry(const QRect& availableArea) const
{
    // Manual and system-chosen positions give a null rectangle, so the window stays where it is.
    if (m_startUpPosition != StartCenterOwner && m_startUpPosition != StartCenterScreen)
        return {};
    QRect placed(QPoint(0, 0), size());
    // An area of 1920x1040 at (0,0) and a size of 400x300 put the top-left corner at (760,370).
    placed.moveCenter(availableArea.center());
    return placed;
}

void Form::showEvent(QShowEvent* event)
{
    // A spontaneous show (the window system restoring a minimised window) keeps the place.
    if (!event->spontaneous()) {
        // screen() can be null, and then the position is left alone.
        if (const QScreen* where = screen()) {
            const QRect placed = startGeometry(where->availableGeometry());
            if (!placed.isNull())
                move(placed.topLeft());
        }
    }
    QWidget::showEvent(event);
}

void Form::paintEvent(QPaintEvent*)
{
    if (m_background.isNull())
        return;
    QPainter painter(this);
    // Smooth filtering softens the picture when the client size differs from the picture's size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_background);
}

} // namespace vt
