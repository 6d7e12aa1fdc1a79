#pragma once

#include "platform/Picture.h"
#include "platform/controls/ClickGesture.h"
#include "platform/controls/MousePointer.h"
#include "platform/controls/TwipsControl.h"

#include <QImage>
#include <QWidget>

namespace vt {

// The runtime's image control: a picture shown without a border or background of its own, with
// geometry in twips. With Stretch False (the default) the picture sits at its own size at the
// top-left corner and the control shows what lies behind it elsewhere; with Stretch True it fills
// the control. A press and release of the left button over the control raises Click. The mouse
// pointer over it is MousePointer (99 with MouseIcon for a custom cursor).
class ImageControl : public QWidget, public TwipsControl, public MousePointerProperty {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    const PicturePtr& Picture() const { return m_picture; }
    // No picture (a null pointer) and an empty picture both show nothing.
    void setPicture(const PicturePtr& picture);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resized() override;

private:
    PicturePtr m_picture;
    QImage m_image; // the picture's pixels, kept so that painting copies nothing
    bool m_stretch = false;
    ClickGesture m_click;
};

} // namespace vt
