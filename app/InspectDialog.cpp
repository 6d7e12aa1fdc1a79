/*
 * Shows the findings for one drive root in a table, with buttons to repair, to undo the newest
 * repair and to empty the quarantine. The constructor builds the widgets and calls inspect.
 * inspect opens the root, runs the inspector, fills the rows, plans a repair only to decide
 * whether Repair is enabled, and checks for repair stamps and a quarantine folder to show Undo and
 * Empty. Each button action opens the root again with the stored volume, asks for confirmation
 * through the message box service, and reports the result or the RuntimeError. Every action that
 * gets past its questions ends by calling inspect, so the table and the buttons match the drive
 * again.
 */
#include "app/InspectDialog.h"

#include "app/RepairRoot.h"
#include "app/SignatureFolder.h"
#include "platform/RuntimeError.h"
#include "platform/services/Services.h"
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"
#include "repair/Quarantine.h"
#include "repair/RepairSummary.h"
#include "repair/ShownText.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vt {

namespace {

// The share of the width left beside the verdict and the attributes that the item, the reason and
// what repair does take, in percent.
constexpr int kItemShare = 25;
// Item takes 25% and reason 45%; the action column gets the remainder, about 30% plus any pixels
// lost to rounding.
constexpr int kReasonShare = 45;

// The text with a break allowed after each backslash and hyphen: the table wraps at spaces only, and
// a path such as RECYCLER\S-1-5-21-...\x.exe would otherwise be cut at its column's edge.
QString breakable(QString text)
{
    static const QChar kBreak(0x200B); // zero width space
    // The loop walks backwards, so inserting after position i never moves a character it has not
    // reached yet; for example "a\b-c" becomes "a\", a break, "b-", a break, "c".
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i] == QLatin1Char('\\') || text[i] == QLatin1Char('-'))
            text.insert(i + 1, kBreak);
    return text;
}

} // namespace

// The volume is worked out once from the root and passed to every openHeldRoot call this dialog
// makes.
InspectDialog::InspectDialog(const QString& root, InspectTexts texts, QWidget* parent)
    : QDialog(parent)
    , m_root(root)
    , m_volume(volumeOfRoot(root))
    , m_texts(texts)
{
    setObjectName(QStringLiteral("InspectDialog"));
    setWindowTitle(m_texts.title(root));
    m_findings = new QTableWidget(0, ColumnCount, this);
    m_findings->setObjectName(QStringLiteral("findings"));
    m_findings->setHorizontalHeaderLabels(m_texts.columns());
    m_findings->verticalHeader()->hide();
    m_findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_findings->setTabKeyNavigation(false); // Tab goes on to the buttons; the arrows walk the rows
    m_findings->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_findings->setWordWrap(true);
    // With no eliding, long cells wrap and keep all their text instead of ending in an ellipsis.
    m_findings->setTextElideMode(Qt::ElideNone);
    m_findings->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // fitRows makes the columns fill the viewport exactly, so horizontal scrolling is never
    // needed.
    m_findings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = m_findings->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The stretched last section takes any pixels that the widths set by fitRows leave over.
    header->setStretchLastSection(true);
    // The columns share the table's width whenever it changes, and a wrapped row is as tall as its
    // text at its column's width.
    m_findings->viewport()->installEventFilter(this);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_repair = new QPushButton(m_texts.repair(), this);
    m_undo = new QPushButton(m_texts.undo(), this);
    // Undo and Empty stay hidden until inspect finds a repair stamp or a quarantine folder.
    m_undo->hide();
    m_empty = new QPushButton(m_texts.emptyQuarantine(), this);
    m_empty->hide();
    m_close = new QPushButton(m_texts.close(), this);
    // As the default button, Close answers Enter.
    m_close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_repair);
    buttons->addWidget(m_undo);
    buttons->addWidget(m_empty);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_findings);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(900, 440);

    connect(m_repair, &QPushButton::clicked, this, &InspectDialog::repair);
    connect(m_undo, &QPushButton::clicked, this, &InspectDialog::undo);
    connect(m_empty, &QPushButton::clicked, this, &InspectDialog::emptyQuarantine);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Inspecting in the constructor means the dialog first appears with its findings, or with the
    // failure text, already filled in.
    inspect();
}

