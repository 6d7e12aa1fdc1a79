#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;
class QPoint;

namespace vt {

class InspectDialog;
class frmindex;

// The drive list's context menu: a right click on a drive offers "Inspeccionar…" ("Inspect…" once
// the window is switched to English), which opens the drive's report, and a check box that turns
// on and off the watch that inspects sticks as they are plugged in (vantrel watch). The selection,
// the unlock button and its messages stay as they are.
class DriveInspectMenu : public QObject {
    Q_OBJECT
public:
    explicit DriveInspectMenu(frmindex& window);

    // The menu for a point of the list (in the list's pixels); nothing where no drive is.
    std::unique_ptr<QMenu> menuAt(const QPoint& position);
    // Opens the report of a drive root ("E:\").
    void inspect(const QString& root);
    // The report opened last, while it is open.
    InspectDialog* dialog() const;
#if VANTREL_WATCH
    // Turns the watch on (its autostart entry, in the window's language, and the watch started now)
    // or off (the entry removed, which ends the watch it started); a failure is shown in a message box.
    void setWatch(bool on);
#endif

protected:
    // Keeps the right button from selecting a drive: the menu is about the drive under the cursor,
    // and the selection, which the unlock button acts on, changes only as before.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint& position);
    bool english() const;

    frmindex& m_window;
    QPointer<InspectDialog> m_dialog;
};

} // namespace vt
