/*
 * Checks that the main window and its unlock message box can be used through accessibility
 * interfaces and the keyboard alone. The fixture installs the accessible factory and maps drive E
 * to a temporary folder. It then builds, shows and activates frmindex, so focus and key events
 * reach its controls; service doubles record message boxes and launches instead of showing or
 * running them. Tests read roles, names and actions through test::accessibleOf and press controls
 * through the action interface or through synthesized keys. They then check captions, recorded
 * name-change events, Tab order, painted focus marks and the recorded launches and messages. The
 * message-box test queues its inspection on a zero-delay timer so it runs while the modal box is
 * open.
 */
#include "app/DriveListBox.h"
#include "app/UnlockMessages.h"
#include "app/WebAddresses.h"
#include "app/frmindex.h"
#include "button/ctlButton.h"
#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/controls/QtMessageBox.h"
#include "platform/controls/SystemColors.h"
#include "platform/gdi/Gdi.h"
#include "support/AccessibilityEvents.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include "ExpectedResultMessage.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vt {
namespace {

// Instruction text in each language; the list box and the info label both take it as their
// accessible name, so one constant checks both.
const QString kSpanishInfo = QStringLiteral("Seleccione la unidad que desea desbloquear");
const QString kEnglishInfo = QStringLiteral("Select the device to Unlock");

QString name(QWidget& control)
{
    return test::accessibleOf(control).text(QAccessible::Name);
}

void press(QWidget& control)
{
    // Presses through the accessibility action interface, as an assistive tool would, rather than
    // with a mouse event.
    test::accessibleOf(control).actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The main window as a screen reader finds it, with drive E pointing at a temporary folder and the
// message box and launcher replaced by doubles.
class MainWindowAccessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any interface is queried, so the window's controls are described by the
        // factory's interfaces.
        installAccessibleFactory();
        // ASSERT in SetUp stops the test before anything else runs if the temporary folder could
        // not be made.
        ASSERT_TRUE(m_drive.isValid());
        // Created before the window so the drive list already holds E when frmindex is built.
        m_drives = std::make_unique<test::ScopedDrives>(QStringLiteral("E=%1:2").arg(m_drive.path()));
        m_window = std::make_unique<frmindex>();
        m_window->show();
        // Making the window active lets QApplication::focusWidget report its focus; processEvents
        // lets the show and activation settle before any test runs.
        QApplication::setActiveWindow(m_window.get());
        QApplication::processEvents();
    }

    // Sends press and release straight to the current focus widget; an ASSERT failure here returns
    // only from this helper, not from the calling test.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
        QCoreApplication::sendEvent(focus, &release);
    }

    frmindex& window() { return *m_window; }

    // Members are destroyed in reverse order, so the window goes first, then the drive mapping and
    // the temporary folder, while the service doubles outlive them all.
    test::ScopedServices m_services;
    test::AccessibilityEvents m_events;
    QTemporaryDir m_drive;
    std::unique_ptr<test::ScopedDrives> m_drives;
    std::unique_ptr<frmindex> m_window;
};

