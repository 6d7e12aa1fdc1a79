#pragma once

#include "platform/Picture.h"
#include "platform/controls/UserControl.h"

#include <QFont>
#include <QString>

#include <cstdint>

namespace vt {

class Label;
class Timer;

// The skinned command button. Its look is one of three state pictures (normal, hover, pressed)
// composed to its size from a style with SetSkin and ResizenSave, or a plain raised or sunken frame
// without a skin; on top of it DrawFace prints the caption and draws the optional icon.
//
// The caption, its font and its two colours live on the hidden, auto-sizing label demo_caption,
// whose size is the measured extent of the caption. tmr_focus (50 ms) watches, after a hover or a
// release, whether the cursor has left the button.
//
// Properties are read by the name alone (Caption()) and assigned with set...(); each assignment
// redraws the normal state and tells the host through propertyChanged. setFont and setEnabled
// hide the QWidget functions of the same name on purpose: call them on a ctlButton.
//
// Skin_Cords: eight numbers W,H,X1,Y1,X2,Y2,X3,Y3. A field is read as the number at its start
// ("60.0" and " 60" read 60, a field without a number reads 0) and written back as a whole number
// ("60"); fields after the eighth are dropped. A text of fewer than eight fields reads its missing
// fields as 0, so the composer's own defaults apply to those margins, and is rewritten with eight.
//
// A state picture "holds a picture" when it is an object with a bitmap: an empty picture counts
// as none, so a bag holding an empty "PicState1" gives the plain frame rather than a blank button.
// ResizenSave leaves out a hover or pressed picture that a damaged bag did not hold (it stays
// missing and that state shows the back colour) instead of handing the composer no picture.
//
// Hosts: create the button, set its geometry, then call ReadProperties (a saved button) or
// InitProperties (a new one). Sizing a loaded button recomposes its state pictures, so a host that
// loads a saved button sizes it first and loading composes nothing.
//
// Events: Click(), and KeyDown(Keycode) whose key code a handler may change (connect directly:
// the argument is a reference). A key code left at 13 by the handlers raises Click. A key code
// left at 32 (Space) presses the button as the mouse does, showing the pressed picture, and its
// release raises Click, as push buttons do; the focus leaving in between lets the press go.
//
// While the button has the focus it shows a focus mark: a dotted rectangle three pixels inside its
// edge, in the caption's colour, drawn with the face on every state.
class ctlButton : public UserControl {
    Q_OBJECT
public:
    static constexpr std::int32_t kNewWidth = 2160; // size of a newly placed button, twips
    static constexpr std::int32_t kNewHeight = 870;
    static constexpr int kLargestPictureSide = 128; // pixels each way, as the message below says
    static inline const QString kPictureRefused
        = QStringLiteral("Invalid Picture or Invalid Picture Size! Supports only Maximum 128x128 Pictures!");

    explicit ctlButton(QWidget* parent = nullptr);
    ~ctlButton() override;

    gdi::COLORREF BackColor() const;
    void setBackColor(gdi::COLORREF colour);
    // Never null: an empty picture is created on first use.
    PicturePtr ButtonPicture();
    // Accepts a picture of 1 to kLargestPictureSide pixels each way; anything else, the empty
    // picture included, is refused with a message box and changes nothing. A null pointer is an
    // error for the caller (RuntimeError 91).
    void setButtonPicture(const PicturePtr& picture);
    QString Caption() const;
    void setCaption(const QString& caption);
    bool Enabled() const;
    void setEnabled(bool v);
    QFont Font() const;
    void setFont(const QFont& font);
    gdi::COLORREF ForeColor() const;
    void setForeColor(gdi::COLORREF colour);
    std::uint32_t nHwnd() const { return hWnd(); }
    std::int16_t theme_file_no() const { return m_theme_file_no; }
    std::int16_t theme_no() const { return m_theme_no; }
    bool ToolbarMode() const { return m_ToolbarMode; }
    void setToolbarMode(bool i);

    void Draw(bool Down = false, std::int16_t state = 0);
    void SetSkin(const PicturePtr& stdState1, const PicturePtr& stdState2, const PicturePtr& stdState3,
                 const QString& Cords, std::int16_t File, std::int16_t Selection, bool calledByButton = false);
    void ResizenSave(bool Save = false);

    // Members, readable for hosts and tests.
    bool HasPicture() const { return m_HasPicture; }
    std::int16_t CurrentState() const { return m_CurrentState; }
    const PicturePtr& PicState1() const { return m_PicState1; }
    const PicturePtr& PicState2() const { return m_PicState2; }
    const PicturePtr& PicState3() const { return m_PicState3; }
    const QString& Skin_Cords() const { return m_Skin_Cords; }
    bool PropertiesLoaded() const { return m_PropertiesLoaded; }
    Label& demo_caption() const { return *m_demo_caption; }
    Timer& tmr_focus() const { return *m_tmr_focus; }

signals:
    void Click();
    void KeyDown(std::int16_t& Keycode);

protected:
    void onInitProperties() override;
    void onReadProperties(const PropertyBag& PropBag) override;
    void onWriteProperties(PropertyBag& PropBag) override;
    void onMouseDown(int Button, int Shift, double X, double Y) override;
    void onMouseMove(int Button, int Shift, double X, double Y) override;
    void onMouseUp(int Button, int Shift, double X, double Y) override;
    void onKeyDown(std::int16_t& KeyCode, int Shift) override;
    void onKeyUp(std::int16_t& KeyCode, int Shift) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void onEnterFocus() override;
    void onExitFocus() override;
    void onLostFocus() override;
    void onShow() override;
    void onResize() override;
    void onAmbientChanged(const QString& PropertyName) override;
    void onHitTest(double X, double Y, int& HitResult) override;

private:
    void DrawFace(bool Down);
    void DrawFocusMark();
    void tmr_focus_Timer();
    // Declares the button's role, name, states and Press action to assistive technology.
    void declareAccessible();

    Label* m_demo_caption;
    Timer* m_tmr_focus;

    bool m_HasPicture = false;
    std::int16_t m_CurrentState = 0;
    PicturePtr m_PicState1;
    PicturePtr m_PicState2;
    PicturePtr m_PicState3;
    QString m_Skin_Cords;
    PicturePtr m_ButtonPicture;
    std::int16_t m_theme_file_no = 0;
    std::int16_t m_theme_no = 0;
    bool m_ToolbarMode = false;
    bool m_PropertiesLoaded = false;
    bool m_created = false;   // the resize handling listens once the first size is set
    bool m_focused = false;   // between the focus notifications: the focus mark shows
    bool m_spaceDown = false; // Space pressed the button; its release clicks
};

} // namespace vt
