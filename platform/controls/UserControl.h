#pragma once

#include "platform/controls/DrawingSurface.h"
#include "platform/controls/PropertyBag.h"
#include "platform/controls/TwipsControl.h"

#include <QEvent>
#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace vt {

// The runtime's user control: a widget with a drawing surface that keeps its drawing (surface()),
// geometry in twips (TwipsControl), and the notifications a control author handles, delivered to
// the protected on...() hooks:
// - mouse: button numbers 1 left, 2 right, 4 middle (for moves, the buttons held), shift 1 Shift,
//   2 Ctrl, 4 Alt, positions in twips relative to the control. Mouse tracking is on, so moves arrive
//   without a press, and a release after a press reaches the control even outside it;
// - keys: Windows key codes (Enter 13, Escape 27, letters 65..90, ...), passed by reference;
// - focus (EnterFocus/GotFocus on focus in, LostFocus/ExitFocus on focus out), Show (delivered
//   from the event loop just after Qt has shown the widget), Resize
//   (synchronously from the twips setters), ambient-property changes and the host's hit test;
// - the property bag: the host calls InitProperties for a new control, ReadProperties when it
//   creates a saved one and WriteProperties when it saves.
// The control tells its host about changed properties with PropertyChanged (the propertyChanged
// signal). The surface is painted to the widget as it is; it follows the control's size.
//
// Input reaches the control in the order a person made it, whatever the window system does:
// - A press that gives the control the focus in a window that is not active yet is preceded by the
//   focus notifications, as on Windows, where activation and focus come before the button-down.
//   X delivers them after the press, and a control redrawing itself on focus would otherwise undo
//   the press; the late focus-in that follows is then not notified a second time. The focus that
//   Qt gives on the way to a press in an active window is notified with that press, as one
//   handler, so that nothing its handlers let through can come between the two.
// - A mouse event that arrives while a handler of the same control runs (also from inside the event
//   pumping of that handler, such as a busy wait) is held back and delivered after the outermost
//   handler has returned, in the order the events came. A tap, whose release is already waiting
//   when the press is handled, therefore gives press, then release, never the release first.
class UserControl : public QWidget, public TwipsControl {
    Q_OBJECT
public:
    explicit UserControl(QWidget* parent = nullptr);
    ~UserControl() override;

    DrawingSurface& surface() { return m_surface; }
    const DrawingSurface& surface() const { return m_surface; }
    gdi::HDC hDC() const { return m_surface.hDC(); }
    // Repaints the widget from the surface.
    void Refresh();
    // A stable 32-bit identity of the control, standing for its window handle; never 0.
    std::uint32_t hWnd() const { return m_hWnd; }

    // Ambient properties the host gives the control: the container's font (by default the parent
    // widget's font, or the application font) and the control's display name (by default its
    // object name).
    QFont ambientFont() const;
    void setAmbientFont(const QFont& font) { m_ambientFont = font; }
    QString displayName() const;
    void setDisplayName(const QString& name) { m_displayName = name; }

    // Host side: the property bag events and notifications.
    void InitProperties() { onInitProperties(); }
    void ReadProperties(const PropertyBag& bag) { onReadProperties(bag); }
    void WriteProperties(PropertyBag& bag) { onWriteProperties(bag); }
    void AmbientChanged(const QString& propertyName);
    void HitTest(double x, double y, int& hitResult);

signals:
    void propertyChanged(const QString& name);

protected:
    void PropertyChanged(const QString& name) { emit propertyChanged(name); }

    virtual void onInitProperties() { }
    virtual void onReadProperties(const PropertyBag&) { }
    virtual void onWriteProperties(PropertyBag&) { }
    virtual void onMouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) { }
    virtual void onMouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) { }
    virtual void onMouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) { }
    virtual void onKeyDown(std::int16_t& /*keyCode*/, int /*shift*/) { }
    virtual void onKeyUp(std::int16_t& /*keyCode*/, int /*shift*/) { }
    virtual void onEnterFocus() { }
    virtual void onGotFocus() { }
    virtual void onLostFocus() { }
    virtual void onExitFocus() { }
    virtual void onShow() { }
    virtual void onResize() { }
    virtual void onAmbientChanged(const QString& /*propertyName*/) { }
    virtual void onHitTest(double /*x*/, double /*y*/, int& /*hitResult*/) { }

    // Runs one of the control's own handlers (for instance the tick of a timer it owns) as the
    // runtime runs its notifications: mouse events arriving meanwhile wait until it has returned.
    void runAsHandler(const std::function<void()>& handler);

    void resized() final;
    // Runs a notification that a Qt event brought, as runAsHandler does, and stops our errors there.
    void runAtEventEdge(const std::function<void()>& handler);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A mouse event held back while a handler ran, in the runtime's numbers.
    struct HeldMouseEvent {
        QEvent::Type type;
        int button;
        int shift;
        double x;
        double y;
    };
    void mouseEvent(const HeldMouseEvent& event);
    void deliverMouse(const HeldMouseEvent& event);
    void deliverFocusIn();

    DrawingSurface m_surface;
    std::uint32_t m_hWnd;
    std::optional<QFont> m_ambientFont;
    QString m_displayName;
    int m_handlerDepth = 0;                 // handlers of this control now running
    std::deque<HeldMouseEvent> m_heldMouse; // mouse events waiting for them to return
    bool m_focusAhead = false;              // focus notified before the window's late focus-in
    bool m_focusWithPress = false;          // focus-in given by a press not delivered yet
};

// Translations of Qt input to the runtime's numbers.
int mouseButtonNumber(Qt::MouseButton button);  // 1, 2, 4, or 0 for other buttons
int mouseButtonMask(Qt::MouseButtons buttons);  // the sum of the numbers held
int shiftMask(Qt::KeyboardModifiers modifiers); // 1 Shift, 2 Ctrl, 4 Alt
// The Windows key code of a Qt key (Enter and Return 13); 0 for a key without one.
std::int16_t windowsKeyCode(int qtKey);

} // namespace vt
