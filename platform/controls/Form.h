#pragma once

#include "platform/Picture.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace vt {

// The runtime's form: a top-level window with a caption, a client area sized in twips (15 to a
// pixel), a start position, a background picture and an icon. Controls are its children, placed in
// twips relative to the client area.
//
// The border is fixed: the window cannot be resized by the user and its size is the client size
// set here. MinButton and MaxButton choose the title bar's minimise and maximise buttons (both shown
// by default; a fixed window that hides MaxButton shows only minimise and close).
//
// StartUpPosition: 0 manual (the window stays where it is put), 1 centre on the owner, 2 centre on
// the screen, 3 wherever the window system puts it. A form has no owner window, so 1 centres it on
// the screen it opens on, like 2. The position is taken each time the form is shown from hidden.
//
// The background picture is stretched over the whole client area, so a picture made at the client
// size in pixels shows pixel for pixel.
class Form : public QWidget {
    Q_OBJECT
public:
    static constexpr int StartManual = 0;
    static constexpr int StartCenterOwner = 1;
    static constexpr int StartCenterScreen = 2;
    static constexpr int StartWindowsDefault = 3;

    explicit Form(QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // The client area in twips, exactly as set.
    std::int32_t ScaleWidth() const { return m_clientWidth; }
    std::int32_t ScaleHeight() const { return m_clientHeight; }
    void setClientSize(std::int32_t widthTwips, std::int32_t heightTwips);
    int StartUpPosition() const { return m_startUpPosition; }
    void setStartUpPosition(int position) { m_startUpPosition = position; }
    bool MinButton() const { return m_minButton; }
    void setMinButton(bool on);
    bool MaxButton() const { return m_maxButton; }
    void setMaxButton(bool on);

    const PicturePtr& Picture() const { return m_picture; }
    void setPicture(const PicturePtr& picture);
    const QIcon& Icon() const { return m_icon; }
    void setIcon(const QIcon& icon);

    // Where the form's top-left corner goes for its start position on a screen with the given
    // available area (a null rectangle when the position is left to the window system).
    QRect startGeometry(const QRect& availableArea) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyWindowFlags();

    std::int32_t m_clientWidth = 0;
    std::int32_t m_clientHeight = 0;
    int m_startUpPosition = StartCenterOwner;
    bool m_minButton = true;
    bool m_maxButton = true;
    PicturePtr m_picture;
    QImage m_background;
    QIcon m_icon;
};

} // namespace vt
