/*
 * Holds what a control declares about itself for accessibility: name and description callables,
 * actions and more. It lives as a child QObject of the control and is found again through find().
 * AccessibleControl reads the declaration and reports back the name and state it gave out.
 * refresh() asks for both again and raises NameChanged or a state-change event only when they
 * differ from what was last reported.
 */
#include "platform/controls/AccessibleDeclaration.h"

#include <QWidget>

namespace vt {

namespace {

// The states a control may change on its own, which a screen reader tells the user about.
QAccessible::State changedStates(const QAccessible::State& before, const QAccessible::State& now)
{
    QAccessible::State changed;
    // Only these six flags are compared, so other state changes raise no event.
    changed.pressed = before.pressed != now.pressed;
    changed.disabled = before.disabled != now.disabled;
    changed.focused = before.focused != now.focused;
    changed.checked = before.checked != now.checked;
    changed.selected = before.selected != now.selected;
    changed.invisible = before.invisible != now.invisible;
    return changed;
}

bool anyChanged(const QAccessible::State& changed)
{
    return changed.pressed || changed.disabled || changed.focused || changed.checked || changed.selected
        || changed.invisible;
}

} // namespace

AccessibleDeclaration::AccessibleDeclaration(QWidget& control)
    : QObject(&control)
    , m_control(control)
{
    // The object name is fixed, but find() matches by type alone among direct children.
    setObjectName(QStringLiteral("accessibleDeclaration"));
}

AccessibleDeclaration& AccessibleDeclaration::of(QWidget& control)
{
    // of() never makes a second declaration for a control; repeated calls return the same object.
    if (AccessibleDeclaration* existing = find(&control))
        return *existing;
    // Owned by the control as its child object.
    return *new AccessibleDeclaration(control);
}

AccessibleDeclaration* AccessibleDeclaration::find(const QObject* control)
{
    // Only direct children count, so the declaration of a nested widget is never taken for this
    // control's.
    return control ? control->findChild<AccessibleDeclaration*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void AccessibleDeclaration::refresh(QObject* control)
{
    if (AccessibleDeclaration* declaration = find(control))
        declaration->refresh();
}

void AccessibleDeclaration::setName(const QString& fixed)
{
    // The text is captured by value, so later changes to the caller's string do not reach it.
    m_name = [fixed] { return fixed; };
}

void AccessibleDeclaration::setDescription(const QString& fixed)
{
    m_description = [fixed] { return fixed; };
}

const AccessibleDeclaration::Action* AccessibleDeclaration::action(const QString& name) const
{
    for (const Action& declared : m_actions)
        if (declared.name == name)
            return &declared;
    return nullptr;
}

void AccessibleDeclaration::addAction(Action action)
{
    // An action whose name already exists is replaced in place and keeps its position.
    for (Action& declared : m_actions) {
        if (declared.name == action.name) {
            declared = std::move(action);
            return;
        }
    }
    m_actions.push_back(std::move(action));
}

void AccessibleDeclaration::removeAction(const QString& name)
{
    // Removes every action with that name; an unknown name changes nothing.
    std::erase_if(m_actions, [&](const Action& declared) { return declared.name == name; });
}

void AccessibleDeclaration::refresh()
{
    // Without a listener nobody has heard anything; asking now would only build interfaces.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&m_control);
    if (!interface || !interface->isValid())
        return;

    // The previous name is copied before asking, because asking goes through
    // AccessibleControl::text, which reports its answer back here. When no name was ever heard,
    // the name is only recorded, with no event.
    const std::optional<QString> nameBefore = m_heardName;
    const QString name = interface->text(QAccessible::Name);
    m_heardName = name;
    if (nameBefore && *nameBefore != name) {
        QAccessibleEvent event(&m_control, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }

    const std::optional<QAccessible::State> stateBefore = m_heardState;
    const QAccessible::State state = interface->state();
    m_heardState = state;
    if (stateBefore) {
        const QAccessible::State changed = changedStates(*stateBefore, state);
        if (anyChanged(changed)) {
            QAccessibleStateChangeEvent event(&m_control, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace vt
