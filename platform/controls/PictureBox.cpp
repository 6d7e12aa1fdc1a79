/*
 * A widget painted one of two ways. With AutoRedraw a DrawingSurface holds the drawing, and every
 * setter forwards to it so it stays in step. Without one, painting fills the back colour and draws
 * the picture afresh. Mouse events report pixel positions converted to twips.
 */
#include "platform/controls/PictureBox.h"

#include "platform/Numbers.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/UserControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace vt {

namespace {

double twips(double pixels)
{
    return pixels * num::kTwipsPerPixel;
}

} // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
    , TwipsControl(this)
{
    setMouseTracking(true);
    // Qt does not clear an opaque widget before painting, so paintEvent must cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

void PictureBox::setBackColor(gdi::COLORREF colour)
{
    m_backColour = colour;
    if (m_surface)
        m_surface->setBackColor(colour);
    update();
}

void PictureBox::setForeColor(gdi::COLORREF colour)
{
    m_foreColour = colour;
    // No repaint: the fore colour only affects drawing done later on the surface.
    if (m_surface)
        m_surface->setForeColor(colour);
}

void PictureBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void PictureBox::setPicture(const PicturePtr& picture)
{
    m_picture = picture;
    if (m_surface)
        m_surface->setPicture(picture);
    update();
}

void PictureBox::setAutoRedraw(bool on)
{
    // Without this check, turning AutoRedraw on again would replace the surface and lose its
    // drawing.
    if (on == AutoRedraw())
        return;
    if (on) {
        // The new surface starts at the current size with the current colours, font and picture,
        // so it looks like the plain box until drawn on.
        m_surface = std::make_unique<DrawingSurface>(pixelWidth(), pixelHeight(), m_backColour);
        m_surface->setForeColor(m_foreColour);
        m_surface->setFont(font());
        m_surface->setPicture(m_picture);
    } else {
        m_surface.reset();
    }
    update();
}

void PictureBox::Cls()
{
    if (m_surface)
        m_surface->Cls();
    update();
}

PicturePtr PictureBox::Image() const
{
    if (m_surface)
        return m_surface->Image();
    // A temporary surface renders the back colour and picture so both modes return the same kind
    // of picture.
    DrawingSurface plain(pixelWidth(), pixelHeight(), m_backColour);
    plain.setPicture(m_picture);
    return plain.Image();
}

void PictureBox::copySettingsFrom(const PictureBox& other)
{
    // Geometry comes first, so a surface created by setAutoRedraw takes the copied size. The other
    // box's drawing itself is never copied.
    Move(other.Left(), other.Top(), other.Width(), other.Height());
    setFont(other.font());
    setBackColor(other.m_backColour);
    setForeColor(other.m_foreColour);
    setBorderStyle(other.m_borderStyle);
    setAutoRedraw(other.AutoRedraw());
    setTag(other.m_tag);
    setPicture(other.m_picture);
}

void PictureBox::resized()
{
    if (m_surface)
        m_surface->resize(pixelWidth(), pixelHeight());
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const QImage* image = m_surface ? m_surface->pixels() : nullptr) {
        painter.drawImage(0, 0, *image);
    } else {
        painter.fillRect(rect(), toQColor(m_backColour));
        if (m_picture && m_picture->handle())
            painter.drawImage(0, 0, m_picture->image());
    }
    // The rect is shrunk by one so the right and bottom edges of the one-pixel outline fall inside
    // the widget.
    if (m_borderStyle == 1) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // Press and release report the single button that changed; moves report the mask of buttons
    // held, which is zero for the moves that mouse tracking delivers.
    emit MouseDown(mouseButtonNumber(event->button()), shiftMask(event->modifiers()), twips(at.x()), twips(at.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    emit MouseMove(mouseButtonMask(event->buttons()), shiftMask(event->modifiers()), twips(at.x()), twips(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    emit MouseUp(mouseButtonNumber(event->button()), shiftMask(event->modifiers()), twips(at.x()), twips(at.y()));
}

} // namespace vt
