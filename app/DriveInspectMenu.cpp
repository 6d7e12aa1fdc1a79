/*
 * Adds a right-click menu to the main window's drive list. The constructor switches the list to
 * custom context menus and routes each request to showMenu, which builds the menu with menuAt and
 * runs it at the cursor. An event filter on the list's viewport swallows right-button mouse
 * events, so a right click never changes the selection. The inspect entry opens an InspectDialog
 * for the clicked root. With VANTREL_WATCH, a checkable entry turns the watch on or off through
 * setWatch.
 */
#include "app/DriveInspectMenu.h"

#include "app/DriveListBox.h"
#include "app/InspectDialog.h"
#include "app/frmindex.h"
#if VANTREL_WATCH
#include "app/watch/WatchAutostart.h"
#include "app/watch/WatchTexts.h"
#endif
#include "platform/RuntimeError.h"
#include "platform/controls/Label.h"
#include "platform/services/Services.h"

#include <QCoreApplication>

#include <QMenu>
#include <QMouseEvent>

namespace vt {

namespace {
#if VANTREL_WATCH
constexpr int kNoWindow = 0; // the watch shows no window of its own until a report is asked for
#endif
} // namespace

DriveInspectMenu::DriveInspectMenu(frmindex& window)
    : QObject(&window)
    , m_window(window)
{
    DriveListBox& list = m_window.List1();
    // For a list widget the request's position is in viewport pixels, which is what itemAt and the
    // viewport's mapToGlobal below expect.
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list, &QWidget::customContextMenuRequested, this, &DriveInspectMenu::showMenu);
    // Mouse presses reach the viewport, not the list itself, so the filter has to sit there.
    list.viewport()->installEventFilter(this);
}

bool DriveInspectMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Double clicks are swallowed too, since a right double click would otherwise select. The
    // context menu still opens because it comes as a separate context menu event.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
    return QObject::eventFilter(watched, event);
}

InspectDialog* DriveInspectMenu::dialog() const
{
    // QPointer turns null once the dialog is deleted on close, so callers get null rather than a
    // dangling pointer.
    return m_dialog.data();
}

bool DriveInspectMenu::english() const
{
    // The flags switch the instruction line; the menu and the report follow it.
    return m_window.lbl_info().Caption() == frmindex::kEnglishInfo;
}

std::unique_ptr<QMenu> DriveInspectMenu::menuAt(const QPoint& position)
{
    const QListWidgetItem* item = m_window.List1().itemAt(position);
    if (!item)
        return nullptr;
    // The root is captured by value, so the action opens the drive that was under the cursor even
    // if the list is refilled before it is chosen.
    const QString root = item->text();
    auto menu = std::make_unique<QMenu>();
    QAction* action = menu->addAction(InspectTexts {english()}.menuEntry());
    action->setObjectName(QStringLiteral("inspect"));
    connect(action, &QAction::triggered, this, [this, root] { inspect(root); });
#if VANTREL_WATCH
    menu->addSeparator();
    QAction* watch = menu->addAction(WatchTexts {english()}.menuEntry());
    watch->setObjectName(QStringLiteral("watch"));
    watch->setCheckable(true);
    // The check state is read again each time the menu is built, so it always shows the current
    // setting.
    watch->setChecked(watchswitch::enabled());
    connect(watch, &QAction::toggled, this, &DriveInspectMenu::setWatch);
#endif
    return menu;
}

void DriveInspectMenu::showMenu(const QPoint& position)
{
    // A null menu means no drive was under the cursor and nothing is shown; the unique_ptr deletes
    // the menu once exec returns.
    const std::unique_ptr<QMenu> menu = menuAt(position);
    if (menu)
        menu->exec(m_window.List1().viewport()->mapToGlobal(position));
}

#if VANTREL_WATCH
void DriveInspectMenu::setWatch(bool on)
{
    // The language is read once, so the message for a failure matches the language the call
    // started in.
    const bool inEnglish = english();
    try {
        if (!on) {
            watchswitch::disable();
            return;
        }
        const QString program = QCoreApplication::applicationFilePath();
        watchswitch::enable(program, inEnglish);
        // The user asked for it: the watch starts now, not only with the next session.
        services().launcher().launch(watchswitch::commandLine(watchswitch::watchCommand(program, inEnglish, false)),
                                     kNoWindow);
    } catch (const RuntimeError& error) {
        services().messageBox().show(error.descriptionIn(inEnglish), MessageBoxService::StyleCritical);
    }
}
#endif

void DriveInspectMenu::inspect(const QString& root)
{
    // Only one report stays open: the earlier one is closed, and WA_DeleteOnClose then deletes it.
    if (m_dialog)
        m_dialog->close();
    auto* dialog = new InspectDialog(root, InspectTexts {english()}, &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // open() shows the dialog window-modal and returns at once, so the menu handler does not
    // block.
    dialog->open();
}

} // namespace vt
