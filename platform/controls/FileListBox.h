#pragma once

#include "platform/controls/TwipsControl.h"

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace vt {

// The runtime's file list box: the names of the plain files of one folder that match a pattern,
// sorted by name without regard to case, with geometry in twips.
//
// - Path is the folder, as an absolute native path. Drive paths ("E:\Themes") are resolved through
//   the drive table, and '\' and '/' both separate components. Assigning a folder that does not
//   exist raises RuntimeError 76 ("Path not found") and leaves the list as it was (folder, entries
//   and selection); assigning an existing folder lists it afresh with no entry selected.
// - Pattern is one or more wildcard patterns separated by ';' ("*.vqs"), compared without regard
//   to case. Hidden files (a name starting with ".") and folders are not listed.
// - ListIndex is the selected entry, -1 for none. Selecting an entry in code raises Click, as a
//   user's click does; an index outside -1 .. ListCount - 1 raises RuntimeError 380 and changes
//   nothing. A user's change of the selection (mouse or keys) raises Click.
// - Refresh lists the folder again and keeps the selected name selected if it is still there.
class FileListBox : public QListWidget, public TwipsControl {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    const QString& Path() const { return m_path; }
    void setPath(const QString& folder);
    const QString& Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);

    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    // The selected entry's name, or empty text when none is selected.
    QString FileName() const;
    // Lists the folder again.
    void Refresh();
    // Gives the list the keyboard focus.
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    // The folder and a name joined with '/', which both systems take and in which Path() is written
    // (no doubled separator after a root).
    static QString joinPath(const QString& folder, const QString& name);

signals:
    void Click();

private:
    void fill(const QString& keepSelected);
    void userChangedRow(int row);

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_inCode = false;
};

} // namespace vt
