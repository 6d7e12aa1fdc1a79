/*
 * Tests the main window's right-click inspection of a drive with GoogleTest cases run against an
 * infected temporary folder mapped as drive E. Test doubles supply the message boxes and the file
 * attributes. SetUp builds that folder, maps it, shows frmindex and finds its DriveInspectMenu.
 * openReport then triggers the menu's first action to get the InspectDialog it holds. Each test
 * sets the message-box double's answer before a click, then checks the dialog's findings table,
 * its buttons, the texts the double recorded and the real folder's contents. The first texts are
 * Spanish, and clicking en() switches later menus and reports to English.
 */
#include "app/InspectDialog.h"
#include "app/DriveInspectMenu.h"
#include "app/DriveListBox.h"
#include "app/frmindex.h"
#include "platform/controls/ImageControl.h"
#include "repair/ShortcutWriter.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextLayout>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Why signature scanning is off in the test programs: they name a database folder that does not
// exist, and the Windows build has no engine at all.
#ifdef _WIN32
const QString kOffInEnglish = QStringLiteral("this build of Vantrel has no ClamAV engine");
// Expected tail of the status line after the Spanish lead-in; the dialog's text must match it
// character for character.
const QString kOffInSpanish = QStringLiteral("esta versión de Vantrel no trae el motor de ClamAV");
#else
// On other builds the reason names the missing database folder, and the status line after
// "Signature scanning is off: " must end with exactly this.
const QString kOffInEnglish = QStringLiteral("no database at /nonexistent/vantrel-test-signatures");
const QString kOffInSpanish = QStringLiteral("no hay base de datos en /nonexistent/vantrel-test-signatures");
#endif

// The size of a text laid out as a view lays out a cell's text: wrapped at word boundaries where it
// can be, anywhere in a word too long for the width.
QSizeF wrapped(const QFont& font, int width, const QString& text)
{
    // Laid out in the table's own font, so line heights are the ones the view uses.
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks at spaces, but splits a word longer than the width mid-word instead of letting it run
    // past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QSizeF size;
    layout.beginLayout();
    // createLine returns an invalid line once all the text is placed, which ends the loop; every
    // line gets the same width.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The width kept is the widest line's natural width, not the set width, so a caller can
        // check that every line fits; the height is the sum, e.g. three lines of 15 px give 45.
        size.setWidth(std::max(size.width(), line.naturalTextWidth()));
        size.setHeight(size.height() + line.height());
    }
    layout.endLayout();
    return size;
}

