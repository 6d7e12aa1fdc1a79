#pragma once

#include "stylepage/shtStyles.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class QAction;
class QLineEdit;
class QSpinBox;

namespace vt {

class DesignSurface;
class FormHistory;

// The design-time host: opens a form file, shows its buttons live on a DesignSurface, lets the
// user select buttons, size them, add new ones and give them a style through the style page, and
// saves the form file.
//
// - The title reads "<file> - Vantrel Designer", with a "*" after the file name while there are
//   changes that are not saved: a property a button reports as changed, a new size, a new button.
// - Saving writes the whole form at once (QSaveFile): on a failure the file on disk stays as it was,
//   the user is told why, and the changes stay marked.
// - Every way of leaving a form with unsaved changes (closing the window, Quit with Ctrl+Q, opening
//   another form) asks "Save the changes to <file>?" with Yes, No and Cancel: Yes saves first (a
//   failed save keeps the form), No leaves without saving, Cancel and Escape keep the window, the
//   form and its changes.
// - The width and height fields show the first selected button's size in twips and follow it while
//   a grip is dragged; a value entered in one of them gives every selected button that width or
//   that height, each keeping its other side. The caption field shows
//   the first selected button's caption; a text entered there becomes the caption of every
//   selected button.
// - The style page opens beside the form for the selected buttons, never over it: to the right of
//   the window when the screen has room, else below it, else docked in the window at the right. It
//   follows the selection while it is open, and finds and remembers its theme folder itself. Docked,
//   it never takes width from the form: the window grows to hold both, or the page floats.
// - Every change to the form can be undone and redone (Ctrl+Z, Ctrl+Shift+Z, the Edit menu, whose
//   entries name the change); Delete removes the selected buttons, which undo brings back.
class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DesignerWindow(QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // Opens a form file. A damaged or missing file is reported in a message box and changes
    // nothing; returns whether the form was opened.
    bool open(const QString& path);
    // Saves to the file opened; returns whether it was written.
    bool save();
    // Asks what to do with unsaved changes before the form is left; returns whether it may be left
    // (nothing unsaved, saved, or No). Cancel, Escape and a failed save keep it.
    bool mayLeaveForm();

    const QString& path() const { return m_path; }
    bool isModified() const { return m_modified; }
    DesignSurface& surface() const { return *m_surface; }
    QSpinBox& widthField() const { return *m_width; }
    QSpinBox& heightField() const { return *m_height; }
    QLineEdit& captionField() const { return *m_caption; }
    FormHistory& history() const { return *m_history; }
    QAction& undoAction() const { return *m_undo; }
    QAction& redoAction() const { return *m_redo; }
    QAction& deleteAction() const { return *m_delete; }

    // Shows the style page for the selected buttons and returns it.
    shtStyles& showStylePage();
    // The open style page, or null, and the window or dock that holds it.
    shtStyles* stylePage() const { return m_page.data(); }
    QWidget* stylePageHost() const { return m_pageHost.data(); }

    // Sizes the selected buttons to the values of the width and height fields.
    void applySizeFields();
    // Gives the selected buttons the width, or the height, in its field; each keeps its other side.
    void applyWidthField();
    void applyHeightField();
    // Gives the selected buttons the caption in the caption field.
    void applyCaptionField();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void setModified(bool modified);
    void updateTitle();
    void selectionChanged();
    void showSelectedSize();
    void openOther();
    void resizeSelection(std::optional<std::int32_t> width, std::optional<std::int32_t> height);
    // Makes room for the docked page beside the form, or floats the page.
    void fitDockedPage(QWidget& dock);

    DesignSurface* m_surface;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QLineEdit* m_caption;
    FormHistory* m_history;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_delete = nullptr;
    QPointer<QWidget> m_pageHost;
    QPointer<shtStyles> m_page;
    QString m_path;
    bool m_modified = false;
};

} // namespace vt
