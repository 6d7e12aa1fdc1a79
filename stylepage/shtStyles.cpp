// The style page itself: its layout, how it finds the theme folder, how it follows a typed folder,
// the first tick that picks up the selected button's file and style, and loading a picked file.
#include "stylepage/shtStyles.h"

#include "platform/RuntimeError.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/DefaultFont.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/files/FileSystem.h"
#include "platform/services/ErrorReport.h"
#include "platform/services/Services.h"
#include "stylepage/StyleTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QStandardPaths>
#include <QWheelEvent>

namespace vt {

namespace {

// The settings application, section and key under which a typed theme folder is saved and looked
// up again.
const QString kMorvane = QStringLiteral("Morvane");
const QString kButtonThemes = QStringLiteral("Button Themes");
const QString kPathKey = QStringLiteral("Path");
const QString kThemePattern = QStringLiteral("*.vqs");
// The step of the loop in Timer1_Timer that brings the selected style into view, the same as the
// scroll bar's small change.
constexpr std::int16_t kScrollStep = 100;

Label* makeLabel(QWidget* parent, const QString& caption, std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height)
{
    auto* label = new Label(parent);
    label->setFont(defaultFont());
    label->setCaption(caption);
    label->Move(left, top, width, height);
    return label;
}

PictureBox* makeBox(QWidget* parent, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    auto* box = new PictureBox(parent);
    box->setBorderStyle(0);
    box->Move(left, top, width, height);
    return box;
}

// The first selected control as a style target; a control that is none cannot answer.
StyleTarget& firstTarget(const QList<QObject*>& selected)
{
    // Both an empty selection and a control with no style target raise NotSupported. The callers
    // run this inside skipOnError, so only that statement is skipped.
    StyleTarget* target = selected.isEmpty() ? nullptr : styleTargetOf(selected.first());
    if (!target)
        throw RuntimeError(RuntimeError::NotSupported);
    return *target;
}

} // namespace

shtStyles::shtStyles(QWidget* parent)
    : PropertyPage(parent)
{
    // The layout comes first, because the initialization sets Text1 and the path of File1.
    buildLayout();
    PropertyPage_Initialize();
}

shtStyles::~shtStyles() = default;

void shtStyles::buildLayout()
{
    setFont(defaultFont());
    Move(0, 0, 7020, 5580);
    setCaption(QStringLiteral("General"));

    m_Label2 = makeLabel(this, QStringLiteral("Styles Path : (Loads *.Vqs Styles)"), 120, 0, 4935, 255);
    m_Text1 = new TextBox(this);
    m_Text1->setFont(defaultFont());
    m_Text1->Move(120, 240, 6735, 285);
    m_Text1->setText(kDefaultFolder);
    m_Label1 = makeLabel(this, QStringLiteral("Select Theme Type :"), 120, 600, 4695, 255);
    m_File1 = new FileListBox(this);
    m_File1->setFont(defaultFont());
    m_File1->Move(120, 840, 6735, 1005);
    m_File1->setPattern(kThemePattern);
    m_Label6 = makeLabel(this, QStringLiteral("Buttons Preview / Test :"), 120, 2040, 1740, 195);
    m_Label6->setAutoSize(true);

    m_Picture3 = makeBox(this, 135, 2280, 6720, 3135);
    m_Picture2 = makeBox(m_Picture3, 0, 0, 6375, 3075);
    const std::int32_t templateLeft[] = {120, 1560, 3000};
    // One hidden template box per column, at left 120, 1560 and 3000, one for each of a style's
    // three pictures, each given to one of State1 to State3.
    PictureBox* templates[3] = {};
    for (int i = 0; i < 3; ++i) {
        templates[i] = makeBox(m_Picture2, templateLeft[i], 120, 1335, 300);
        templates[i]->setBackColor(kWindowBackground);
        templates[i]->setForeColor(kWindowText);
        templates[i]->hide();
    }
    m_State1 = new ControlArray(*templates[0], this);
    m_State2 = new ControlArray(*templates[1], this);
    m_State3 = new ControlArray(*templates[2], this);

    m_VScroll1 = new ScrollBar(m_Picture3);
    m_VScroll1->Move(6405, 0, 255, 3030);
    m_VScroll1->setMin(0);
    // 32767 is the largest value of the 16-bit value that Timer1_Timer casts the scroll position
    // to.
    m_VScroll1->setMax(32767);
    m_VScroll1->setSmallChange(100);
    m_VScroll1->setLargeChange(1000);

    // Wheel events over Picture3 go to eventFilter.
    m_Picture3->installEventFilter(this);

    m_Picture1 = makeBox(this, 1920, 1920, 735, 255);
    m_Picture1->setAutoRedraw(true);
    m_Picture1->hide();

    m_Timer1 = new Timer(this);
    // Timer1_Timer disables the timer on each path before it returns, so the timer ticks once
    // after each time it is enabled.
    m_Timer1->setInterval(100);
    m_Timer1->setEnabled(true);

    // The handlers skip their own failing statements; what still escapes one (memory that cannot be
    // had) is shown at the edge of the Qt event instead of going through Qt.
    connect(m_Text1, &TextBox::KeyUp, this, [this] { reportErrors([this] { Text1_KeyUp(); }); });
    connect(m_File1, &FileListBox::Click, this, [this] { reportErrors([this] { File1_Click(); }); });
    connect(m_Timer1, &Timer::tick, this, [this] { reportErrors([this] { Timer1_Timer(); }); });
    connect(m_VScroll1, &ScrollBar::Change, this, [this] { reportErrors([this] { VScroll1_Change(); }); });
    // Dragging the thumb (Scroll) and a completed change both scroll the grid.
    connect(m_VScroll1, &ScrollBar::Scroll, this, [this] { reportErrors([this] { VScroll1_Change(); }); });
    // A failure inside a handler raised by the mouse ends that handler; it never reaches the event
    // loop.
    for (ControlArray* boxes : {m_State1, m_State2, m_State3}) {
        // These handlers use skipOnError rather than reportErrors, so a failure in them is dropped
        // without a report.
        connect(boxes, &ControlArray::MouseDown, this, [this](int index, int button, int, double, double) {
            skipOnError([&] { State_MouseDown(index, button); });
        });
        connect(boxes, &ControlArray::MouseUp, this,
                [this](int index, int, int, double, double) { skipOnError([&] { State_MouseUp(index); }); });
    }
    for (ControlArray* boxes : {m_State1, m_State3}) {
        connect(boxes, &ControlArray::MouseMove, this,
                [this](int index, int, int, double, double) { skipOnError([&] { State_MouseMove(index); }); });
    }
    describeForScreenReaders();
}

QString shtStyles::joinFolder(const QString& folder, const QString& name) const
{
    return FileListBox::joinPath(folder, name);
}

// Each step runs inside its own skipOnError, and a later step that succeeds overrides Text1, which
// gives the order of strength in the header. For example, when both the application folder and its
// "themes" subfolder hold a .vqs file, the subfolder wins, and a remembered folder that exists
// beats both.
void shtStyles::PropertyPage_Initialize()
{
    ApplicationInfo& application = services().application();
    FileSystem& files = services().files();
    SettingsStore& settings = services().settings();

    skipOnError([&] { setCaption(application.title() + QStringLiteral(" - Select Button Style!")); });
    skipOnError([&] {
        m_Text1->setText(settings.get(application.title(), QStringLiteral("Settings"), QStringLiteral("ThemePath"),
                                      m_Text1->Text()));
    });
    skipOnError([&] {
        const QString folder = application.path();
        if (!files.dir(joinFolder(folder, kThemePattern), AttrNormal).isEmpty())
            m_Text1->setText(folder);
    });
    skipOnError([&] {
        const QString folder = joinFolder(application.path(), QStringLiteral("themes"));
        if (!files.dir(joinFolder(folder, kThemePattern), AttrNormal).isEmpty()) {
            m_Text1->setText(folder);
            // The installed sample folders are looked at only when the "themes" subfolder holds no
            // theme file, and the first one that holds a theme file wins.
            return;
        }
        for (const QString& installed : installedThemeFolders(application.path())) {
            if (!files.dir(joinFolder(installed, kThemePattern), AttrNormal).isEmpty()) {
                m_Text1->setText(installed);
                return;
            }
        }
    });
    skipOnError([&] {
        const QString remembered = settings.get(kMorvane, kButtonThemes, kPathKey, QString());
        // The remembered folder is taken only when it is non-empty and dir lists it as a folder.
        if (!remembered.isEmpty() && !files.dir(remembered, AttrDirectory).isEmpty())
            m_Text1->setText(remembered);
    });
    // The file list follows whichever folder Text1 ends up holding.
    skipOnError([&] { m_File1->setPath(m_Text1->Text()); });
    skipOnError([&] { m_File1->Refresh(); });
}

// An empty application folder adds only the data locations. A data location that cleans to a
// folder already listed is not added twice.
QStringList shtStyles::installedThemeFolders(const QString& applicationFolder)
{
    QStringList folders;
    if (!applicationFolder.isEmpty())
        folders << QDir::cleanPath(applicationFolder + QStringLiteral("/../share/vantrel/themes"));
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir::cleanPath(data + QStringLiteral("/vantrel/themes"));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

bool shtStyles::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel anywhere over the grid turns the scroll bar, which steps by its own rule (its small
    // change, 100 twips, for each line of a notch) and raises Change, which scrolls the grid.
    if (watched == m_Picture3 && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (m_VScroll1->isEnabled() && m_VScroll1->Max() > m_VScroll1->Min()) {
            // The position is mapped into the scroll bar's own coordinates. Delta, buttons, phase
            // and source are passed on unchanged.
            QWheelEvent forwarded(m_VScroll1->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                                  wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                                  wheel->phase(), wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(m_VScroll1, &forwarded);
        }
        // The wheel event is consumed even when the scroll bar is disabled or has no range, so it
        // never reaches Picture3.
        return true;
    }
    return PropertyPage::eventFilter(watched, event);
}

// File1 follows every key release. The folder is saved only when it holds a theme file, so a
// half-typed path never replaces the saved one.
void shtStyles::Text1_KeyUp()
{
    skipOnError([&] { m_File1->setPath(m_Text1->Text()); });
    skipOnError([&] {
        const QString folder = m_Text1->Text();
        if (!folder.isEmpty() && !services().files().dir(joinFolder(folder, kThemePattern), AttrNormal).isEmpty())
            services().settings().save(kMorvane, kButtonThemes, kPathKey, folder);
    });
}

void shtStyles::Timer1_Timer()
{
    const QList<QObject*> selected = SelectedControls();
    if (selected.count() <= 0) {
        skipOnError([&] {
            if (m_File1->ListCount() > 0)
                m_File1->setListIndex(0);
        });
        m_Timer1->setEnabled(false);
        return;
    }
    m_Timer1->setEnabled(false);
    // The button's stored file number is used directly as the index into the file list.
    skipOnError([&] { m_File1->setListIndex(firstTarget(selected).theme_file_no()); });
    skipOnError([&] {
        setCaption(services().application().title() + QStringLiteral(" - Theme File Selected : ") + m_File1->FileName()
                   + QStringLiteral(" , Style Selected : ") + QString::number(firstTarget(selected).theme_no()));
    });
    // This call is not wrapped, because File1_Click skips its own failing statements.
    File1_Click();
    skipOnError([] { services().pump().pump(); });

    // Bring the selected style into view, one small step at a time.
    std::int32_t k = -1;
    // When the style number cannot be read, the grid is left where it is.
    if (!skipOnError([&] { k = firstTarget(selected).theme_no(); }))
        return;
    // With a box at top 3000 and height 300, Picture3 at height 3135 and the value at 0, the
    // bottom is 3300, so the value goes to 100 and then to 200, where the bottom is 3100 and the
    // loop stops. The loop also stops when there is no element k or the next step would pass Max.
    for (;;) {
        skipOnError([] { services().pump().pump(); });
        const PictureBox* box = m_State1->element(k);
        if (!box)
            return;
        const std::int32_t bottom = box->Top() - m_VScroll1->Value() + box->Height();
        if (bottom <= m_Picture3->Height())
            return;
        if (m_VScroll1->Value() + kScrollStep > m_VScroll1->Max())
            return;
        m_VScroll1->setValue(static_cast<std::int16_t>(m_VScroll1->Value() + kScrollStep));
    }
}

void shtStyles::File1_Click()
{
    const QString name = m_File1->FileName();
    if (name.isEmpty())
        return;
    const QString path = joinFolder(m_File1->Path(), name);
    // Picking the file that is already loaded does not load it again.
    if (path == m_LastFile)
        return;
    // LoadThemeFile shows its own message box on an error and keeps the pictures read before the
    // error, and ShowStyles builds the grid from those.
    skipOnError([&] { basGeneral::LoadThemeFile(path, m_ThemePictures); });
    skipOnError([] { services().pump().pump(); });
    skipOnError([&] { ShowStyles(); });
    m_LastFile = path;
    skipOnError([&] { m_File1->SetFocus(); });
}

} // namespace vt