void InspectDialog::addFinding(const repair::Finding& finding)
{
    const int row = m_findings->rowCount();
    m_findings->insertRow(row);
    const auto put = [&](int column, const QString& text, const QString& tip) {
        // Every cell gets break points, including the verdict and attribute columns.
        auto* item = new QTableWidgetItem(breakable(text));
        item->setToolTip(tip);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_findings->setItem(row, column, item);
    };
    put(VerdictColumn, m_texts.verdict(finding.verdict), m_texts.judgedBy(finding.sources));
    // A finding that was not found on the drive shows an empty attribute cell and no tooltip.
    put(AttributesColumn, finding.found ? repair::attributeLetters(finding.attributes) : QString(),
        finding.found ? m_texts.attributeNames(finding.attributes) : QString());
    // Names from the stick are shown escaped, so that a newline cannot make a second line.
    const QString shown = repair::escapedText(finding.shown);
    put(ItemColumn, shown, shown);
    const QString reason = repair::escapedText(m_texts.reason(finding));
    put(ReasonColumn, reason, reason);
    const QString action = repair::escapedText(m_texts.action(finding));
    put(ActionColumn, action, action);
}

bool InspectDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Any change to the viewport's size recomputes the column widths and row heights.
    if (watched == m_findings->viewport() && event->type() == QEvent::Resize)
        fitRows();
    return QDialog::eventFilter(watched, event);
}

void InspectDialog::fitRows()
{
    QHeaderView& header = *m_findings->horizontalHeader();
    m_findings->resizeColumnToContents(VerdictColumn);
    m_findings->resizeColumnToContents(AttributesColumn);
    // Clamped at 0 so a very narrow table never gets negative widths. Example: viewport 800,
    // verdict 100, attributes 60 gives rest 640, so item 160, reason 288 and action 192.
    const int rest = std::max(
        0, m_findings->viewport()->width() - header.sectionSize(VerdictColumn) - header.sectionSize(AttributesColumn));
    const int item = rest * kItemShare / 100;
    const int reason = rest * kReasonShare / 100;
    header.resizeSection(ItemColumn, item);
    header.resizeSection(ReasonColumn, reason);
    header.resizeSection(ActionColumn, rest - item - reason);
    // Row heights are set after the widths, so each wrapped row is as tall as its text at its
    // final column width.
    m_findings->resizeRowsToContents();
}

void InspectDialog::inspect()
{
    // The state is reset first, so after a failure the table is empty, Repair is disabled and Undo
    // is hidden.
    m_findings->setRowCount(0);
    m_repair->setEnabled(false);
    m_newestRepair.clear();
    // Stays false when the inspection throws, which hides the Empty button.
    bool quarantine = false;
    try {
        RepairRoot root = openHeldRoot(m_root, m_volume);
        const repair::InspectionReport report = repair::DriveInspector(*root.volume, &windowScanner()).inspect();
        for (const repair::Finding& finding : report.findings)
            addFinding(finding);
        const repair::RepairJournal plan
            = repair::DriveRepair(*root.volume).plan(report, false, QDateTime::currentDateTimeUtc());
        m_repair->setEnabled(!plan.steps.empty());
        const QStringList repairs = repair::journalStamps(*root.volume); // oldest first
        // The stamps come oldest first, so the newest repair is the last one.
        if (!repairs.isEmpty())
            m_newestRepair = repairs.last();
        quarantine = root.volume->entry({QByteArray(repair::kQuarantineFolder)}).has_value();
        QStringList status;
        if (!report.hasProblems())
            status.append(m_texts.nothingFound());
        // A note appears only when signatures were asked for and could not be used, together with
        // the reason.
        if (report.signatures.asked && !report.signatures.on)
            status.append(m_texts.signaturesOff(report.signatures.offReason));
        m_status->setText(status.join(QLatin1Char('\n')));
    } catch (const RuntimeError& error) {
        // The error text is escaped before it is shown in the status line.
        m_status->setText(m_texts.failed(m_root, repair::escapedText(error.descriptionIn(m_texts.english))));
    }
    m_undo->setVisible(!m_newestRepair.isEmpty());
    m_empty->setVisible(quarantine);
    fitRows();
}

