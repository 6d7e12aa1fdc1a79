#include "designer/FormHistory.h"

#include "button/ctlButton.h"
#include "designer/DesignSurface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUndoCommand>

namespace vt {

namespace {

// One change of the form: the form and the selection before and after it.
class FormChange : public QUndoCommand {
public:
    FormChange(FormHistory& history, const QString& name, quint64 input, FormData before, QStringList selectedBefore,
               FormData after, QStringList selectedAfter)
        : QUndoCommand(name)
        , m_history(history)
        , m_input(input)
        , m_before(std::move(before))
        , m_selectedBefore(std::move(selectedBefore))
        , m_after(std::move(after))
        , m_selectedAfter(std::move(selectedAfter))
    {
    }

    // Steps of the same kind made by one press of a key or a button are one step: a style applied
    // lets events run while the buttons compose their faces, which can end a step half-way.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const FormChange*>(other);
        if (next->text() != text() || next->m_input != m_input)
            return false;
        m_after = next->m_after;
        m_selectedAfter = next->m_selectedAfter;
        return true;
    }

    void undo() override { m_history.restore(m_before, m_selectedBefore); }
    void redo() override
    {
        // The first redo is the push: the surface shows the form after the change already.
        if (m_done)
            m_history.restore(m_after, m_selectedAfter);
        m_done = true;
    }

private:
    FormHistory& m_history;
    quint64 m_input; // the user's presses counted when the change began
    FormData m_before;
    QStringList m_selectedBefore;
    FormData m_after;
    QStringList m_selectedAfter;
    bool m_done = false;
};

} // namespace

FormHistory::FormHistory(DesignSurface& surface, QObject* parent)
    : QObject(parent)
    , m_surface(surface)
{
    connect(&m_surface, &DesignSurface::modified, this, &FormHistory::changed);
    connect(&m_surface, &DesignSurface::selectionChanged, this, &FormHistory::selectionChanged);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &FormHistory::savedChanged);
    // The user's presses, which tell one gesture from the next.
    QCoreApplication::instance()->installEventFilter(this);
    reset();
}

void FormHistory::reset()
{
    m_stack.clear();
    m_pending = false;
    m_surface.takeChangeName();
    m_form = m_surface.formData();
    m_selected = selectedNames();
    m_stack.setClean();
}

void FormHistory::setSaved()
{
    commit();
    m_stack.setClean();
}

QStringList FormHistory::selectedNames() const
{
    QStringList names;
    for (const ctlButton* button : m_surface.selection())
        names.append(button->objectName());
    return names;
}

void FormHistory::changed()
{
    if (m_restoring || m_pending)
        return;
    m_pending = true;
    m_changeInput = m_input;
    QMetaObject::invokeMethod(this, &FormHistory::commit, Qt::QueuedConnection);
}

bool FormHistory::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Shortcut)
        ++m_input;
    return QObject::eventFilter(watched, event);
}

void FormHistory::selectionChanged()
{
    if (!m_restoring && !m_pending)
        m_selected = selectedNames();
}

void FormHistory::commit()
{
    if (!m_pending)
        return;
    m_pending = false;
    QString name = m_surface.takeChangeName();
    FormData after = m_surface.formData();
    if (FormFile::serialize(after) == FormFile::serialize(m_form)) {
        // Nothing of the form changed after all; the saved mark follows the stack again.
        emit savedChanged(m_stack.isClean());
        return;
    }
    if (name.isEmpty())
        name = QStringLiteral("Change");
    const QStringList selectedAfter = selectedNames();
    FormData before = std::exchange(m_form, after);
    m_stack.push(
        new FormChange(*this, name, m_changeInput, std::move(before), m_selected, std::move(after), selectedAfter));
    m_selected = selectedAfter;
}

void FormHistory::undo()
{
    commit();
    m_stack.undo();
}

void FormHistory::redo()
{
    commit();
    m_stack.redo();
}

void FormHistory::restore(const FormData& form, const QStringList& selected)
{
    m_restoring = true;
    m_surface.load(form);
    for (const QString& name : selected)
        m_surface.select(m_surface.button(name), true);
    m_surface.takeChangeName();
    m_restoring = false;
    m_form = form;
    m_selected = selected;
    emit restored();
}

} // namespace vt