// The main window with drive E on an infected folder whose attributes a double keeps.
class InspectDialogTest : public ::testing::Test {
protected:
    // Order matters: the infected content, with its attributes recorded in the double, is made
    // first, then E is mapped to that folder, then the window is created and shown.
    void SetUp() override
    {
        test::infected::make(m_drive.path(), m_attributes);
        // %1 becomes the temporary folder's path, so drive E names that folder for every test.
        m_drives = std::make_unique<test::ScopedDrives>(QStringLiteral("E=%1:2").arg(m_drive.path()));
        m_window = std::make_unique<frmindex>();
        m_window->show();
        // Runs the events queued by show so later geometry queries, like the first drive's
        // rectangle, see a laid-out list.
        QApplication::processEvents();
        m_menu = m_window->findChild<DriveInspectMenu*>();
        // ASSERT stops SetUp here, so no test runs with a null menu.
        ASSERT_NE(m_menu, nullptr);
    }
    // The window goes first, while the drive map, the temporary folder and the service doubles it
    // may still use are alive.
    void TearDown() override { m_window.reset(); }
    QPoint firstDrive() const
    {
        DriveListBox& list = m_window->List1();
        // The centre of the first row in viewport coordinates, the point a right-click on drive E
        // would hit.
        return list.visualItemRect(list.item(0)).center();
    }
    InspectDialog& openReport()
    {
        // The menu is built fresh for that point and destroyed when this function returns, after
        // its action has run.
        const std::unique_ptr<QMenu> menu = m_menu->menuAt(firstDrive());
        EXPECT_NE(menu, nullptr);
        // The first action is Inspect…, as the menu test checks; triggering it opens the report,
        // and processEvents lets that finish.
        menu->actions().first()->trigger();
        QApplication::processEvents();
        EXPECT_NE(m_menu->dialog(), nullptr);
        // The reference is good only while the menu holds the dialog; once Close is clicked,
        // dialog() returns null.
        return *m_menu->dialog();
    }
    // One line per row in table order, verdict and item joined by " | ", e.g. "malicioso |
    // autorun.inf".
    QStringList rows(const InspectDialog& dialog) const
    {
        QStringList lines;
        for (int i = 0; i < dialog.findings().rowCount(); ++i)
            lines.append(cell(dialog, i, InspectDialog::VerdictColumn) + QStringLiteral(" | ")
                         + cell(dialog, i, InspectDialog::ItemColumn));
        return lines;
    }
    // A cell's text as read; the table may allow line breaks in it with zero width spaces.
    static QString cell(const InspectDialog& dialog, int row, int column)
    {
        // Removing every U+200B lets the expected strings in the tests be written plainly.
        return dialog.findings().item(row, column)->text().remove(QChar(0x200B));
    }
    // The row of an item, -1 when the report does not list it.
    static int rowOf(const InspectDialog& dialog, const QString& item)
    {
        // Linear scan of the item column; the first match wins.
        for (int i = 0; i < dialog.findings().rowCount(); ++i)
            if (cell(dialog, i, InspectDialog::ItemColumn) == item)
                return i;
        return -1;
    }
    // Looks in the real temporary folder, not through the drive map, so it still answers after a
    // test points E elsewhere.
    bool onDrive(const QString& name) const { return QFileInfo::exists(QDir(m_drive.path()).filePath(name)); }

    test::ScopedServices m_services;
    // Declared after m_services and before m_attributes: members are built in this order, and
    // m_attributes binds to the double this one installs.
    ScopedService<test::FakeEntryAttributes> m_installedAttributes;
    test::FakeEntryAttributes& m_attributes = m_installedAttributes.get();
    // The folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir m_drive;
    // Held by pointer so a test can replace the map while a report is open.
    std::unique_ptr<test::ScopedDrives> m_drives;
    std::unique_ptr<frmindex> m_window;
    // Not owned; found among the window's children in SetUp.
    DriveInspectMenu* m_menu = nullptr;
};

