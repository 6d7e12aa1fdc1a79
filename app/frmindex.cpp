#include "app/frmindex.h"

#include "app/DriveInspectMenu.h"
#include "app/DriveListBox.h"
#include "app/DriveUnlock.h"
#include "app/UnlockMessages.h"
#include "app/WebAddresses.h"
#include "app/WindowArtwork.h"
#include "button/ctlButton.h"
#include "platform/RuntimeError.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/controls/MousePointer.h"
#include "platform/controls/PictureBox.h"
#include "platform/drives/DriveTable.h"
#include "platform/drives/MountWatcher.h"
#include "platform/services/ErrorReport.h"
#include "platform/services/Services.h"

#include <QEvent>
#include <QFile>

#include <algorithm>

namespace vt {

namespace {

const QString kButtonName = QStringLiteral("cmd_desbloquear");
constexpr gdi::COLORREF kWhite = 0x00FFFFFFu;
constexpr gdi::COLORREF kGrey = 0x00808080u;

QFont msSansSerif(double points)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

const ControlRecord& buttonRecord(const FormData& form)
{
    const ControlRecord* record = form.find(kButtonName);
    if (!record || record->type.compare(QLatin1String("ctlButton"), Qt::CaseInsensitive) != 0)
        throw RuntimeError(RuntimeError::InvalidFileFormat,
                           QStringLiteral("The main window's form file holds no ctlButton named %1.").arg(kButtonName));
    return *record;
}

} // namespace

FormData frmindex::storedForm()
{
    QFile file(artwork::kMainForm);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(RuntimeError::InvalidFileFormat,
                           QStringLiteral("The main window's form file %1 cannot be read: %2")
                               .arg(artwork::kMainForm, file.errorString()));
    return FormFile::parse(file.readAll(), artwork::kMainForm);
}

frmindex::frmindex(const FormData& form, QWidget* parent)
    : Form(parent)
{
    const ControlRecord& stored = buttonRecord(form);

    setObjectName(QStringLiteral("frmindex"));
    setCaption(kApplicationTitle);
    setClientSize(7515, 4725);
    setStartUpPosition(StartCenterOwner);
    setMaxButton(false);
    setPicture(artwork::picture(artwork::kBackground));
    setIcon(artwork::programIcon());
    const QCursor hand = artwork::handCursor();

    // The controls in the order the window holds them; the unlock button is created from its
    // stored settings as the host creates a saved control.
    m_cmd_desbloquear = new ctlButton(this);
    m_cmd_desbloquear->setObjectName(kButtonName);
    m_cmd_desbloquear->setDisplayName(kButtonName);
    m_cmd_desbloquear->Move(stored.left, stored.top, stored.width, stored.height);
    m_cmd_desbloquear->ReadProperties(stored.properties);

    m_fondo = new PictureBox(this);
    m_fondo->setObjectName(QStringLiteral("fondo"));
    m_fondo->Move(3350, 1800, 795, 1110);
    m_fondo->setBackColor(kWhite);
    m_fondo->setBorderStyle(PictureBox::BorderNone);

    // The list is larger than its frame and starts above and left of it, so the frame cuts off
    // the list's own border on every side and the entries sit directly on the white.
    m_List1 = new DriveListBox(m_fondo);
    m_List1->setObjectName(QStringLiteral("List1"));
    m_List1->Move(-10, -10, 825, 1230);
    m_List1->setForeColor(kGrey);
    m_List1->setFont(msSansSerif(9.75));
    // The list reaches below the frame, so its entries and scroll bar stop where the frame does:
    // the last entry of a long list shows whole once scrolled to, and so does the down arrow.
    const int hiddenBelow = m_List1->geometry().bottom() - (m_fondo->pixelHeight() - 1);
    m_List1->keepShownRowsAbove(std::max(0, hiddenBelow - m_List1->frameWidth()));

    m_en = new ImageControl(this);
    m_en->setObjectName(QStringLiteral("en"));
    m_en->Move(7080, 4440, 240, 165);
    m_en->setPicture(artwork::picture(artwork::kFlagUnitedKingdom));
    m_en->setMouseIcon(hand);
    m_en->setMousePointer(vbCustom);

    m_es = new ImageControl(this);
    m_es->setObjectName(QStringLiteral("es"));
    m_es->Move(6600, 4440, 240, 165);
    m_es->setPicture(artwork::picture(artwork::kFlagSpain));
    m_es->setMouseIcon(hand);
    m_es->setMousePointer(vbCustom);

    m_lbllink = new Label(this);
    m_lbllink->setObjectName(QStringLiteral("lbllink"));
    m_lbllink->Move(4560, 120, 2895, 615);
    m_lbllink->setCaption(QString());
    m_lbllink->setBackStyle(0);
    m_lbllink->setToolTip(kLinkTip);
    applyMousePointer(*m_lbllink, vbCustom, hand);

    m_lbl_info = new Label(this);
    m_lbl_info->setObjectName(QStringLiteral("lbl_info"));
    m_lbl_info->Move(120, 1200, 7335, 495);
    m_lbl_info->setCaption(kSpanishInfo);
    m_lbl_info->setForeColor(kGrey);
    m_lbl_info->setAlignment(2);
    m_lbl_info->setBackStyle(0);
    m_lbl_info->setFont(msSansSerif(12));

    m_unlock = std::make_unique<DriveUnlock>(*m_List1);
    // A right click on a drive offers its inspection report; the window owns the menu.
    new DriveInspectMenu(*this);

    // Each handler runs at the edge of a Qt event: an error it raises is shown, not let through Qt.
    connect(m_cmd_desbloquear, &ctlButton::Click, this, [this] { reportErrors([this] { cmd_desbloquear_Click(); }); });
    connect(m_en, &ImageControl::Click, this, [this] { reportErrors([this] { en_Click(); }); });
    connect(m_es, &ImageControl::Click, this, [this] { reportErrors([this] { es_Click(); }); });
    connect(m_lbllink, &Label::Click, this, [this] { reportErrors([this] { lbllink_Click(); }); });
    describeForScreenReaders();

    Form_Load();

    // A timer of the window's own, so that nothing of it runs once the window is being destroyed.
    // Listeners of firstPainted (the application's translations) come before the following, whose
    // catch-up may already have something to report.
    m_afterFirstPaint.setSingleShot(true);
    m_afterFirstPaint.setInterval(0);
    connect(&m_afterFirstPaint, &QTimer::timeout, this, [this] {
        emit firstPainted();
        startFollowingMounts();
    });
}

frmindex::~frmindex() = default;

bool frmindex::event(QEvent* event)
{
    const bool handled = Form::event(event);
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_afterFirstPaint.start();
    }
    return handled;
}

