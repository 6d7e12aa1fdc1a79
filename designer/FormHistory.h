#pragma once

#include "platform/controls/FormFile.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>

namespace vt {

class DesignSurface;

// The undo history of the form on a DesignSurface. Every change the surface announces (modified())
// becomes one step, named after what changed ("Size", "Move", "Style", "Add Button", "Delete ..."),
// holding the whole form before and after it and the buttons selected then. The steps of one
// gesture (a style sets several properties of each button) are gathered into one: a step is made
// when the event loop next runs, or at once when undo, redo or commit() asks for it.
//
// Undo and redo put the form back as it was and select the buttons that were selected. The clean
// state of the stack is the saved form: setSaved() marks it, and savedChanged tells the host when
// the form comes back to it or leaves it.
class FormHistory : public QObject {
    Q_OBJECT
public:
    explicit FormHistory(DesignSurface& surface, QObject* parent = nullptr);

    QUndoStack& stack() { return m_stack; }

    // Forgets every step and takes the form as it now stands as the saved one (a form just opened).
    void reset();
    // Marks the form as it now stands as saved.
    void setSaved();
    // Makes the step of the change under way, if there is one.
    void commit();
    void undo();
    void redo();

    // Puts the surface's form and selection to a state; used by the steps.
    void restore(const FormData& form, const QStringList& selected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The form came back to what was saved (true), or left it (false).
    void savedChanged(bool saved);
    // Undo or redo changed the form and the selection.
    void restored();

private:
    void changed();
    void selectionChanged();
    QStringList selectedNames() const;

    DesignSurface& m_surface;
    QUndoStack m_stack;
    FormData m_form;           // the form as of the last step
    QStringList m_selected;    // the selection before the change under way
    bool m_pending = false;    // a change was announced and has no step yet
    bool m_restoring = false;  // undo or redo is putting a form back
    quint64 m_input = 0;       // presses of keys and mouse buttons seen so far
    quint64 m_changeInput = 0; // ... when the change under way began
};

} // namespace vt