TEST_F(InspectDialogTest, ARightClickOnADriveOffersItsInspectionInTheWindowsLanguage)
{
    // No language has been chosen yet, so this menu is the Spanish one.
    std::unique_ptr<QMenu> menu = m_menu->menuAt(firstDrive());
    ASSERT_NE(menu, nullptr);
#if VANTREL_WATCH
    ASSERT_EQ(menu->actions().size(), 3); // Inspect…, a separator and the watch's check box
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ(menu->actions()[2]->objectName(), QStringLiteral("watch"));
#else
    ASSERT_EQ(menu->actions().size(), 1); // Inspect… alone: this build has no watch
#endif
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Inspeccionar…"));
    // Only drive E is mapped, so a point two pixels above the viewport's bottom hits no row and no
    // menu is offered.
    EXPECT_EQ(m_menu->menuAt(QPoint(5, m_window->List1().viewport()->height() - 2)), nullptr); // below the last drive

    // Each menuAt call builds a new menu, so the language switch shows in the very next one.
    m_window->en().Click();
    EXPECT_EQ(m_menu->menuAt(firstDrive())->actions().first()->text(), QStringLiteral("Inspect…"));
    m_window->es().Click();
    EXPECT_EQ(m_menu->menuAt(firstDrive())->actions().first()->text(), QStringLiteral("Inspeccionar…"));
    // The right button selects nothing, and the unlock was not involved.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Press then release: the right button is held during the press and no button is held at
        // the release.
        QMouseEvent press(type, QPointF(firstDrive()), m_window->List1().viewport()->mapToGlobal(QPointF(firstDrive())),
                          Qt::RightButton, type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->List1().viewport(), &press);
    }
    // -1 means no row is selected.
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
    // autorun.inf comes first; the other rows are only checked for presence, not position.
    ASSERT_EQ(found.size(), 10);
    EXPECT_EQ(found[0], QStringLiteral("malicioso | autorun.inf"));
    EXPECT_TRUE(found.contains(QStringLiteral("inofensivo | System Volume Information")));
    EXPECT_TRUE(found.contains(QStringLiteral("sospechoso | Photos")));
    EXPECT_TRUE(dialog.repairButton().isEnabled());

    // Answering No must leave the drive as it was.
    m_services.messageBox.answer = MessageBoxService::No;
    dialog.repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    // The same style, 68, marks the repair and undo questions in these tests.
    EXPECT_EQ(m_services.messageBox.shown[0].style, 68);
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(QStringLiteral("¿Reparar la unidad E:\\ en 10 pasos?")));
    EXPECT_FALSE(dialog.undoButton().isVisible()); // nothing repaired yet
    EXPECT_TRUE(onDrive("autorun.inf"));

    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repairButton().click();
    // Two more boxes after the first: the question at index 1 and the result at index 2.
    ASSERT_EQ(m_services.messageBox.shown.size(), 3u);
    EXPECT_EQ(m_services.messageBox.shown[2].style, 0);
    EXPECT_TRUE(m_services.messageBox.shown[2].text.startsWith(QStringLiteral("La unidad E:\\ fue reparada.")));
    // It goes on to say, in the window's language, what was done and what to do next.
    const QString& report = m_services.messageBox.shown[2].text;
    // Each part is matched with contains, CR LF separators included, so the text between parts can
    // vary.
    for (const QString& part :
         {QStringLiteral("\r\n\r\nPuesto en cuarentena (en VANTREL.QUARANTINE\\"),
          QStringLiteral("\r\n- autorun.inf\r\n"), QStringLiteral("\r\n\r\nVuelve a verse:\r\n"),
          QStringLiteral("\r\n- Photos\r\n"),
          QStringLiteral("\r\n\r\nQué hacer ahora:\r\n- No abra accesos directos en memorias USB"),
          QStringLiteral("probablemente está infectado. Analícelo con un antivirus actualizado; desactivar la "
                         "reproducción automática (AutoRun) no elimina el virus."),
          QStringLiteral("el botón Deshacer, o vantrel undo E:\\ 2")})
        EXPECT_TRUE(report.contains(part)) << part.toStdString() << "\n" << report.toStdString();
    // autorun.inf has moved into the quarantine folder.
    EXPECT_FALSE(onDrive("autorun.inf"));
    // 16 is the folder bit alone (see the undo test), so Photos is no longer hidden or system.
    EXPECT_EQ(m_attributes.get(QDir(m_drive.path()).filePath("Photos")), 16);
    // The report was read again: only Windows' own entries are left, and nothing to repair.
    EXPECT_EQ(rows(dialog), (QStringList {"inofensivo | RECYCLER", "inofensivo | System Volume Information"}));
    // Said once, under the findings: the test programs name a database folder that does not exist.
    EXPECT_EQ(dialog.status().text(),
              QStringLiteral("No se encontró nada malicioso ni sospechoso.\nEl análisis con firmas está desactivado: ")
                  + kOffInSpanish);
    // With only harmless rows left there is nothing to repair.
    EXPECT_FALSE(dialog.repairButton().isEnabled());

    dialog.closeButton().click();
    QApplication::processEvents();
    // Closing releases the dialog, so the menu no longer holds one.
    EXPECT_EQ(m_menu->dialog(), nullptr);
}

