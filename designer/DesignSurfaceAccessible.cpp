// How the design surface reads to a screen reader: a list of the form's buttons, each named by its
// control name and type, selectable, with the selection's changes announced. At design time a
// button is placed and styled, not pressed, so its Press gives way to Select.
#include "designer/DesignSurface.h"

#include "button/ctlButton.h"
#include "designer/PaintedControlAccessible.h"
#include "designer/SelectionOverlay.h"
#include "platform/Numbers.h"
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
    declared.setExtraChildren([this] {
        QList<QAccessibleInterface*> painted;
        for (const unsigned id : m_paintedIds)
            if (QAccessibleInterface* control = QAccessible::accessibleInterface(id))
                painted.append(control);
        return painted;
    });
    // The selection marks are drawn over the form; the buttons' states say the same.
    AccessibleDeclaration::of(*m_overlay).setStates([](QAccessible::State& state) { state.invisible = true; });
}

DesignSurface::~DesignSurface()
{
    for (const unsigned id : m_paintedIds)
        QAccessible::deleteAccessibleInterface(id);
}

void DesignSurface::describePaintedControls()
{
    for (const unsigned id : m_paintedIds)
        QAccessible::deleteAccessibleInterface(id);
    m_paintedIds.clear();
    const auto pixels = [](std::int32_t twips) { return num::twipsToPixels(static_cast<double>(twips)); };
    for (const Entry& entry : m_entries) {
        if (entry.button)
            continue;
        const ControlRecord& r = entry.record;
        const QRect place(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
        // Owned by Qt's registry from here on, until deleteAccessibleInterface.
        m_paintedIds.append(
            QAccessible::registerAccessibleInterface(new PaintedControlAccessible(*this, r.name, r.type, place)));
    }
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
    declared.addAction(
        {kSelectAction, QStringLiteral("Selects this button alone"), {}, [this, target = &button] { select(target); }});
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
