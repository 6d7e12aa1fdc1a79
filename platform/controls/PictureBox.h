#pragma once

#include "platform/Picture.h"
#include "platform/controls/DrawingSurface.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/TwipsControl.h"
#include "platform/gdi/Gdi.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace vt {

// The runtime's picture box, geometry in twips: a container for other controls (children are
// placed relative to its top-left corner and cut off at its edges), a back colour, a background
// picture drawn at its top-left corner, an optional fixed single border, a tag, and mouse events
// in twips (buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; moves arrive without
// a press).
//
// With AutoRedraw True the box keeps its drawing on a surface (see DrawingSurface): hDC is the
// surface's device context, Cls clears it to the back colour and the picture, and Image is a new
// picture of what the surface shows, a copy that later drawing does not change. Without AutoRedraw
// hDC is 0, Cls does nothing and Image is a picture of the back colour and the picture.
// ZOrder (bring to front) is QWidget::raise.
class PictureBox : public QWidget, public TwipsControl {
    Q_OBJECT
public:
    static constexpr int BorderNone = 0;
    static constexpr int BorderFixedSingle = 1;

    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    gdi::COLORREF BackColor() const { return m_backColour; }
    void setBackColor(gdi::COLORREF colour);
    gdi::COLORREF ForeColor() const { return m_foreColour; }
    void setForeColor(gdi::COLORREF colour);
    // 0 none, 1 fixed single.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    const PicturePtr& Picture() const { return m_picture; }
    // A null pointer (no picture) shows the back colour alone.
    void setPicture(const PicturePtr& picture);
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    bool AutoRedraw() const { return m_surface != nullptr; }
    void setAutoRedraw(bool on);

    gdi::HDC hDC() const { return m_surface ? m_surface->hDC() : 0; }
    void Cls();
    PicturePtr Image() const;
    void ZOrder() { raise(); }

    // Takes another box's settings: geometry, colours, border, font, AutoRedraw, tag and picture.
    void copySettingsFrom(const PictureBox& other);

signals:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resized() override;

private:
    gdi::COLORREF m_backColour = kButtonFace;
    gdi::COLORREF m_foreColour = kButtonText;
    int m_borderStyle = 1;
    PicturePtr m_picture;
    QString m_tag;
    std::unique_ptr<DrawingSurface> m_surface;
};

} // namespace vt
