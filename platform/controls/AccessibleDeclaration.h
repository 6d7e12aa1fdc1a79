#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vt {

// What a control tells assistive technology (a screen reader) about itself beyond what the runtime
// can tell from the control's kind: its role, its name, a description, states of its own, the
// actions a screen reader may run, and the label that names it.
//
// A control declares once, usually when it is made; the accessible interface that the runtime's
// factory (AccessibleFactory.h) gives every control asks the declaration on every question, so the
// answers follow the control's present state. The declaration is a child object of the control and
// goes with it.
//
// Changes are announced by refresh(): it compares the name and the states with what assistive
// technology last heard and sends NameChanged or StateChanged for what differs. A control calls it
// where its name or states may change (the static refresh(QObject*) does nothing for a control
// without a declaration, and nothing at all while no assistive technology listens).
class AccessibleDeclaration : public QObject {
    Q_OBJECT
public:
    struct Action {
        QString name;            // one of QAccessibleActionInterface's names, e.g. pressAction()
        QString description;     // what the action does, for the user
        QStringList keyBindings; // the keys that do the same, e.g. "Return"
        std::function<void()> run;
    };

    // The control's declaration, made on first use.
    static AccessibleDeclaration& of(QWidget& control);
    // The control's declaration, or null when it has declared nothing.
    static AccessibleDeclaration* find(const QObject* control);
    // Announces what changed in the name or states of a declared control.
    static void refresh(QObject* control);

    const std::optional<QAccessible::Role>& role() const { return m_role; }
    void setRole(QAccessible::Role role) { m_role = role; }

    // The name: a fixed text, or a function asked each time. Empty means "not declared".
    QString name() const { return m_name ? m_name() : QString(); }
    bool declaresName() const { return static_cast<bool>(m_name); }
    void setName(const QString& fixed);
    void setName(std::function<QString()> name) { m_name = std::move(name); }

    QString description() const { return m_description ? m_description() : QString(); }
    bool declaresDescription() const { return static_cast<bool>(m_description); }
    void setDescription(const QString& fixed);
    void setDescription(std::function<QString()> description) { m_description = std::move(description); }

    // Adds the control's own states to those the runtime works out (focus, availability, ...).
    void addStates(QAccessible::State& state) const
    {
        if (m_states)
            m_states(state);
    }
    void setStates(std::function<void(QAccessible::State&)> states) { m_states = std::move(states); }

    const std::vector<Action>& actions() const { return m_actions; }
    const Action* action(const QString& name) const;
    // Adds an action, or replaces the one of the same name.
    void addAction(Action action);
    void removeAction(const QString& name);

    // The control this one labels, and the label that names this one.
    QWidget* labelFor() const { return m_labelFor; }
    void setLabelFor(QWidget* control) { m_labelFor = control; }
    QWidget* labelledBy() const { return m_labelledBy; }
    void setLabelledBy(QWidget* label) { m_labelledBy = label; }

    // Children that are no widgets (parts the control draws itself), after its child widgets. The
    // control registers them with QAccessible and removes them when they go.
    QList<QAccessibleInterface*> extraChildren() const
    {
        return m_extraChildren ? m_extraChildren() : QList<QAccessibleInterface*>();
    }
    void setExtraChildren(std::function<QList<QAccessibleInterface*>()> children)
    {
        m_extraChildren = std::move(children);
    }

    // What assistive technology was told last; kept by the accessible interface as it answers.
    void heardName(const QString& name) { m_heardName = name; }
    void heardState(QAccessible::State state) { m_heardState = state; }

    void refresh();

private:
    explicit AccessibleDeclaration(QWidget& control);

    QWidget& m_control;
    std::optional<QAccessible::Role> m_role;
    std::function<QString()> m_name;
    std::function<QString()> m_description;
    std::function<void(QAccessible::State&)> m_states;
    std::vector<Action> m_actions;
    std::function<QList<QAccessibleInterface*>()> m_extraChildren;
    QPointer<QWidget> m_labelFor;
    QPointer<QWidget> m_labelledBy;
    std::optional<QString> m_heardName;
    std::optional<QAccessible::State> m_heardState;
};

} // namespace vt