TEST_F(MainWindowAccessibility, FlagsAreButtonsAndTheMakersAreaIsALink)
{
    const struct {
        QWidget* control;
        QAccessible::Role role;
        QString name;
    } cases[] = {
        {&window().es(), QAccessible::Button, QStringLiteral("Español")},
        {&window().en(), QAccessible::Button, QStringLiteral("English")},
        {&window().lbllink(), QAccessible::Link, QStringLiteral("Qorvi")},
        {&window().cmd_desbloquear(), QAccessible::Button, QStringLiteral("Desbloquear")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(test::accessibleOf(*c.control).role(), c.role);
        EXPECT_EQ(name(*c.control), c.name);
        // The first action each control offers must be press, which is what press() and screen
        // readers trigger.
        EXPECT_EQ(test::accessibleOf(*c.control).actionInterface()->actionNames().value(0),
                  QAccessibleActionInterface::pressAction());
    }
    // The accessible description carries the address, while the tooltip keeps its own mouse text.
    EXPECT_EQ(test::accessibleOf(window().lbllink()).text(QAccessible::Description), kMakerAddress);
    EXPECT_EQ(window().lbllink().toolTip(), QStringLiteral("Visitar Qorvi")); // the mouse's tip stays

    // English is pressed first and Spanish last, so the window ends in the language it started in.
    press(window().en());
    EXPECT_EQ(window().lbl_info().Caption(), kEnglishInfo);
    EXPECT_EQ(window().cmd_desbloquear().Caption(), QStringLiteral("Vantrel"));
    press(window().es());
    EXPECT_EQ(window().lbl_info().Caption(), kSpanishInfo);
    EXPECT_EQ(window().cmd_desbloquear().Caption(), QStringLiteral("Desbloquear"));
    // The launcher double records the command instead of running it, so exactly one entry proves a
    // single launch.
    press(window().lbllink());
    ASSERT_EQ(m_services.launcher.launched.size(), 1u);
    EXPECT_EQ(m_services.launcher.launched[0].commandLine, QStringLiteral("explorer.exe ") + kMakerAddress);
    EXPECT_EQ(m_services.launcher.launched[0].windowStyle, 3);
}

TEST_F(MainWindowAccessibility, NamesFollowTheLanguageAndEveryChangeIsAnnounced)
{
    DriveListBox& list = window().List1();
    ctlButton& button = window().cmd_desbloquear();
    Label& info = window().lbl_info();
    EXPECT_EQ(name(list), kSpanishInfo);
    EXPECT_EQ(name(info), kSpanishInfo);
    EXPECT_EQ(name(button), QStringLiteral("Desbloquear"));
    // Only drive E is mapped, so the list holds exactly one entry.
    ASSERT_EQ(test::accessibleOf(list).childCount(), 1);
    EXPECT_EQ(test::accessibleOf(list).child(0)->text(QAccessible::Name),
              QStringLiteral("E:\\")); // an entry is its root

    const struct {
        QWidget* flag;
        QString info;
        QString caption;
    } switches[] = {
        {&window().en(), kEnglishInfo, QStringLiteral("Vantrel")},
        {&window().es(), kSpanishInfo, QStringLiteral("Desbloquear")},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.caption.toStdString());
        // Cleared before each press so that exactly one NameChanged per control is expected; a
        // repeated announcement would fail the count.
        m_events.clear();
        press(*s.flag);
        EXPECT_EQ(name(list), s.info);
        EXPECT_EQ(name(info), s.info);
        EXPECT_EQ(name(button), s.caption);
        EXPECT_EQ(m_events.count(&list, QAccessible::NameChanged), 1);
        EXPECT_EQ(m_events.count(&info, QAccessible::NameChanged), 1);
        EXPECT_EQ(m_events.count(&button, QAccessible::NameChanged), 1);
    }
    // The flags name their own language, whichever language the window shows.
    EXPECT_EQ(name(window().es()), QStringLiteral("Español"));
    EXPECT_EQ(name(window().en()), QStringLiteral("English"));
}

TEST_F(MainWindowAccessibility, TheKeyboardAloneReachesAndUsesEveryControlInReadingOrder)
{
    QFile autorun(QDir(m_drive.path()).filePath(QStringLiteral("autorun.inf")));
    ASSERT_TRUE(autorun.open(QIODevice::WriteOnly));
    autorun.close();

    // The focus starts on the button; Tab goes on in reading order and comes round again.
    EXPECT_EQ(QApplication::focusWidget(), &window().cmd_desbloquear());
    // Nine stops from the button show the sequence wrapping round: after List1 the focus returns
    // to the button and starts again at the Spanish flag.
    const QWidget* const order[]
        = {&window().es(), &window().en(), &window().lbllink(), &window().List1(), &window().cmd_desbloquear(),
           &window().es(), &window().en(), &window().lbllink(), &window().List1()};
    for (const QWidget* expected : order) {
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }

    // The loop left the focus on List1.
    key(Qt::Key_Space); // pick the drive under the list's cursor
    EXPECT_EQ(window().List1().Text(), QStringLiteral("E:\\"));
    key(Qt::Key_Tab); // to the button, and press it
    key(Qt::Key_Return);
    // The empty autorun.inf made above must be gone after the unlock, which shows the button acted
    // on drive E.
    EXPECT_FALSE(autorun.exists());
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].text, test::kExpectedResultMessage);

    // Return leaves the focus on the button, so two Tabs reach the English flag.
    key(Qt::Key_Tab); // the Spanish flag, then the English one
    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    EXPECT_EQ(window().lbl_info().Caption(), kEnglishInfo);
    // Backtab returns to the Spanish flag, and Return presses it just as Space does.
    key(Qt::Key_Backtab);
    key(Qt::Key_Return);
    EXPECT_EQ(window().lbl_info().Caption(), kSpanishInfo);
    key(Qt::Key_Tab); // the maker's link
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &window().lbllink());
    // Keypad Enter must act like Return on the link.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(m_services.launcher.launched.size(), 1u);
    EXPECT_EQ(m_services.launcher.launched[0].commandLine, QStringLiteral("explorer.exe ") + kMakerAddress);
}

