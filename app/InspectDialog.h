#pragma once

#include "app/InspectTexts.h"
#include "platform/drives/DriveTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vt {

// The report of one drive: a table of every finding (verdict, attributes, item, why, what repair
// does) whose text wraps rather than being cut, a Repair button that asks first and then repairs
// into the drive's quarantine, an Undo button beside it once the drive holds a repair, which also
// asks first, an Empty quarantine button while the drive holds a quarantine, which asks too, and a
// Close button. Opened from the drive list's context menu; the unlock button and
// its message are not involved.
class InspectDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { VerdictColumn, AttributesColumn, ItemColumn, ReasonColumn, ActionColumn, ColumnCount };

    InspectDialog(const QString& root, InspectTexts texts, QWidget* parent = nullptr);

    // Reads the drive again and fills the report; a failure is shown in the report's place.
    void inspect();
    // Asks, then repairs and reads the drive again.
    void repair();
    // Asks, then takes the newest repair back and reads the drive again.
    void undo();
    // Asks, then deletes the drive's quarantine with its journals.
    void emptyQuarantine();

    QTableWidget& findings() const { return *m_findings; }
    QLabel& status() const { return *m_status; }
    QPushButton& repairButton() const { return *m_repair; }
    QPushButton& undoButton() const { return *m_undo; }
    QPushButton& emptyButton() const { return *m_empty; }
    QPushButton& closeButton() const { return *m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addFinding(const repair::Finding& finding);
    void fitRows();

    QString m_root;
    DriveEntry m_volume; // the volume the root named when the report was opened
    InspectTexts m_texts;
    QString m_newestRepair; // the stamp Undo takes back; empty when the drive holds none
    QTableWidget* m_findings;
    QLabel* m_status;
    QPushButton* m_repair;
    QPushButton* m_undo;
    QPushButton* m_empty;
    QPushButton* m_close;
};

} // namespace vt
