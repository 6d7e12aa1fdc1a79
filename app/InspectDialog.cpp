#include "app/InspectDialog.h"

#include "app/RepairRoot.h"
#include "platform/RuntimeError.h"
#include "platform/services/Services.h"
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/ShownText.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vt {

namespace {
} // namespace

InspectDialog::InspectDialog(const QString& root, InspectTexts texts, QWidget* parent)
    : QDialog(parent)
    , m_root(root)
    , m_volume(volumeOfRoot(root))
    , m_texts(texts)
{
    setObjectName(QStringLiteral("InspectDialog"));
    setWindowTitle(m_texts.title(root));
    m_findings = new QTreeWidget(this);
    m_findings->setObjectName(QStringLiteral("findings"));
    m_findings->setColumnCount(3);
    m_findings->setHeaderHidden(true);
    m_findings->setRootIsDecorated(false);
    m_findings->setWordWrap(true);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_repair = new QPushButton(m_texts.repair(), this);
    m_close = new QPushButton(m_texts.close(), this);
    m_close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_repair);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_findings);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(720, 360);

    connect(m_repair, &QPushButton::clicked, this, &InspectDialog::repair);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    inspect();
}

void InspectDialog::inspect()
{
    m_findings->clear();
    m_repair->setEnabled(false);
    try {
        RepairRoot root = openHeldRoot(m_root, m_volume, repairAttributes());
        const repair::InspectionReport report = repair::DriveInspector(*root.volume).inspect();
        for (const repair::Finding& finding : report.findings) {
            // Names from the stick are shown escaped, so that a newline cannot make a second line.
            const QString shown = repair::escapedText(finding.shown);
            const QString reason = repair::escapedText(finding.reason);
            auto* item = new QTreeWidgetItem(m_findings, {m_texts.verdict(finding.verdict), shown, reason});
            for (int column = 0; column < 3; ++column)
                item->setToolTip(column, shown + QStringLiteral(": ") + reason);
        }
        const repair::RepairJournal plan
            = repair::DriveRepair(*root.volume).plan(report, false, QDateTime::currentDateTimeUtc());
        m_repair->setEnabled(!plan.steps.empty());
        m_status->setText(report.hasProblems() ? QString() : m_texts.nothingFound());
    } catch (const RuntimeError& error) {
        m_status->setText(m_texts.failed(m_root, repair::escapedText(error.descriptionIn(m_texts.english))));
    }
    m_findings->header()->resizeSections(QHeaderView::ResizeToContents);
}

void InspectDialog::repair()
{
    MessageBoxService& messageBox = services().messageBox();
    try {
        RepairRoot root = openHeldRoot(m_root, m_volume, repairAttributes());
        repair::DriveRepair repair(*root.volume);
        // A journal nobody can replay would hold up every repair: offer to set it aside, kept.
        if (const auto unfinished = repair::unfinishedRepair(*root.volume); unfinished && unfinished->damage) {
            if (messageBox.show(m_texts.setAsideQuestion(m_root, *unfinished->damage),
                                MessageBoxService::StyleYesNoInformation)
                != MessageBoxService::Yes)
                return;
            const repair::DriveLock lock(*root.volume);
            repair::setJournalAside(*root.volume, unfinished->stamp);
        }
        const repair::InspectionReport report = repair::DriveInspector(*root.volume).inspect();
        repair::RepairJournal journal = repair.plan(report, false, QDateTime::currentDateTimeUtc());
        if (journal.steps.empty()) {
            inspect();
            return;
        }
        if (messageBox.show(m_texts.question(m_root, static_cast<int>(journal.steps.size())),
                            MessageBoxService::StyleYesNoInformation)
            != MessageBoxService::Yes)
            return;
        repair.run(journal);
        messageBox.show(m_texts.repaired(m_root, journal.stamp), MessageBoxService::StyleOk);
    } catch (const RuntimeError& error) {
        messageBox.show(m_texts.failed(m_root, error.descriptionIn(m_texts.english)), MessageBoxService::StyleCritical);
    }
    inspect();
}

} // namespace vt
