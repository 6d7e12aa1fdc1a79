// How the skinned button presents itself to assistive technology: a push button named by its
// caption, pressed while its pressed face shows, with a Press action that is the Enter key.
#include "button/ctlButton.h"

#include "platform/controls/AccessibleDeclaration.h"

#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace vt {

void ctlButton::declareAccessible()
{
    AccessibleDeclaration& declared = AccessibleDeclaration::of(*this);
    declared.setRole(QAccessible::Button);
    declared.setName([this] { return Caption(); });
    declared.setStates([this](QAccessible::State& state) { state.pressed = CurrentState() == 2; });
    // Press is the Enter key, delivered as the keyboard delivers it: the same handling, the same
    // KeyDown handlers, the same single Click, and nothing for a button that is not enabled or
    // that its host keeps from the keyboard (as the designer does).
    declared.addAction({QAccessibleActionInterface::pressAction(), QString(), {QStringLiteral("Return")}, [this] {
                            const QPointer<ctlButton> self(this);
                            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                            QCoreApplication::sendEvent(this, &press);
                            if (!self)
                                return;
                            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                            QCoreApplication::sendEvent(this, &release);
                        }});
    // A new caption is a new name; announce it.
    connect(this, &UserControl::propertyChanged, &declared, [&declared] { declared.refresh(); });
}

} // namespace vt