TEST_F(MainWindowAccessibility, TheFocusIsMarkedAndSpacePressesTheButton)
{
    QFile autorun(QDir(m_drive.path()).filePath(QStringLiteral("autorun.inf")));
    ASSERT_TRUE(autorun.open(QIODevice::WriteOnly));
    autorun.close();
    ctlButton& button = window().cmd_desbloquear();
    const gdi::COLORREF caption = resolveColour(button.demo_caption().ForeColor());

    // The button starts with the focus and shows it: a dot of the caption's colour at (3, 3).
    ASSERT_EQ(QApplication::focusWidget(), &button);
    // The focus dot is read from the button's own device context, not from a grab of the window.
    EXPECT_EQ(gdi::GetPixel(button.hDC(), 3, 3), caption);
    // Baseline image with the focus still on the button, used below to show which pixels the
    // flag's mark changes.
    const QImage before = window().grab().toImage();

    // The Spanish flag is 16 x 11 pixels at (440, 296); its mark is two pixels outside it, from
    // (438, 294) to (457, 308), black where x + y is even and white where it is odd.
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &window().es());
    // Lets the repaints caused by the focus move happen before the pixels are read.
    QApplication::processEvents();
    EXPECT_NE(gdi::GetPixel(button.hDC(), 3, 3), caption);
    const QImage marked = window().grab().toImage();
    const struct {
        int x, y;
        QRgb colour;
    } dots[] = {{438, 294, 0xFF000000}, {439, 294, 0xFFFFFFFF}, {457, 294, 0xFFFFFFFF}, {438, 295, 0xFFFFFFFF},
                {438, 308, 0xFF000000}, {457, 308, 0xFFFFFFFF}, {447, 308, 0xFFFFFFFF}};
    // Parity worked through: (438, 294) sums to 732, even, so black; (439, 294) sums to 733, odd,
    // so white; (438, 308) sums to 746, so black; (457, 308) sums to 765, so white.
    for (const auto& d : dots)
        EXPECT_EQ(marked.pixel(d.x, d.y), d.colour) << d.x << ", " << d.y;
    // The flag spans x 440 to 455 and y 296 to 306, and these pixels lie inside it; (437, 294)
    // lies one pixel left of the mark. None of them may change.
    for (const QPoint inside : {QPoint(440, 296), QPoint(448, 301), QPoint(455, 306), QPoint(437, 294)})
        EXPECT_EQ(marked.pixel(inside), before.pixel(inside)) << inside.x() << ", " << inside.y();

    // The link at the top shows its mark too, and the flag's goes with the focus.
    key(Qt::Key_Tab);
    // From the Spanish flag, two Tabs pass the English flag and reach the link.
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &window().lbllink());
    QApplication::processEvents();
    const QImage link = window().grab().toImage();
    // The flag's mark corner is back to its baseline colour once the focus has left it.
    EXPECT_EQ(link.pixel(438, 294), before.pixel(438, 294));
    // The link's mark also sits two pixels outside the control, and the parity of its corner's
    // coordinates chooses black or white.
    const QRect area = window().lbllink().geometry().adjusted(-2, -2, 2, 2);
    EXPECT_EQ(link.pixel(area.topLeft()), (area.x() + area.y()) % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF);

    // Space on the button unlocks the selected drive, as Enter does.
    key(Qt::Key_Tab);
    key(Qt::Key_Space); // pick the drive under the list's cursor
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &button);
    key(Qt::Key_Space);
    EXPECT_FALSE(autorun.exists());
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].text, test::kExpectedResultMessage);
}

// The unlock's question is Qt's own message box; a screen reader must get its five lines whole.
TEST(MessageBoxAccessibility, TheQuestionIsReadWithAllItsLines)
{
    installAccessibleFactory();
    test::AccessibilityEvents events;
    QStringList heard;
    // Queued before show so it runs inside the message box's modal loop, where the box is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Held in a std::function so the lambda can call itself on every child node.
        const std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
            // Name, description and value are all gathered, so the test passes whichever of them
            // carries the full text.
            for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
                heard << node->text(t);
            for (int i = 0; i < node->childCount(); ++i)
                collect(node->child(i));
        };
        collect(QAccessible::queryAccessibleInterface(box));
        // Clicking No closes the box so that show returns and the test goes on.
        box->button(QMessageBox::No)->click();
    });
    QtMessageBox().show(unlockResultMessage(), 68);

    QString whole = test::kExpectedResultMessage;
    // The heard text is compared with LF line breaks, so CRLF pairs in the expected message are
    // turned into LF first.
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ASSERT_EQ(whole.count(QLatin1Char('\n')), 4); // five lines, two of them empty
    // Some single node must carry the whole message; on failure every text heard is printed.
    EXPECT_TRUE(heard.contains(whole)) << heard.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace vt
