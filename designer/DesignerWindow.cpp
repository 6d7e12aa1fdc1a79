/*
 * Hosts a form for editing: the window loads a form file onto a DesignSurface shown in a scroll
 * area, mirrors the surface's selection in toolbar fields for size and caption, and writes the
 * form back through FormFile. The surface's modified signal and FormHistory's savedChanged and
 * restored signals all feed setModified, which keeps the "*" in the title in step with the form.
 * Toolbar and menu handlers run their work inside reportErrors, so a failure is shown and the
 * window stays usable. The style page is made on first use and placed beside the window, or docked
 * when no side has room.
 */
#include "designer/DesignerWindow.h"

#include "button/ctlButton.h"
#include "designer/DesignSurface.h"
#include "designer/FormHistory.h"
#include "designer/PagePlacement.h"
#include "platform/RuntimeError.h"
#include "platform/controls/FormFile.h"
#include "platform/services/ErrorReport.h"
#include "platform/services/Services.h"
#include "stylepage/shtStyles.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace vt {

namespace {

constexpr int kLargestSize = 99990; // twips

QSpinBox* sizeField(QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setRange(0, kLargestSize);
    field->setSingleStep(15);
    field->setSuffix(QStringLiteral(" twips"));
    // The fields start disabled; selectionChanged enables them only while a button is selected.
    field->setEnabled(false);
    return field;
}

} // namespace

// Members are initialised in declaration order, so m_surface exists before FormHistory takes a
// reference to it; the parentless surface is reparented when the scroll area takes it in
// setWidget.
DesignerWindow::DesignerWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_surface(new DesignSurface)
    , m_width(sizeField(this))
    , m_height(sizeField(this))
    , m_caption(new QLineEdit(this))
    , m_history(new FormHistory(*m_surface, this))
{
    m_caption->setEnabled(false);
    m_caption->setMinimumWidth(160);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_surface);
    setCentralWidget(scroll);
    // buildActions reads the history's undo stack and puts the three fields on the toolbar, so it
    // must run after they are all made.
    buildActions();
    connect(m_surface, &DesignSurface::modified, this, [this] { setModified(true); });
    connect(m_surface, &DesignSurface::selectionChanged, this, &DesignerWindow::selectionChanged);
    connect(m_width, &QSpinBox::editingFinished, this, &DesignerWindow::applyWidthField);
    connect(m_height, &QSpinBox::editingFinished, this, &DesignerWindow::applyHeightField);
    // The clean state of the undo stack is the saved form, so undoing back to it clears the "*".
    connect(m_history, &FormHistory::savedChanged, this, [this](bool saved) { setModified(!saved); });
    connect(m_history, &FormHistory::restored, this, [this] {
        // After undo or redo the mark comes from the stack itself, and the fields are refilled
        // from the selection that was put back.
        setModified(!m_history->stack().isClean());
        selectionChanged();
    });
    // The caption edit is wrapped in reportErrors here, not inside applyCaptionField, so a direct
    // call to applyCaptionField lets an error reach its caller.
    connect(m_caption, &QLineEdit::editingFinished, this, [this] { reportErrors([this] { applyCaptionField(); }); });
    // showSelectedSize only refreshes the fields; it never applies them back to the buttons.
    connect(m_surface, &DesignSurface::geometryChanged, this, &DesignerWindow::showSelectedSize);
    updateTitle();
}

DesignerWindow::~DesignerWindow()
{
    // The history goes while the window is whole: clearing its stack still tells the window.
    delete m_history;
    m_history = nullptr;
}

