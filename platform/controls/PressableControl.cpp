/*
 * Wires a control for keyboard and accessibility use. Tab focus, a key filter, a focus frame and
 * an accessible Press action all lead to the one `press` callback.
 */
#include "platform/controls/PressableControl.h"

#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/FocusFrame.h"

#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QWidget>

namespace vt {

void makePressable(QWidget& control, QAccessible::Role role, const QString& name, std::function<void()> press)
{
    control.setFocusPolicy(Qt::TabFocus);
    new PressKeys(control, press); // owned by the control
    if (control.parentWidget())
        new FocusFrame(control); // owned by the control's parent
    AccessibleDeclaration& declared = AccessibleDeclaration::of(control);
    declared.setRole(role);
    declared.setName(name);
    // `press` was copied into PressKeys above before it is moved here, so this move must stay
    // last.
    declared.addAction({QAccessibleActionInterface::pressAction(),
                        QString(),
                        {QStringLiteral("Space"), QStringLiteral("Return")},
                        std::move(press)});
}

PressKeys::PressKeys(QWidget& control, std::function<void()> press)
    : QObject(&control)
    , m_press(std::move(press))
{
    control.installEventFilter(this);
}

bool PressKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool pressKey = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that counts as plain.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    // Returning false passes other keys and modified press keys on to the control.
    if (!pressKey || !plain)
        return false;
    // A repeating key is still consumed, so holding Space neither runs press again nor reaches the
    // control.
    if (!key->isAutoRepeat() && m_press)
        m_press();
    return true;
}

} // namespace vt
