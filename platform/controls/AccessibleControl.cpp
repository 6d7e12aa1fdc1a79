/*
 * Answers Qt's accessibility queries for a runtime control by layering what its
 * AccessibleDeclaration holds over QAccessibleWidget's defaults. Each method looks the declaration
 * up again through declaration(), so a control without one, or one whose interface is no longer
 * valid, gets the plain widget answers. Declared extra children are numbered after the widget's
 * own children. The name and state given out are reported back so that
 * AccessibleDeclaration::refresh can tell what changed.
 */
#include "platform/controls/AccessibleControl.h"

#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/Label.h"

#include <QWidget>

namespace vt {

AccessibleControl::AccessibleControl(QWidget* control, QAccessible::Role kindRole)
    : QAccessibleWidget(control, kindRole)
{
}

AccessibleDeclaration* AccessibleControl::declaration() const
{
    // A control being destroyed answers nothing of its own: what it declared may read members
    // that are already gone.
    return isValid() ? AccessibleDeclaration::find(widget()) : nullptr;
}

QString AccessibleControl::text(QAccessible::Text t) const
{
    AccessibleDeclaration* declared = declaration();
    QString answer;
    // The name is taken in order from the widget's own accessibleName, a declared name, a Label's
    // caption, and then Qt's default.
    if (t == QAccessible::Name) {
        answer = isValid() ? widget()->accessibleName() : QString();
        if (answer.isEmpty() && declared && declared->declaresName())
            answer = declared->name();
        else if (answer.isEmpty()) {
            const auto* label = isValid() ? qobject_cast<const Label*>(widget()) : nullptr;
            answer = label ? label->Caption() : QAccessibleWidget::text(t);
        }
        // Whichever name was chosen is recorded, so that refresh compares its next answer with
        // what a screen reader last heard.
        if (declared)
            declared->heardName(answer);
        return answer;
    }
    // A declaration is found only while the interface is valid, so widget() is usable here; the
    // declared description applies only while the widget has no accessibleDescription of its own.
    if (t == QAccessible::Description && declared && declared->declaresDescription()
        && widget()->accessibleDescription().isEmpty())
        return declared->description();
    return QAccessibleWidget::text(t);
}

QAccessible::Role AccessibleControl::role() const
{
    const AccessibleDeclaration* declared = declaration();
    // When the declaration sets no role, the kind role passed to the constructor stands.
    return declared && declared->role() ? *declared->role() : QAccessibleWidget::role();
}

int AccessibleControl::childCount() const
{
    const AccessibleDeclaration* declared = declaration();
    return QAccessibleWidget::childCount() + (declared ? static_cast<int>(declared->extraChildren().size()) : 0);
}

QAccessibleInterface* AccessibleControl::child(int index) const
{
    // Indices below the widget-child count go to Qt; for example, with 3 widget children, index 4
    // is extra child 1.
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets)
        return QAccessibleWidget::child(index);
    const AccessibleDeclaration* declared = declaration();
    // value() gives null for an index past the extras.
    return declared ? declared->extraChildren().value(index - widgets) : nullptr;
}

int AccessibleControl::indexOfChild(const QAccessibleInterface* child) const
{
    const int found = QAccessibleWidget::indexOfChild(child);
    if (found >= 0)
        return found;
    const AccessibleDeclaration* declared = declaration();
    const int extra
        = declared ? static_cast<int>(declared->extraChildren().indexOf(const_cast<QAccessibleInterface*>(child))) : -1;
    // A found extra is offset by the widget-child count, matching the numbering used by child().
    return extra >= 0 ? QAccessibleWidget::childCount() + extra : -1;
}

QAccessible::State AccessibleControl::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (AccessibleDeclaration* declared = declaration()) {
        // Declared states are added to Qt's, and the combined state is recorded for refresh to
        // compare.
        declared->addStates(state);
        declared->heardState(state);
    }
    return state;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> AccessibleControl::relations(
    QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    const AccessibleDeclaration* declared = declaration();
    if (!declared)
        return found;
    // Labelled links this control to the control it names, and Label links it to its label; a
    // target with no accessible interface is skipped.
    if ((match & QAccessible::Labelled) && declared->labelFor())
        if (QAccessibleInterface* target = QAccessible::queryAccessibleInterface(declared->labelFor()))
            found.append({target, QAccessible::Labelled});
    if ((match & QAccessible::Label) && declared->labelledBy())
        if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(declared->labelledBy()))
            found.append({label, QAccessible::Label});
    return found;
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names;
    // Declared actions come first in their own order; a Qt action with the same name is not listed
    // twice.
    if (const AccessibleDeclaration* declared = declaration())
        for (const AccessibleDeclaration::Action& action : declared->actions())
            names.append(action.name);
    for (const QString& name : QAccessibleWidget::actionNames())
        if (!names.contains(name))
            names.append(name);
    return names;
}

void AccessibleControl::doAction(const QString& actionName)
{
    if (const AccessibleDeclaration* declared = declaration()) {
        if (const AccessibleDeclaration::Action* action = declared->action(actionName)) {
            // A copy: the action may change the control's declaration while it runs.
            const std::function<void()> run = action->run;
            // A declared action without a callable still counts as handled and is not passed on to
            // Qt.
            if (run)
                run();
            return;
        }
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleControl::keyBindingsForAction(const QString& actionName) const
{
    if (const AccessibleDeclaration* declared = declaration())
        if (const AccessibleDeclaration::Action* action = declared->action(actionName))
            return action->keyBindings;
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

QString AccessibleControl::localizedActionDescription(const QString& actionName) const
{
    if (const AccessibleDeclaration* declared = declaration())
        if (const AccessibleDeclaration::Action* action = declared->action(actionName))
            if (!action->description.isEmpty())
                return action->description;
    return QAccessibleWidget::localizedActionDescription(actionName);
}

} // namespace vt
