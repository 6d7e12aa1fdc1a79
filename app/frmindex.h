#pragma once

#include "platform/controls/Form.h"
#include "platform/controls/FormFile.h"

#include <QTimer>

#include <memory>

namespace vt {

class ctlButton;
class DriveListBox;
class DriveUnlock;
class ImageControl;
class Label;
class MountWatcher;
class PictureBox;

// The main window: the drive list in its white frame, the skinned unlock button cmd_desbloquear,
// the instruction line, the two flags that switch between Spanish and English, and the invisible
// link area that opens the maker's site.
//
// The layout is fixed in code; the unlock button comes from the main window's form file, embedded
// in the executable, whose stored settings include the button's three composed faces, so no theme
// file is read at run time. Building the window runs its Load event, which fills the drive list.
//
// The drive list follows the drives while the window is open: when a volume is mounted or
// unmounted, or VANTREL_DRIVES changes, the list is filled again as Load fills it. A mounted volume
// keeps its letter for as long as it stays mounted. The selection holds the volume, not the letter:
// it stays on that volume while it is there, otherwise nothing is selected, and a press of the
// button first makes sure that the letter still names the volume that was selected. The following
// starts once the window has been painted (or when mountWatcher() is first asked for), so the first
// picture does not wait for it; a change in between is caught up when it starts.
//
// The window has a fixed border with a minimise button and no maximise button: its background is
// drawn for exactly its size. Fonts the machine lacks ("MS Sans Serif", "Tahoma") are asked for by
// name and replaced by the platform's substitute.
class frmindex : public Form {
    Q_OBJECT
public:
    static inline const QString kSpanishInfo = QStringLiteral("Seleccione la unidad que desea desbloquear");
    static inline const QString kSpanishCaption = QStringLiteral("Desbloquear");
    static inline const QString kEnglishInfo = QStringLiteral("Select the device to Unlock");
    static inline const QString kEnglishCaption = QStringLiteral("Vantrel");
    static inline const QString kLinkTip = QStringLiteral("Visitar Qorvi");
    // What a screen reader calls the flags and the maker's link.
    static inline const QString kSpanishName = QStringLiteral("Español");
    static inline const QString kEnglishName = QStringLiteral("English");
    static inline const QString kMakerName = QStringLiteral("Qorvi");

    // The embedded form file; a damaged one raises RuntimeError 321 naming what is wrong.
    static FormData storedForm();

    // Builds the window from a form file that holds the stored settings of cmd_desbloquear, then
    // runs Load. A form without that control raises RuntimeError 321 before any control is made.
    explicit frmindex(const FormData& form = storedForm(), QWidget* parent = nullptr);
    ~frmindex() override;

    ctlButton& cmd_desbloquear() const { return *m_cmd_desbloquear; }
    PictureBox& fondo() const { return *m_fondo; }
    DriveListBox& List1() const { return *m_List1; }
    ImageControl& en() const { return *m_en; }
    ImageControl& es() const { return *m_es; }
    Label& lbllink() const { return *m_lbllink; }
    Label& lbl_info() const { return *m_lbl_info; }
    DriveUnlock& unlock() const { return *m_unlock; }
    // The watcher of the mounts; asking for it starts the following.
    MountWatcher& mountWatcher();

    // Removes autorun.inf from the drive selected in the list.
    void reparaautorun();

signals:
    // Raised once, from the event loop, after the window's first paint: work the first picture
    // does not need starts here.
    void firstPainted();

protected:
    bool event(QEvent* event) override;

private:
    void Form_Load();
    void cmd_desbloquear_Click();
    void en_Click();
    void es_Click();
    void lbllink_Click();
    // Roles, names and actions for assistive technology, and the keyboard's way to every action.
    void describeForScreenReaders();
    void drivesChanged();
    void startFollowingMounts();

    ctlButton* m_cmd_desbloquear;
    PictureBox* m_fondo;
    DriveListBox* m_List1;
    ImageControl* m_en;
    ImageControl* m_es;
    Label* m_lbllink;
    Label* m_lbl_info;
    std::unique_ptr<DriveUnlock> m_unlock;
    MountWatcher* m_mountWatcher = nullptr;
    bool m_painted = false;
    QTimer m_afterFirstPaint;
};

} // namespace vt