TEST_F(InspectDialogTest, EmptiesTheQuarantineOnlyAfterAskingFirst)
{
    InspectDialog& dialog = openReport();
    // isVisibleTo is used because the dialog is never shown here; it tells whether the button
    // would show inside the dialog.
    EXPECT_FALSE(dialog.emptyButton().isVisibleTo(&dialog)); // no quarantine yet
    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repairButton().click();
    // The repair made the quarantine folder, so the button to empty it now appears.
    ASSERT_TRUE(onDrive("VANTREL.QUARANTINE"));
    EXPECT_TRUE(dialog.emptyButton().isVisibleTo(&dialog));
    EXPECT_EQ(dialog.emptyButton().text(), QStringLiteral("Vaciar cuarentena"));

    // Counted from here, since the repair already added boxes.
    const std::size_t before = m_services.messageBox.shown.size();
    m_services.messageBox.answer = MessageBoxService::No;
    dialog.emptyButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), before + 1);
    EXPECT_TRUE(m_services.messageBox.shown.back().text.startsWith(
        QStringLiteral("¿Borrar para siempre la cuarentena VANTREL.QUARANTINE de la unidad E:\\?")));
    // Emptying cannot be undone, so the question's default button is No and Enter keeps everything.
    EXPECT_EQ(m_services.messageBox.shown.back().style, MessageBoxService::StyleYesNoWarningDefaultNo);
    // After No, the quarantine is still on the drive.
    EXPECT_TRUE(onDrive("VANTREL.QUARANTINE"));

    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.emptyButton().click();
    // Three boxes since before: the question answered No, the question answered Yes and the
    // result.
    ASSERT_EQ(m_services.messageBox.shown.size(), before + 3);
    EXPECT_EQ(m_services.messageBox.shown.back().text, QStringLiteral("Se vació la cuarentena de la unidad E:\\."));
    EXPECT_FALSE(onDrive("VANTREL.QUARANTINE"));
    EXPECT_FALSE(dialog.emptyButton().isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.undoButton().isVisibleTo(&dialog)); // nothing left to undo
}