void DesignerWindow::buildActions()
{
    QToolBar* bar = addToolBar(QStringLiteral("Form"));
    bar->setMovable(false);
    // Every handler runs at the edge of a Qt event: an error it raises is shown and the designer
    // goes on (ErrorReport.h).
    QAction* openAction = bar->addAction(QStringLiteral("Open..."), this, &DesignerWindow::openOther);
    openAction->setShortcut(QKeySequence::Open);
    QAction* saveAction = bar->addAction(QStringLiteral("Save"), this, [this] { save(); });
    saveAction->setShortcut(QKeySequence::Save);
    auto* quitAction = new QAction(QStringLiteral("Quit"), this);
    quitAction->setObjectName(QStringLiteral("quit"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quitAction->setShortcutContext(Qt::ApplicationShortcut); // also from the style page's window
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
    addAction(quitAction);
    bar->addAction(QStringLiteral("Add Button"), this, [this] { reportErrors([this] { m_surface->addButton(); }); });
    bar->addAction(QStringLiteral("Styles..."), this, [this] { reportErrors([this] { showStylePage(); }); });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Width "), bar));
    bar->addWidget(m_width);
    bar->addWidget(new QLabel(QStringLiteral(" Height "), bar));
    bar->addWidget(m_height);
    bar->addWidget(new QLabel(QStringLiteral(" Caption "), bar));
    bar->addWidget(m_caption);

    // The Edit menu names the change undo and redo would take back or make again.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QUndoStack& stack = m_history->stack();
    // FormHistory's undo and redo commit any pending change first, so a change still waiting for
    // the event loop becomes its own step before it is taken back.
    m_undo = edit->addAction(QStringLiteral("&Undo"), this, [this] { reportErrors([this] { m_history->undo(); }); });
    m_undo->setObjectName(QStringLiteral("undo"));
    m_undo->setShortcut(QKeySequence::Undo);
    // Both start disabled; canUndoChanged and canRedoChanged turn them on once the stack has
    // steps.
    m_undo->setEnabled(false);
    m_redo = edit->addAction(QStringLiteral("&Redo"), this, [this] { reportErrors([this] { m_history->redo(); }); });
    m_redo->setObjectName(QStringLiteral("redo"));
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_redo->setEnabled(false);
    // named("&Undo", "Size") gives "&Undo Size"; an empty change name leaves just "&Undo".
    const auto named = [](const QString& verb, const QString& change) {
        return change.isEmpty() ? verb : verb + QLatin1Char(' ') + change;
    };
    // The action is the connection's context, so the connection ends if the action is destroyed
    // first.
    connect(&stack, &QUndoStack::undoTextChanged, m_undo, [action = m_undo, named](const QString& change) {
        action->setText(named(QStringLiteral("&Undo"), change));
    });
    connect(&stack, &QUndoStack::redoTextChanged, m_redo, [action = m_redo, named](const QString& change) {
        action->setText(named(QStringLiteral("&Redo"), change));
    });
    connect(&stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    edit->addSeparator();
    m_delete = edit->addAction(QStringLiteral("&Delete"), this,
                               [this] { reportErrors([this] { m_surface->deleteSelection(); }); });
    m_delete->setObjectName(QStringLiteral("delete"));
    m_delete->setShortcut(QKeySequence::Delete);
    // Enabled by selectionChanged only while something is selected.
    m_delete->setEnabled(false);
}

bool DesignerWindow::open(const QString& path)
{
    // With a form open, the user is first asked about unsaved changes; Cancel or a failed save
    // keeps the current form.
    if (!m_path.isEmpty() && !mayLeaveForm())
        return false;
    FormData form;
    // The file is read into a local FormData, so a read failure leaves the surface, m_path and the
    // title untouched.
    if (!reportErrors([&] { form = FormFile::read(path); }))
        return false;
    if (!reportErrors([&] { m_surface->load(form); })) {
        // The surface dropped the half-placed form: nothing is shown as opened.
        m_path.clear();
        // With m_path cleared the title reads "(no form)", and the fields follow whatever
        // selection the surface now reports.
        setModified(false);
        selectionChanged();
        return false;
    }
    m_path = path;
    // reset runs after load: the loaded form becomes the history's saved base, and a change the
    // load announced is dropped, so no step records the load.
    m_history->reset();
    setModified(false);
    selectionChanged();
    return true;
}

bool DesignerWindow::save()
{
    // With no form file opened there is nowhere to write; no path is asked for.
    if (m_path.isEmpty())
        return false;
    // The whole form is made before anything is written: a failure leaves the file as it was.
    if (!reportErrors([this] { FormFile::write(m_path, m_surface->formData()); }))
        return false;
    // setSaved commits any pending change before marking the stack clean, so the saved mark covers
    // the form just written.
    m_history->setSaved();
    setModified(false);
    return true;
}

bool DesignerWindow::mayLeaveForm()
{
    // An unchanged form is left without a question.
    if (!m_modified)
        return true;
    // Asked in the language the box's own buttons speak: the system's.
    const QString name = QFileInfo(m_path).fileName();
    // Only a Spanish system locale gets the Spanish wording; every other language gets English.
    const QString question = QLocale().language() == QLocale::Spanish
        ? QStringLiteral("¿Guardar los cambios en %1?").arg(name)
        : QStringLiteral("Save the changes to %1?").arg(name);
    switch (services().messageBox().show(question, MessageBoxService::StyleYesNoCancelQuestion)) {
    case MessageBoxService::Yes:
        // Yes passes on save's result, so a failed save keeps the form.
        return save();
    case MessageBoxService::No:
        return true;
    default:
        return false; // Cancel, Escape, or a box closed without an answer
    }
}

void DesignerWindow::openOther()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Form"), QFileInfo(m_path).path(),
                                                      QStringLiteral("Forms (*.vfm);;All files (*)"));
    // A cancelled dialog gives an empty path, and nothing is opened.
    if (!path.isEmpty())
        open(path);
}

shtStyles& DesignerWindow::showStylePage()
{
    // m_page and m_pageHost are QPointers: once the host is closed and deleted through
    // WA_DeleteOnClose the page goes with it, and the next call builds a fresh one.
    if (!m_page) {
        auto* page = new shtStyles;
        page->setFixedSize(page->pixelWidth(), page->pixelHeight());
        const QRect form = frameGeometry();
        // For example, a 1040x790 frame around a 1024x768 client gives 16x22, which is added to
        // the page size so the placement compares whole frames.
        const QSize decoration = form.size() - geometry().size(); // the window manager's frame
        // Without a screen the empty rect leaves no room on either side, so the page is docked.
        const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
        const PagePlacement placement = PagePlacement::beside(form, page->size() + decoration, screenArea);
        if (placement.side == PagePlacement::Side::Dock) {
            auto* dock = new QDockWidget(page->Caption(), this); // owned by the window
            dock->setAttribute(Qt::WA_DeleteOnClose);
            dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
            dock->setWidget(page);
            connect(page, &PropertyPage::captionChanged, dock, &QDockWidget::setWindowTitle);
            addDockWidget(Qt::RightDockWidgetArea, dock);
            // Called after addDockWidget, so the dock's size hint is taken as it sits in the
            // window.
            fitDockedPage(*dock);
            m_pageHost = dock;
        } else {
            auto* dialog = new QDialog(this); // owned by the window; goes when closed
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            auto* layout = new QVBoxLayout(dialog);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(page);
            dialog->setWindowTitle(page->Caption());
            connect(page, &PropertyPage::captionChanged, dialog, &QDialog::setWindowTitle);
            // Moved before the first show, so it appears at the placed corner.
            dialog->move(placement.topLeft);
            m_pageHost = dialog;
        }
        m_page = page;
    }
    // Every call, new page or reused, hands the page the current selection and brings its host to
    // the front.
    QList<QObject*> selected;
    for (ctlButton* button : m_surface->selection())
        selected.append(button);
    m_page->setSelectedControls(selected);
    m_pageHost->show();
    m_pageHost->raise();
    return *m_page;
}

void DesignerWindow::fitDockedPage(QWidget& dock)
{
    // The form keeps at least its own width beside the page: the window grows when the screen has
    // room for both, else the page floats beside it.
    auto* scroll = qobject_cast<QScrollArea*>(centralWidget());
    const int formWidth = m_surface->minimumWidth() + (scroll ? 2 * scroll->frameWidth() : 0);
    // For example, a 600 px surface minimum, a 1 px scroll frame, a 300 px dock hint and a 4 px
    // separator need 600+2+300+4 = 906 px.
    const int needed = formWidth + dock.sizeHint().width() + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    if (width() >= needed)
        return;
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
    const int decoration = frameGeometry().width() - geometry().width();
    // The window's frame is added because the screen must hold the whole frame, not just the
    // client area.
    if (needed + decoration <= screenArea.width()) {
        resize(needed, height());
        return;
    }
    // The parameter is a QWidget, so the cast guards the float; any other widget is left as it is.
    if (auto* docked = qobject_cast<QDockWidget*>(&dock))
        docked->setFloating(true);
}

void DesignerWindow::resizeSelection(std::optional<std::int32_t> width, std::optional<std::int32_t> height)
{
    // A size the buttons cannot take is reported; the surface puts the buttons back as they were,
    // so the changes mark and the fields go back too.
    const bool wasModified = m_modified;
    if (!reportErrors([&] { m_surface->resizeSelection(width, height); })) {
        setModified(wasModified);
        selectionChanged();
    }
}

void DesignerWindow::applySizeFields()
{
    // Both sides at once: every selected button takes both field values.
    resizeSelection(m_width->value(), m_height->value());
}

void DesignerWindow::applyWidthField()
{
    // std::nullopt leaves that side of each button as it was.
    resizeSelection(m_width->value(), std::nullopt);
}

void DesignerWindow::applyHeightField()
{
    resizeSelection(std::nullopt, m_height->value());
}

void DesignerWindow::applyCaptionField()
{
    const QString caption = m_caption->text();
    // Buttons that already carry the caption are skipped, so an unchanged text calls no
    // setCaption.
    for (ctlButton* button : m_surface->selection())
        if (button->Caption() != caption)
            button->setCaption(caption);
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window, the form and the style page open.
    if (!mayLeaveForm()) {
        event->ignore();
        return;
    }
    // m_pageHost is null when no page was shown or its host has already been deleted.
    if (m_pageHost)
        m_pageHost->close();
    event->accept();
}

void DesignerWindow::setModified(bool modified)
{
    m_modified = modified;
    updateTitle();
}

void DesignerWindow::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("(no form)") : QFileInfo(m_path).fileName();
    // For example, "Main.vfm*" followed by " - ", kApplicationTitle and " Designer" while the form
    // has unsaved changes.
    setWindowTitle(name + (m_modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") + kApplicationTitle
                   + QStringLiteral(" Designer"));
}

void DesignerWindow::showSelectedSize()
{
    const QList<ctlButton*> selected = m_surface->selection();
    // With nothing selected the fields keep their last values; selectionChanged disables them.
    if (selected.isEmpty())
        return;
    // Blocking the fields' signals keeps setValue from reaching any listener while the fields
    // follow the button.
    const QSignalBlocker blockWidth(m_width);
    const QSignalBlocker blockHeight(m_height);
    m_width->setValue(selected.first()->Width());
    m_height->setValue(selected.first()->Height());
}

void DesignerWindow::selectionChanged()
{
    const QList<ctlButton*> selected = m_surface->selection();
    const bool any = !selected.isEmpty();
    m_width->setEnabled(any);
    m_height->setEnabled(any);
    m_caption->setEnabled(any);
    m_delete->setEnabled(any);
    showSelectedSize();
    m_caption->setText(any ? selected.first()->Caption() : QString());
    // Only a page that is open is updated; a page built later gets the selection from
    // showStylePage.
    if (m_page) {
        QList<QObject*> controls;
        for (ctlButton* button : selected)
            controls.append(button);
        m_page->setSelectedControls(controls);
    }
}

} // namespace vt
