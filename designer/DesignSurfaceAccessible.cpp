// How the design surface reads to a screen reader: a list of the form's buttons, each named by its
// control name and type, selectable, with the selection's changes announced. At design time a
// button is placed and styled, not pressed, so its Press gives way to Select.
#include "designer/DesignSurface.h"

#include "button/ctlButton.h"
#include "designer/SelectionOverlay.h"
#include "platform/controls/AccessibleDeclaration.h"

#include <QAccessibleActionInterface>

namespace vt {

namespace {

const QString kSelectAction = QStringLiteral("Select");

} // namespace

void DesignSurface::describeForScreenReaders()
{
    AccessibleDeclaration& declared = AccessibleDeclaration::of(*this);
    declared.setRole(QAccessible::List);
    declared.setName(QStringLiteral("Form"));
    // The selection marks are drawn over the form; the buttons' states say the same.
    AccessibleDeclaration::of(*m_overlay).setStates([](QAccessible::State& state) { state.invisible = true; });
}

void DesignSurface::describeButton(ctlButton& button, const QString& name, const QString& type)
{
    AccessibleDeclaration& declared = AccessibleDeclaration::of(button);
    declared.setRole(QAccessible::ListItem);
    declared.setName(QStringLiteral("%1 (%2)").arg(name, type));
    declared.setStates([this, target = &button](QAccessible::State& state) {
        state.selectable = true;
        state.selected = selection().contains(target);
    });
    declared.removeAction(QAccessibleActionInterface::pressAction());
    declared.addAction({kSelectAction, QStringLiteral("Selects this button alone"), {}, [this, target = &button] {
                            select(target);
                        }});
}

void DesignSurface::announceSelection()
{
    if (!QAccessible::isActive())
        return;
    QList<QPointer<ctlButton>> now;
    for (ctlButton* button : selection())
        now.append(QPointer<ctlButton>(button));
    for (const QPointer<ctlButton>& button : m_heardSelection) {
        if (button && !now.contains(button)) {
            QAccessibleEvent removed(button.data(), QAccessible::SelectionRemove);
            QAccessible::updateAccessibility(&removed);
        }
    }
    for (const QPointer<ctlButton>& button : now) {
        if (!m_heardSelection.contains(button)) {
            QAccessibleEvent added(button.data(), QAccessible::SelectionAdd);
            QAccessible::updateAccessibility(&added);
        }
    }
    m_heardSelection = now;
    QAccessibleEvent within(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
}

} // namespace vt
