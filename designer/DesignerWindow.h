#pragma once

#include "stylepage/shtStyles.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QSpinBox;

namespace vt {

class DesignSurface;

// The design-time host: opens a form file, shows its buttons live on a DesignSurface, lets the
// user select buttons, size them, add new ones and give them a style through the style page, and
// saves the form file.
//
// - The title reads "<file> - Vantrel Designer", with a "*" after the file name while there are
//   changes that are not saved: a property a button reports as changed, a new size, a new button.
// - Saving writes the whole form at once (QSaveFile): on a failure the file on disk stays as it was,
//   the user is told why, and the changes stay marked.
// - Closing with unsaved changes asks whether to save them; Yes saves first (and a failed save
//   keeps the window open), No closes without saving.
// - The width and height fields show the first selected button's size in twips; a value entered
//   there sizes every selected button.
// - The style page opens beside the form for the selected buttons and follows the selection while
//   it is open. It finds and remembers its theme folder itself.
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

    const QString& path() const { return m_path; }
    bool isModified() const { return m_modified; }
    DesignSurface& surface() const { return *m_surface; }
    QSpinBox& widthField() const { return *m_width; }
    QSpinBox& heightField() const { return *m_height; }

    // Shows the style page for the selected buttons and returns it.
    shtStyles& showStylePage();
    // The open style page, or null.
    shtStyles* stylePage() const { return m_page.data(); }

    // Sizes the selected buttons to the values of the width and height fields.
    void applySizeFields();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void setModified(bool modified);
    void updateTitle();
    void selectionChanged();

    DesignSurface* m_surface;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QPointer<QDialog> m_pageDialog;
    QPointer<shtStyles> m_page;
    QString m_path;
    bool m_modified = false;
};

} // namespace vt