TEST_F(InspectDialogTest, ShowsVerdictAttributesItemWhyAndWhatRepairDoesInTheWindowsLanguage)
{
    // The program's name as the infected folder shows it, used in the expected reasons.
    const QString program = test::infected::kProgramShown;
    const struct {
        bool english;
        QStringList headers;
        QString item;
        QStringList row; // verdict, attributes, item, why, what repair does
    } cases[] = {
        {false,
         {"Veredicto", "Atributos", "Elemento", "Motivo", "Qué hace la reparación"},
         "autorun.inf",
         {"malicioso", "RHS-A", "autorun.inf",
          "inicia " + program + ", oculto en esta unidad; además está oculto y es de sistema",
          "pasa a la carpeta de cuarentena"}},
        {false,
         {},
         "Photos.lnk",
         {"malicioso", "-----", "Photos.lnk",
          "inicia C:\\Windows\\System32\\cmd.exe con " + program
              + " de esta unidad, en lugar del elemento oculto Photos",
          "pasa a la carpeta de cuarentena"}},
        {false,
         {},
         program,
         {"malicioso", "-HS-A", program,
          "iniciado por autorun.inf, Documents.lnk, notes.txt.lnk, Photos.lnk; programa de Windows oculto y de sistema "
          "de 43 bytes",
          "pasa a la carpeta de cuarentena"}},
        {false,
         {},
         "notes.txt",
         {"sospechoso", "-HS-A", "notes.txt",
          "oculto y de sistema, como el virus de los accesos directos oculta los elementos del usuario; un acceso "
          "directo plantado ocupa su lugar",
          "vuelve a verse"}},
        {false,
         {},
         "System Volume Information",
         {"inofensivo", "-HSD-", "System Volume Information", "entrada propia de Windows; conserva sus atributos",
          "se deja como está"}},
        {true,
         {"Verdict", "Attributes", "Item", "Why", "What repair does"},
         "autorun.inf",
         {"malicious", "RHS-A", "autorun.inf", "starts " + program + ", hidden on this drive; itself hidden and system",
          "moved into the quarantine folder"}},
        {true,
         {},
         "notes.txt",
         {"suspicious", "-HS-A", "notes.txt",
          "hidden and system, as the shortcut virus hides the user's items; a planted shortcut stands in for it",
          "made visible"}},
    };
    // Each case opens a new report; once the first English case clicks en(), the rest stay English
    // because Spanish is never chosen again.
    for (const auto& c : cases) {
        if (c.english)
            m_window->en().Click();
        InspectDialog& dialog = openReport();
        QTableWidget& table = dialog.findings();
        // Headers are checked only where a case lists them, once per language.
        if (!c.headers.isEmpty()) {
            ASSERT_EQ(table.columnCount(), c.headers.size());
            for (int column = 0; column < table.columnCount(); ++column)
                EXPECT_EQ(table.horizontalHeaderItem(column)->text(), c.headers[column]);
            EXPECT_FALSE(table.horizontalHeader()->isHidden());
        }
        // Found by name, since only autorun.inf's position in the table is fixed.
        const int row = rowOf(dialog, c.item);
        ASSERT_GE(row, 0) << c.item.toStdString();
        // All cells are read first, then compared as std::string so a failure prints readable
        // text.
        QStringList shown;
        for (int column = 0; column < table.columnCount(); ++column)
            shown.append(cell(dialog, row, column));
        // Loops over the table's columns, so each expected row needs one entry per column, five
        // here.
        for (int column = 0; column < table.columnCount(); ++column)
            EXPECT_EQ(shown[column].toStdString(), c.row[column].toStdString()) << c.item.toStdString();
    }
    // The attributes are named in words beside their letters.
    EXPECT_EQ(m_menu->dialog()->findings().item(0, InspectDialog::AttributesColumn)->toolTip(),
              QStringLiteral("read-only, hidden, system, archive"));
}

// A damaged shortcut is told in the window's language; the shortcut reader's English words for the
// fault stay in the English report only.
TEST_F(InspectDialogTest, SaysWhatIsWrongWithADamagedShortcutInTheWindowsLanguage)
{
    // A valid shortcut to build the damaged ones from.
    repair::ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    fields.arguments = QStringLiteral("/c start x.exe");
    const QByteArray whole = repair::writeShortcut(fields);
    // A copy, so whole stays intact for the cut cases.
    QByteArray lying = whole;
    lying[0x14] = char(0xFF); // every part present, the link information claiming far too much
    lying[0x15] = char(0xFF);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* spanish;
        const char* english;
    } cases[] = {
        {"cut.lnk", whole.left(40),
         "no se puede leer como acceso directo: se acaba dentro de la cabecera de un acceso directo",
         "cannot be read as a shortcut: it ends within a shortcut's header"},
        {"dressed.lnk", QByteArray("MZ\x90\0", 4) + QByteArray(200, '\0'),
         "no se puede leer como acceso directo: no empieza como empieza un acceso directo",
         "cannot be read as a shortcut: it does not begin as a shortcut does"},
        {"headless.lnk", whole.left(76), "no se puede leer como acceso directo: está dañado",
         "cannot be read as a shortcut: liblnk_location_information_read: unable to read location information size"},
    };
    // Written before any report is opened, so each report lists all three files.
    for (const auto& c : cases)
        test::infected::put(QDir(m_drive.path()).filePath(QString::fromUtf8(c.name)), c.bytes);
    // Spanish first, then English: the fault words must differ between the two reports.
    for (const bool english : {false, true}) {
        if (english)
            m_window->en().Click();
        InspectDialog& dialog = openReport();
        for (const auto& c : cases) {
            const int row = rowOf(dialog, QString::fromUtf8(c.name));
            ASSERT_GE(row, 0) << c.name;
            // In Spanish the last case only says the file is damaged; the reader's raw English
            // message appears only in the English report.
            EXPECT_EQ(cell(dialog, row, InspectDialog::ReasonColumn),
                      QString::fromUtf8(english ? c.english : c.spanish));
        }
        // Closed so the next openReport gets a fresh dialog in the new language.
        dialog.closeButton().click();
        QApplication::processEvents();
    }
}