MountWatcher& frmindex::mountWatcher()
{
    startFollowingMounts();
    return *m_mountWatcher;
}

void frmindex::startFollowingMounts()
{
    if (m_mountWatcher)
        return;
    m_mountWatcher = new MountWatcher(this); // owned by the window
    connect(m_mountWatcher, &MountWatcher::changed, this, [this] { reportErrors([this] { drivesChanged(); }); });
    // The list was filled by Load, before the watcher took its first look; a volume mounted or
    // unmounted in between would otherwise go unseen until the next change.
    reportErrors([this] { drivesChanged(); });
}

void frmindex::reparaautorun()
{
    m_unlock->reparaautorun();
}

void frmindex::Form_Load()
{
    m_unlock->Load();
}

void frmindex::drivesChanged()
{
    // The selection follows the volume, not the letter: should the letter come to name another
    // volume, that one is not selected in its place.
    const DriveEntry selected = m_List1->selectedVolume();
    // A change elsewhere (another mount, or the first look once the window is painted) that leaves
    // the same roots in use leaves the list as it is, scrolled where the user had it.
    services().drives().refresh();
    QStringList shown;
    for (int i = 0; i < m_List1->ListCount(); ++i)
        shown.append(m_List1->List(i));
    if (m_unlock->rootsInUse() != shown)
        m_unlock->Load();
    m_List1->selectVolume(selected);
}

void frmindex::cmd_desbloquear_Click()
{
    m_unlock->unlockClicked();
}

void frmindex::en_Click()
{
    m_lbl_info->setCaption(kEnglishInfo);
    m_cmd_desbloquear->setCaption(kEnglishCaption);
}

void frmindex::es_Click()
{
    m_lbl_info->setCaption(kSpanishInfo);
    m_cmd_desbloquear->setCaption(kSpanishCaption);
}

void frmindex::lbllink_Click()
{
    const QString commandLine = QStringLiteral("explorer.exe ") + kMakerAddress;
    try {
        services().launcher().launch(commandLine, CommandLauncher::MaximisedWithFocus);
    } catch (const RuntimeError& e) {
        // A browser that cannot be started is reported; the window stays as it was.
        services().messageBox().show(browserFailureMessage(kMakerAddress, e.descriptionIn(false)),
                                     MessageBoxService::StyleCritical);
    }
}

} // namespace vt
