#pragma once

#include "app/InspectTexts.h"
#include "platform/drives/DriveTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vt {

// The report of one drive: every finding with its verdict and reason, a Repair button that asks
// first and then repairs into the drive's quarantine, and a Close button. Opened from the drive
// list's context menu; the unlock button and its message are not involved.
class InspectDialog : public QDialog {
    Q_OBJECT
public:
    InspectDialog(const QString& root, InspectTexts texts, QWidget* parent = nullptr);

    // Reads the drive again and fills the report; a failure is shown in the report's place.
    void inspect();
    // Asks, then repairs and reads the drive again.
    void repair();

    QTreeWidget& findings() const { return *m_findings; }
    QLabel& status() const { return *m_status; }
    QPushButton& repairButton() const { return *m_repair; }
    QPushButton& closeButton() const { return *m_close; }

private:
    QString m_root;
    DriveEntry m_volume; // the volume the root named when the report was opened
    InspectTexts m_texts;
    QTreeWidget* m_findings;
    QLabel* m_status;
    QPushButton* m_repair;
    QPushButton* m_close;
};

} // namespace vt
