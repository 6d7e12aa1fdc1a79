#include "designer/DesignerWindow.h"

#include "button/ctlButton.h"
#include "designer/DesignSurface.h"
#include "platform/RuntimeError.h"
#include "platform/controls/FormFile.h"
#include "platform/services/Services.h"
#include "stylepage/shtStyles.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace vt {

namespace {

constexpr int kCritical = 16;
constexpr int kYesNo = 68;
constexpr int kLargestSize = 99990;   // twips

QSpinBox* sizeField(QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setRange(0, kLargestSize);
    field->setSingleStep(15);
    field->setSuffix(QStringLiteral(" twips"));
    field->setEnabled(false);
    return field;
}

} // namespace

DesignerWindow::DesignerWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_surface(new DesignSurface)
    , m_width(sizeField(this))
    , m_height(sizeField(this))
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_surface);
    setCentralWidget(scroll);
    buildActions();
    connect(m_surface, &DesignSurface::modified, this, [this] { setModified(true); });
    connect(m_surface, &DesignSurface::selectionChanged, this, &DesignerWindow::selectionChanged);
    connect(m_width, &QSpinBox::editingFinished, this, &DesignerWindow::applySizeFields);
    connect(m_height, &QSpinBox::editingFinished, this, &DesignerWindow::applySizeFields);
    updateTitle();
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::buildActions()
{
    QToolBar* bar = addToolBar(QStringLiteral("Form"));
    bar->setMovable(false);
    QAction* saveAction = bar->addAction(QStringLiteral("Save"), this, [this] { save(); });
    saveAction->setShortcut(QKeySequence::Save);
    bar->addAction(QStringLiteral("Add Button"), this, [this] { m_surface->addButton(); });
    bar->addAction(QStringLiteral("Styles..."), this, [this] { showStylePage(); });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Width "), bar));
    bar->addWidget(m_width);
    bar->addWidget(new QLabel(QStringLiteral(" Height "), bar));
    bar->addWidget(m_height);
}

bool DesignerWindow::open(const QString& path)
{
    FormData form;
    try {
        form = FormFile::read(path);
    } catch (const RuntimeError& error) {
        services().messageBox().show(error.description(), kCritical);
        return false;
    }
    m_surface->load(form);
    m_path = path;
    setModified(false);
    selectionChanged();
    return true;
}

bool DesignerWindow::save()
{
    if (m_path.isEmpty())
        return false;
    try {
        FormFile::write(m_path, m_surface->formData());
    } catch (const RuntimeError& error) {
        services().messageBox().show(error.description(), kCritical);
        return false;
    }
    setModified(false);
    return true;
}

shtStyles& DesignerWindow::showStylePage()
{
    if (!m_page) {
        auto* dialog = new QDialog(this);   // owned by the window; goes when closed
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* page = new shtStyles(dialog);
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        page->setFixedSize(page->pixelWidth(), page->pixelHeight());
        dialog->setWindowTitle(page->Caption());
        connect(page, &PropertyPage::captionChanged, dialog, &QDialog::setWindowTitle);
        m_pageDialog = dialog;
        m_page = page;
    }
    QList<QObject*> selected;
    for (ctlButton* button : m_surface->selection())
        selected.append(button);
    m_page->setSelectedControls(selected);
    m_pageDialog->show();
    m_pageDialog->raise();
    return *m_page;
}

void DesignerWindow::applySizeFields()
{
    m_surface->resizeSelection(m_width->value(), m_height->value());
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    if (m_modified) {
        const QString question = QStringLiteral("Save the changes to %1?").arg(QFileInfo(m_path).fileName());
        if (services().messageBox().show(question, kYesNo) == MessageBoxService::Yes && !save()) {
            event->ignore();
            return;
        }
    }
    if (m_pageDialog)
        m_pageDialog->close();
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
    setWindowTitle(name + (m_modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") + kApplicationTitle
                   + QStringLiteral(" Designer"));
}

void DesignerWindow::selectionChanged()
{
    const QList<ctlButton*> selected = m_surface->selection();
    const bool any = !selected.isEmpty();
    m_width->setEnabled(any);
    m_height->setEnabled(any);
    if (any) {
        const QSignalBlocker blockWidth(m_width);
        const QSignalBlocker blockHeight(m_height);
        m_width->setValue(selected.first()->Width());
        m_height->setValue(selected.first()->Height());
    }
    if (m_page) {
        QList<QObject*> controls;
        for (ctlButton* button : selected)
            controls.append(button);
        m_page->setSelectedControls(controls);
    }
}

} // namespace vt
