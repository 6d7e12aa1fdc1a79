#pragma once

#include <QAccessibleWidget>

namespace vt {

class AccessibleDeclaration;

// The accessible interface of a runtime control: Qt's widget interface (geometry, parent and
// children, focus, availability) with the role, name, description, states, actions and label the
// control declared (AccessibleDeclaration), and for what it did not declare, the answers that fit
// its kind: a label is read as its caption, and every control starts from a role of its kind.
class AccessibleControl : public QAccessibleWidget {
public:
    AccessibleControl(QWidget* control, QAccessible::Role kindRole);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match
                                                                         = QAccessible::AllRelations) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;
    QString localizedActionDescription(const QString& actionName) const override;

private:
    AccessibleDeclaration* declaration() const;
};

} // namespace vt