TEST_F(InspectDialogTest, LongTextWrapsWholeInsteadOfBeingCut)
{
    InspectDialog& dialog = openReport();
    // A fixed size makes the column widths, and so the wrapping, repeatable.
    dialog.resize(640, 480);
    dialog.show();
    QApplication::processEvents();
    QTableWidget& table = dialog.findings();
    // No elision: text is never cut short with an ellipsis.
    EXPECT_EQ(table.textElideMode(), Qt::ElideNone);
    // With Tab navigation off, Tab moves focus out of the table instead of from cell to cell.
    EXPECT_FALSE(table.tabKeyNavigation()); // Tab leaves the table for the buttons
    EXPECT_TRUE(table.wordWrap());
    // Each row is as tall as its longest text wrapped at the width the style leaves a cell's text
    // (the column's, without the margins the style draws around it).
    const auto textWidth = [&table](int column, const QString& text) {
        // Mirrors the style's own text rectangle for a cell so the margins are subtracted exactly
        // as when painting.
        QStyleOptionViewItem item;
        item.initFrom(&table);
        // A very tall rectangle, so only the width limits the text.
        item.rect = QRect(0, 0, table.columnWidth(column), 100000);
        item.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
        item.text = text;
        item.font = table.font();
        return table.style()->subElementRect(QStyle::SE_ItemViewItemText, &item, &table).width();
    };
    const QFontMetrics metrics(table.font());
    // One line's height in the table's font, used to count lines.
    const int line = metrics.height();
    const int autorun = rowOf(dialog, QStringLiteral("autorun.inf"));
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column) {
            const QString text = table.item(row, column)->text();
            const int width = textWidth(column, text);
            const QSizeF needed = wrapped(table.font(), width, text);
            // Every line fits its column: a long path breaks at its backslashes and hyphens.
            EXPECT_LE(needed.width(), width) << row << ", " << column;
            // The row is at least as tall as the wrapped text needs.
            EXPECT_GE(table.rowHeight(row), needed.height()) << row << ", " << column;
        }
    // The autorun.inf's reason, about 130 characters, takes more than two lines at this width...
    EXPECT_GT(table.rowHeight(autorun), 2 * line);
    // ...and one line fewer or more as the window is widened.
    const int narrow = table.rowHeight(autorun);
    // Wider columns give the reason fewer lines, so the row becomes shorter.
    dialog.resize(1400, 480);
    QApplication::processEvents();
    EXPECT_LT(table.rowHeight(autorun), narrow);
}

