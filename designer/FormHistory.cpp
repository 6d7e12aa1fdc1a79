#include "designer/FormHistory.h"

#include "button/ctlButton.h"
#include "designer/DesignSurface.h"

#include <QUndoCommand>

namespace vt {

namespace {

// One change of the form: the form and the selection before and after it.
class FormChange : public QUndoCommand {
public:
    FormChange(FormHistory& history, const QString& name, FormData before, QStringList selectedBefore, FormData after,
               QStringList selectedAfter)
        : QUndoCommand(name)
        , m_history(history)
        , m_before(std::move(before))
        , m_selectedBefore(std::move(selectedBefore))
        , m_after(std::move(after))
        , m_selectedAfter(std::move(selectedAfter))
    {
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
    QMetaObject::invokeMethod(this, &FormHistory::commit, Qt::QueuedConnection);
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
    m_stack.push(new FormChange(*this, name, std::move(before), m_selected, std::move(after), selectedAfter));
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