void InspectDialog::repair()
{
    MessageBoxService& messageBox = services().messageBox();
    try {
        RepairRoot root = openHeldRoot(m_root, m_volume);
        repair::DriveRepair repair(*root.volume);
        // A journal nobody can replay would hold up every repair: offer to set it aside, kept.
        if (const auto unfinished = repair::unfinishedRepair(*root.volume); unfinished && unfinished->damage) {
            if (messageBox.show(m_texts.setAsideQuestion(m_root, *unfinished->damage),
                                MessageBoxService::StyleYesNoInformation)
                != MessageBoxService::Yes)
                return;
            // The drive lock is held only while the journal is moved aside and is released at the
            // end of this block.
            const repair::DriveLock lock(*root.volume);
            repair::setJournalAside(*root.volume, unfinished->stamp);
        }
        // The drive is inspected again instead of reusing the shown table, so the plan reflects
        // what the drive holds now.
        const repair::InspectionReport report = repair::DriveInspector(*root.volume, &windowScanner()).inspect();
        repair::RepairJournal journal = repair.plan(report, false, QDateTime::currentDateTimeUtc());
        if (journal.steps.empty()) {
            // With nothing to do the table is just refreshed; the early return avoids a second
            // inspect at the end.
            inspect();
            return;
        }
        if (messageBox.show(m_texts.question(m_root, static_cast<int>(journal.steps.size())),
                            MessageBoxService::StyleYesNoInformation)
            != MessageBoxService::Yes)
            return;
        // The repair runs only after Yes, and the same journal then feeds the stamp and the
        // summary in the report.
        repair.run(journal);
        messageBox.show(m_texts.repaired(m_root, journal.stamp) + QStringLiteral("\r\n\r\n")
                            + m_texts.repairReport(repair::summarize(report, journal, false)),
                        MessageBoxService::StyleOk);
    } catch (const RuntimeError& error) {
        messageBox.show(m_texts.failed(m_root, error.descriptionIn(m_texts.english)), MessageBoxService::StyleCritical);
    }
    // This is reached after a completed repair or after an error, but not when a question was
    // answered No.
    inspect();
}

void InspectDialog::undo()
{
    // With no stamp from the last inspection there is nothing to undo.
    if (m_newestRepair.isEmpty())
        return;
    MessageBoxService& messageBox = services().messageBox();
    try {
        RepairRoot root = openHeldRoot(m_root, m_volume);
        repair::DriveUndo undo(*root.volume);
        // The preview gives the stamp and what the repair took, and the undo uses the same stamp.
        const repair::UndoPreview preview = undo.preview(m_newestRepair);
        if (messageBox.show(m_texts.undoQuestion(m_root, preview.stamp, preview.taken),
                            MessageBoxService::StyleYesNoInformation)
            != MessageBoxService::Yes)
            return;
        const repair::UndoOutcome outcome = undo.undo(preview.stamp);
        // A complete undo gets a plain message; otherwise a critical one gives the number of
        // problems.
        if (outcome.complete())
            messageBox.show(m_texts.undone(m_root), MessageBoxService::StyleOk);
        else
            messageBox.show(m_texts.undoIncomplete(m_root, static_cast<int>(outcome.problems.size())),
                            MessageBoxService::StyleCritical);
    } catch (const RuntimeError& error) {
        messageBox.show(m_texts.failed(m_root, repair::escapedText(error.descriptionIn(m_texts.english))),
                        MessageBoxService::StyleCritical);
    }
    inspect();
}

void InspectDialog::emptyQuarantine()
{
    MessageBoxService& messageBox = services().messageBox();
    try {
        RepairRoot root = openHeldRoot(m_root, m_volume);
        // Emptying cannot be undone: Enter answers No, the safe answer.
        if (messageBox.show(m_texts.emptyQuestion(m_root), MessageBoxService::StyleYesNoWarningDefaultNo)
            != MessageBoxService::Yes)
            return;
        // The message style shows whether any problems came back: Ok for none, Critical otherwise.
        const repair::EmptyOutcome outcome = repair::emptyQuarantine(*root.volume);
        messageBox.show(m_texts.emptied(m_root, static_cast<int>(outcome.problems.size())),
                        outcome.problems.isEmpty() ? MessageBoxService::StyleOk : MessageBoxService::StyleCritical);
    } catch (const RuntimeError& error) {
        messageBox.show(m_texts.failed(m_root, repair::escapedText(error.descriptionIn(m_texts.english))),
                        MessageBoxService::StyleCritical);
    }
    // Refreshing afterwards hides the Empty button once the quarantine folder is gone.
    inspect();
}

} // namespace vt