TEST_F(InspectDialogTest, CountsStepsInTheSingularAndPluralOfBothLanguages)
{
    const struct {
        bool english;
        int steps;
        const char* start;
    } cases[] = {
        {false, 1, "¿Reparar la unidad E:\\ en 1 paso?"},    {false, 2, "¿Reparar la unidad E:\\ en 2 pasos?"},
        {false, 21, "¿Reparar la unidad E:\\ en 21 pasos?"}, {true, 1, "Repair drive E:\\ in 1 step?"},
        {true, 2, "Repair drive E:\\ in 2 steps?"},
    };
    // InspectTexts is built from the language flag alone, so the question text is checked without
    // a dialog.
    for (const auto& c : cases)
        EXPECT_TRUE(
            InspectTexts {c.english}.question(QStringLiteral("E:\\"), c.steps).startsWith(QString::fromUtf8(c.start)))
            << c.steps;

    // A drive that needs one step: a user's folder hidden and system, the rest already repaired.
    m_services.messageBox.answer = MessageBoxService::Yes;
    // Answering Yes repairs everything found in this first report.
    openReport().repairButton().click();
    // 6 is hidden and system, the bits the later undo test writes as 2 | 4, which hides Photos
    // again.
    m_attributes.set(QDir(m_drive.path()).filePath("Photos"), 6);
    // Cleared so the next question is at index 0.
    m_services.messageBox.shown.clear();
    m_services.messageBox.answer = MessageBoxService::No;
    // A new report reads the drive again and finds only Photos to repair.
    openReport().repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(QStringLiteral("¿Reparar la unidad E:\\ en 1 paso?")));
}

TEST_F(InspectDialogTest, UndoAppearsBesideRepairOnceRepairedAndAsksFirst)
{
    InspectDialog& dialog = openReport();
    // Shown, so the layout places the buttons and their geometry can be compared.
    dialog.show();
    QApplication::processEvents();
    // isHidden checks that the button was hidden itself, whether or not the dialog is visible.
    EXPECT_TRUE(dialog.undoButton().isHidden());
    EXPECT_EQ(dialog.undoButton().text(), QStringLiteral("Deshacer"));

    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repairButton().click();
    ASSERT_FALSE(dialog.undoButton().isHidden());
    EXPECT_TRUE(dialog.undoButton().isEnabled());
    // Beside Repair, before Close.
    EXPECT_EQ(dialog.undoButton().geometry().top(), dialog.repairButton().geometry().top());
    EXPECT_GT(dialog.undoButton().geometry().left(), dialog.repairButton().geometry().right());
    EXPECT_LT(dialog.undoButton().geometry().right(), dialog.closeButton().geometry().left());

    // No: nothing changes.
    m_services.messageBox.shown.clear();
    // Answering No must leave the drive as it is.
    m_services.messageBox.answer = MessageBoxService::No;
    dialog.undoButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].style, 68);
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(QStringLiteral("¿Deshacer la reparación ")));
    EXPECT_TRUE(m_services.messageBox.shown[0].text.contains(QStringLiteral(" de la unidad E:\\?")));
    // The journal is read from the drive, so the question names what undo will do, in Spanish.
    const QString& question = m_services.messageBox.shown[0].text;
    // The steps listed in the question come from what the repair recorded.
    for (const QString& step :
         {QStringLiteral("\r\n\r\nSe hará lo siguiente:\r\n- devolver los atributos de Photos a -HSD-"),
          QStringLiteral("\r\n- devolver VANTREL.QUARANTINE\\"),
          QStringLiteral("\\Photos.lnk.quarantined a Photos.lnk")})
        EXPECT_TRUE(question.contains(step)) << question.toStdString();
    // The repair is still in place after No.
    EXPECT_FALSE(onDrive("autorun.inf"));

    // Yes: the drive is as it was, and there is nothing left to undo.
    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.undoButton().click();
    // Three boxes since clearing: the question answered No, the question answered Yes and the
    // result.
    ASSERT_EQ(m_services.messageBox.shown.size(), 3u);
    EXPECT_EQ(m_services.messageBox.shown[2].style, 0);
    EXPECT_EQ(m_services.messageBox.shown[2].text, QStringLiteral("La unidad E:\\ está como antes de la reparación."));
    EXPECT_TRUE(onDrive("autorun.inf"));
    // Undo removes the quarantine folder as well.
    EXPECT_FALSE(onDrive("VANTREL.QUARANTINE"));
    EXPECT_EQ(m_attributes.get(QDir(m_drive.path()).filePath("Photos")), 2 | 4 | 16); // hidden, system, folder
    // The report is read again and shows the ten original findings.
    EXPECT_EQ(rows(dialog).size(), 10);
    EXPECT_TRUE(dialog.undoButton().isHidden());
    // With the drive infected again, Repair is offered again.
    EXPECT_TRUE(dialog.repairButton().isEnabled());
}

