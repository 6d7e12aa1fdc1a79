#include "app/InspectDialog.h"
#include "app/DriveInspectMenu.h"
#include "app/DriveListBox.h"
#include "app/RepairRoot.h"
#include "app/frmindex.h"
#include "platform/controls/ImageControl.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The main window with drive E on an infected folder whose attributes a double keeps.
class InspectDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setRepairAttributes(&m_attributes);
        test::infected::make(m_drive.path(), m_attributes);
        m_drives = std::make_unique<test::ScopedDrives>(QStringLiteral("E=%1:2").arg(m_drive.path()));
        m_window = std::make_unique<frmindex>();
        m_window->show();
        QApplication::processEvents();
        m_menu = m_window->findChild<DriveInspectMenu*>();
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        setRepairAttributes(nullptr);
    }
    QPoint firstDrive() const
    {
        DriveListBox& list = m_window->List1();
        return list.visualItemRect(list.item(0)).center();
    }
    InspectDialog& openReport()
    {
        const std::unique_ptr<QMenu> menu = m_menu->menuAt(firstDrive());
        EXPECT_NE(menu, nullptr);
        menu->actions().first()->trigger();
        QApplication::processEvents();
        EXPECT_NE(m_menu->dialog(), nullptr);
        return *m_menu->dialog();
    }
    QStringList rows(const InspectDialog& dialog) const
    {
        QStringList lines;
        for (int i = 0; i < dialog.findings().topLevelItemCount(); ++i)
            lines.append(dialog.findings().topLevelItem(i)->text(0) + QStringLiteral(" | ")
                         + dialog.findings().topLevelItem(i)->text(1));
        return lines;
    }
    bool onDrive(const QString& name) const { return QFileInfo::exists(QDir(m_drive.path()).filePath(name)); }

    test::ScopedServices m_services;
    test::FakeEntryAttributes m_attributes;
    QTemporaryDir m_drive;
    std::unique_ptr<test::ScopedDrives> m_drives;
    std::unique_ptr<frmindex> m_window;
    DriveInspectMenu* m_menu = nullptr;
};

TEST_F(InspectDialogTest, ARightClickOnADriveOffersItsInspectionInTheWindowsLanguage)
{
    std::unique_ptr<QMenu> menu = m_menu->menuAt(firstDrive());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Inspeccionar…"));
    EXPECT_EQ(m_menu->menuAt(QPoint(5, m_window->List1().viewport()->height() - 2)), nullptr); // below the last drive

    m_window->en().Click();
    EXPECT_EQ(m_menu->menuAt(firstDrive())->actions().first()->text(), QStringLiteral("Inspect…"));
    m_window->es().Click();
    EXPECT_EQ(m_menu->menuAt(firstDrive())->actions().first()->text(), QStringLiteral("Inspeccionar…"));
    // The right button selects nothing, and the unlock was not involved.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent press(type, QPointF(firstDrive()), m_window->List1().viewport()->mapToGlobal(QPointF(firstDrive())),
                          Qt::RightButton, type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->List1().viewport(), &press);
    }
    EXPECT_EQ(m_window->List1().ListIndex(), -1);
    EXPECT_TRUE(m_services.messageBox.shown.empty());
}

TEST_F(InspectDialogTest, TheReportListsTheFindingsAndRepairsOnlyAfterAskingFirst)
{
    InspectDialog& dialog = openReport();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inspección de la unidad E:\\"));
    EXPECT_EQ(dialog.repairButton().text(), QStringLiteral("Reparar"));
    EXPECT_EQ(dialog.closeButton().text(), QStringLiteral("Cerrar"));
    const QStringList found = rows(dialog);
    ASSERT_EQ(found.size(), 10);
    EXPECT_EQ(found[0], QStringLiteral("malicioso | autorun.inf"));
    EXPECT_TRUE(found.contains(QStringLiteral("inofensivo | System Volume Information")));
    EXPECT_TRUE(found.contains(QStringLiteral("sospechoso | Photos")));
    EXPECT_TRUE(dialog.repairButton().isEnabled());

    m_services.messageBox.answer = MessageBoxService::No;
    dialog.repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].style, 68);
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(QStringLiteral("¿Reparar la unidad E:\\ en 10 pasos?")));
    EXPECT_TRUE(onDrive("autorun.inf"));

    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 3u);
    EXPECT_EQ(m_services.messageBox.shown[2].style, 0);
    EXPECT_TRUE(m_services.messageBox.shown[2].text.startsWith(QStringLiteral("La unidad E:\\ fue reparada.")));
    EXPECT_FALSE(onDrive("autorun.inf"));
    EXPECT_EQ(m_attributes.get(QDir(m_drive.path()).filePath("Photos")), 16);
    // The report was read again: only Windows' own entries are left, and nothing to repair.
    EXPECT_EQ(rows(dialog), (QStringList {"inofensivo | RECYCLER", "inofensivo | System Volume Information"}));
    EXPECT_EQ(dialog.status().text(), QStringLiteral("No se encontró nada malicioso ni sospechoso."));
    EXPECT_FALSE(dialog.repairButton().isEnabled());

    dialog.closeButton().click();
    QApplication::processEvents();
    EXPECT_EQ(m_menu->dialog(), nullptr);
}

TEST_F(InspectDialogTest, FollowsTheEnglishFlagAndReportsAFailingDrive)
{
    m_window->en().Click();
    InspectDialog& dialog = openReport();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inspection of drive E:\\"));
    EXPECT_EQ(dialog.repairButton().text(), QStringLiteral("Repair"));
    EXPECT_EQ(dialog.closeButton().text(), QStringLiteral("Close"));
    EXPECT_EQ(rows(dialog).first(), QStringLiteral("malicious | autorun.inf"));

    // The drive goes away while the report is open: Repair says so and loses nothing.
    m_drives = std::make_unique<test::ScopedDrives>(QStringLiteral("E=%1/gone:2").arg(m_drive.path()));
    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].style, 16);
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(
        QStringLiteral("Drive E:\\ could not be inspected or repaired.\r\n\r\nDrive E:\\ no longer names the volume")));
    EXPECT_TRUE(onDrive("autorun.inf"));
    EXPECT_EQ(dialog.findings().topLevelItemCount(), 0);
}

TEST_F(InspectDialogTest, ADamagedJournalIsSetAsideOnlyWhenTheUserAgrees)
{
    test::infected::put(QDir(m_drive.path()).filePath("VANTREL.QUARANTINE/20250101-000000/journal.json"), "{ damaged");
    InspectDialog& dialog = openReport();
    m_services.messageBox.answer = MessageBoxService::No;
    dialog.repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].style, 68);
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(QStringLiteral(
        "La unidad E:\\ tiene un registro de reparación que no se puede leer:\r\n\r\nThe repair journal ")));
    EXPECT_TRUE(onDrive("VANTREL.QUARANTINE/20250101-000000/journal.json"));
    EXPECT_TRUE(onDrive("autorun.inf"));

    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repairButton().click();
    EXPECT_FALSE(onDrive("VANTREL.QUARANTINE/20250101-000000/journal.json"));
    EXPECT_TRUE(onDrive("VANTREL.QUARANTINE/20250101-000000/journal.json.set-aside"));
    EXPECT_FALSE(onDrive("autorun.inf"));
}

} // namespace
} // namespace vt
