#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace vt {

// Makes a control that the mouse clicks (an image, a label) a button for the keyboard and for
// assistive technology alike:
// - it takes the focus with Tab (not with the mouse, so a click leaves the focus where it was);
// - Space and Enter, while it has the focus, run `press`;
// - a screen reader sees it with `role` (a button, a link), named `name`, with the Press action,
//   which runs `press` too.
// `press` should do what the mouse click does (raise the control's Click), so every way in takes
// the same path. While it has the focus a FocusFrame marks it; nothing else is drawn differently.
void makePressable(QWidget& control, QAccessible::Role role, const QString& name, std::function<void()> press);

// The key handling of makePressable: an event filter on one control that runs its press for Space
// and Enter (Return and the keypad's Enter), not for a key held down and repeating.
class PressKeys : public QObject {
    Q_OBJECT
public:
    PressKeys(QWidget& control, std::function<void()> press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_press;
};

} // namespace vt