TEST_F(InspectDialogTest, FollowsTheEnglishFlagAndReportsAFailingDrive)
{
    // English is chosen before the report opens, so every text in it is English.
    m_window->en().Click();
    InspectDialog& dialog = openReport();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inspection of drive E:\\"));
    EXPECT_EQ(dialog.repairButton().text(), QStringLiteral("Repair"));
    EXPECT_EQ(dialog.closeButton().text(), QStringLiteral("Close"));
    EXPECT_EQ(rows(dialog).first(), QStringLiteral("malicious | autorun.inf"));
    // The verdict cell's tooltip gives the basis for the verdict.
    EXPECT_EQ(dialog.findings().item(0, 0)->toolTip(), QStringLiteral("Judged by the launch chain"));
    // Findings exist, so the status line carries only the signature note.
    EXPECT_EQ(dialog.status().text(), QStringLiteral("Signature scanning is off: ") + kOffInEnglish);

    // The drive goes away while the report is open: Repair says so and loses nothing.
    m_drives = std::make_unique<test::ScopedDrives>(QStringLiteral("E=%1/gone:2").arg(m_drive.path()));
    // The drive map now points E at a gone subfolder that does not exist; Yes is set, yet only the
    // error box appears.
    m_services.messageBox.answer = MessageBoxService::Yes;
    dialog.repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    // Style 16 is the one used for this error, unlike the questions and the success report.
    EXPECT_EQ(m_services.messageBox.shown[0].style, 16);
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(
        QStringLiteral("Drive E:\\ could not be inspected or repaired.\r\n\r\nDrive E:\\ no longer names the volume")));
    // The real folder is untouched.
    EXPECT_TRUE(onDrive("autorun.inf"));
    // The table is emptied once the drive can no longer be read.
    EXPECT_EQ(dialog.findings().rowCount(), 0);
}

TEST_F(InspectDialogTest, ADamagedJournalIsSetAsideOnlyWhenTheUserAgrees)
{
    // A damaged repair record is placed inside the quarantine folder before the report opens.
    test::infected::put(QDir(m_drive.path()).filePath("VANTREL.QUARANTINE/20250101-000000/journal.json"), "{ damaged");
    InspectDialog& dialog = openReport();
    m_services.messageBox.answer = MessageBoxService::No;
    dialog.repairButton().click();
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    // The repair asks first about the damaged record, with the same question style as the repair
    // question.
    EXPECT_EQ(m_services.messageBox.shown[0].style, 68);
    // Spanish throughout: the reader's English reason stays out of the Spanish question.
    EXPECT_TRUE(m_services.messageBox.shown[0].text.startsWith(
        QStringLiteral("La unidad E:\\ tiene un registro de reparación dañado o que no es de esta versión")));
    // The word "journal" stays out of the Spanish question.
    EXPECT_FALSE(m_services.messageBox.shown[0].text.contains(QStringLiteral("journal")));
    EXPECT_TRUE(onDrive("VANTREL.QUARANTINE/20250101-000000/journal.json"));
    // Answering No sets nothing aside and repairs nothing.
    EXPECT_TRUE(onDrive("autorun.inf"));

    m_services.messageBox.answer = MessageBoxService::Yes;
    // Yes renames the record with a .set-aside suffix, and the repair then removes autorun.inf.
    dialog.repairButton().click();
    EXPECT_FALSE(onDrive("VANTREL.QUARANTINE/20250101-000000/journal.json"));
    EXPECT_TRUE(onDrive("VANTREL.QUARANTINE/20250101-000000/journal.json.set-aside"));
    EXPECT_FALSE(onDrive("autorun.inf"));
}

} // namespace
} // namespace vt
