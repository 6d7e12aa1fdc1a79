#pragma once

#include "platform/controls/PropertyPage.h"
#include "skin/ThemeLoader.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vt {

class ControlArray;
class FileListBox;
class Label;
class PictureBox;
class ScrollBar;
class StyleTarget;
class TextBox;
class Timer;

// The style picker page of ctlButton. It finds the theme folder, lists the theme files (*.vqs) in
// File1, loads the one picked into ThemePictures and shows every style of it in a scrolling grid of
// previews; a left press on a style puts it on every selected button through SetSkin.
//
// Theme folder, from weakest to strongest: the layout's "C:\Program Files\Zentabor\themes", the
// application's "ThemePath" setting (section "Settings"), the application's folder and its "themes"
// subfolder when they hold a theme file, and the folder remembered in "Morvane" / "Button Themes" /
// "Path" when it exists. The installed sample themes (installedThemeFolders(), the first that holds
// a theme file) stand level with the "themes" subfolder: they are taken when that holds none. A folder typed into Text1
// is remembered when it holds a theme file. Paths are joined with the platform's separator; typed paths may use '\' or
// '/'.
//
// The handlers of the page itself (creation, key release in Text1, the Timer1 tick, Click in File1)
// skip any statement that fails and go on with the next.
//
// Decisions of this page:
// - LastFile holds the full path of the file loaded last, not its bare name, so that picking a
//   file of the same name in another folder loads it instead of leaving the other folder's styles
//   on screen. With no entry selected the Click handling loads nothing.
// - After a load, File1 gets the keyboard focus, so the arrow keys go on from the file just picked.
// - A style whose three pictures are not all there (the end of a list whose length is not a
//   multiple of 3) is shown with what it has: a missing or empty picture leaves its box empty, in
//   the page's back colour, and a press on such a style applies nothing. However the build ends,
//   Picture3 is shown and File1 enabled again.
// - A build that lowers the scroll maximum below the scroll value moves the value to the new
//   maximum and Picture2 with it, so the content always matches the scroll bar.
class shtStyles : public PropertyPage {
    Q_OBJECT
public:
    static inline const QString kDefaultFolder = QStringLiteral("C:\\Program Files\\Zentabor\\themes");
    // The page's status line after a left press on a style while no button is selected, after
    // the application's title.
    static inline const QString kNothingSelected
        = QStringLiteral(" - No button selected: select a button on the form, then press a style.");

    // Where an installation keeps its sample themes: the application's own ../share/vantrel/themes,
    // then vantrel/themes under each of the platform's data folders (QStandardPaths'
    // GenericDataLocation: on Linux the user's, then /usr/local/share and /usr/share), in that order.
    static QStringList installedThemeFolders(const QString& applicationFolder);

    explicit shtStyles(QWidget* parent = nullptr);
    ~shtStyles() override;

    // Controls of the layout.
    Label& Label1() const { return *m_Label1; }
    Label& Label2() const { return *m_Label2; }
    Label& Label6() const { return *m_Label6; }
    TextBox& Text1() const { return *m_Text1; }
    FileListBox& File1() const { return *m_File1; }
    PictureBox& Picture1() const { return *m_Picture1; }
    PictureBox& Picture2() const { return *m_Picture2; }
    PictureBox& Picture3() const { return *m_Picture3; }
    ControlArray& State1() const { return *m_State1; }
    ControlArray& State2() const { return *m_State2; }
    ControlArray& State3() const { return *m_State3; }
    ScrollBar& VScroll1() const { return *m_VScroll1; }
    Timer& Timer1() const { return *m_Timer1; }

    // Page members.
    const basGeneral::PictureList& ThemePictures() const { return m_ThemePictures; }
    const QString& LastFile() const { return m_LastFile; }
    std::int32_t PreviewWidth() const { return m_PreviewWidth; }
    std::int32_t PreviewHeight() const { return m_PreviewHeight; }
    std::int32_t LastHover() const { return m_LastHover; }

    // Rebuilds the preview grid from ThemePictures.
    void ShowStyles();
    // Composes picture `index` of ThemePictures on Picture1 and gives the box a copy of it.
    void RenderPreview(std::int32_t index, PictureBox& box);

    // Event handlers, public so that hosts and tests can raise them as the page's own events do.
    void Text1_KeyUp();
    void Timer1_Timer();
    void File1_Click();
    void State_MouseDown(int Index, int Button);
    void State_MouseMove(int Index);
    void State_MouseUp(int Index);
    void VScroll1_Change();

private:
    void buildLayout();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PropertyPage_Initialize();
    QString joinFolder(const QString& folder, const QString& name) const;
    bool styleIsComplete(int first) const;
    QString skinCords(int first) const;
    void placeStyle(int k);
    void updateScrollRange();
    // Labels for the folder box and the file list, and a button for style k of the grid, as a
    // screen reader reads them.
    void describeForScreenReaders();
    void describePreview(int k);

    Label* m_Label2 = nullptr;
    TextBox* m_Text1 = nullptr;
    Label* m_Label1 = nullptr;
    FileListBox* m_File1 = nullptr;
    Label* m_Label6 = nullptr;
    PictureBox* m_Picture3 = nullptr;
    PictureBox* m_Picture2 = nullptr;
    ControlArray* m_State1 = nullptr;
    ControlArray* m_State2 = nullptr;
    ControlArray* m_State3 = nullptr;
    ScrollBar* m_VScroll1 = nullptr;
    PictureBox* m_Picture1 = nullptr;
    Timer* m_Timer1 = nullptr;

    basGeneral::PictureList m_ThemePictures;
    QString m_LastFile;
    std::int32_t m_PreviewWidth = 0;
    std::int32_t m_PreviewHeight = 0;
    std::int32_t m_LastHover = 0;
};

} // namespace vt
