#pragma once

#include "platform/controls/FormFile.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vt {

class SelectionOverlay;
class ctlButton;

// The form as the designer shows it: the buttons of a form file live (created, sized, then read
// back from their property bags, so they show their stored faces) and the other controls as named
// frames, kept exactly as they were read.
//
// The buttons do not take the mouse or the keyboard at design time: a press on a button selects it
// (with Ctrl it joins or leaves the selection), a press on the empty surface clears the selection,
// and the selected buttons are marked by a frame with grips. Every change the host must save is
// announced by modified(): a property a button reports as changed, a new size, a new button.
//
// Placing by hand, as form designers do:
// - dragging a selected button moves every selected button by the dragged amount (a press on a
//   button outside the selection selects it alone first);
// - dragging a grip resizes every selected button from that corner, the opposite corner staying
//   where it is; a button is never made smaller than one pixel (15 twips) each way;
// - the arrow keys move the selection by one pixel (15 twips), with Shift by 8 pixels (120 twips).
// Positions never go below 0. Each step is announced by geometryChanged(), so that fields showing
// a size follow the mouse; modified() is announced once the drag ends with something changed.
class DesignSurface : public QWidget {
    Q_OBJECT
public:
    explicit DesignSurface(QWidget* parent = nullptr);
    ~DesignSurface() override;

    // Replaces what the surface shows by the controls of a form. An error raised while placing a
    // control leaves the surface empty and goes to the caller.
    void load(const FormData& form);
    // The form as it now stands: the other controls as they were read, then every button with its
    // position, size and a property bag it has just written.
    FormData formData() const;

    QList<ctlButton*> buttons() const;
    ctlButton* button(const QString& name) const;
    QList<ctlButton*> selection() const;
    // Selects one button alone, or with `toggle` adds it to the selection or takes it out.
    void select(ctlButton* button, bool toggle = false);
    void clearSelection();
    // Places a new button (InitProperties) named ctlButton1, ctlButton2, ... and selects it.
    ctlButton* addButton();
    // Gives every selected button a new size in twips, or only a new width or height (the other
    // side of each button stays its own); the buttons recompose their faces. When a button raises
    // an error while composing, every selected button is put back as it was and the error goes to
    // the caller: the form is unchanged.
    void resizeSelection(std::optional<std::int32_t> width, std::optional<std::int32_t> height);
    // Removes the selected buttons from the form.
    void deleteSelection();
    // What the latest change was, for the undo history ("Size", "Move", "Style", ...), and forgets
    // it; empty when nothing was named.
    QString takeChangeName();
    // Moves every selected button by a number of twips.
    void moveSelection(std::int32_t dx, std::int32_t dy);

signals:
    void selectionChanged();
    void modified();
    void geometryChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        ControlRecord record;       // as read; for a button, its type and name
        QPointer<ctlButton> button; // null for the controls the designer only shows
    };

    enum class Drag { None, Move, Resize };
    struct DragStart {
        QPointer<ctlButton> button;
        std::int32_t left, top, width, height; // twips, when the drag began
    };

    // Starts a drag at a point of the surface: on a grip of a selected button it resizes, else it
    // moves the selection.
    void beginDrag(const QPoint& at);
    void dragTo(const QPoint& at);
    void endDrag();
    void placeDragged(const QPoint& at);
    // Runs a drag step of a mouse event, stopping our errors there.
    void dragThroughEvent(const std::function<void()>& step);
    bool startsResize(const QPoint& at);
    void clear();
    ctlButton* createButton(const QString& name);
    // A button placed from its record: sized, then its properties read, drawn and shown.
    ctlButton* placeButton(const ControlRecord& record);
    // Replaces the button of entry `index` by one built afresh from `record`.
    void restoreButton(std::size_t index, const ControlRecord& record);
    static ControlRecord recordOf(const Entry& entry);
    void fitToControls();
    void selectionUpdated();
    QString freeButtonName() const;
    // For assistive technology: the surface as a list of its buttons, each button named by its
    // name and type, and the selection's changes announced.
    void describeForScreenReaders();
    void describeButton(ctlButton& button, const QString& name, const QString& type);
    void announceSelection();
    // Registers the controls the surface only draws as its accessible children (and removes those
    // of the form shown before).
    void describePaintedControls();
    // Names the change under way, unless an earlier step of it named it already.
    void nameChange(const QString& name);
    void buttonPropertyChanged(const QString& property);

    std::vector<Entry> m_entries;
    QList<QPointer<ctlButton>> m_selection;
    SelectionOverlay* m_overlay;
    QList<QPointer<ctlButton>> m_heardSelection; // the selection as last announced
    QList<unsigned> m_paintedIds;                // QAccessible ids of the drawn controls
    Drag m_drag = Drag::None;
    int m_corner = -1;   // the grip being dragged
    QPoint m_dragOrigin; // surface pixels
    std::vector<DragStart> m_dragStart;
    bool m_dragChanged = false;
    bool m_placing = false; // a drag step is being applied
    QPoint m_pendingDrag;   // the latest point reached meanwhile
    bool m_hasPendingDrag = false;
    QString m_changeName;
};

} // namespace vt
