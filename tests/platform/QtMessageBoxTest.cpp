#include "platform/controls/QtMessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace vt {
namespace {

// What the box showed while it was open, and the answer a key gave.
struct Seen {
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int answer = 0;
};

// Shows a box of `style`, notes its default button and icon once it is open, and answers it by
// pressing `key` on it, as a person at the keyboard would.
Seen showAndPress(int style, Qt::Key key)
{
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.icon = box->icon();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    seen.answer = QtMessageBox().show(QStringLiteral("?"), style);
    return seen;
}

TEST(QtMessageBoxDefaults, EnterPressesTheDefaultButtonWhichIsNoOnlyWhenTheStyleAsksForIt)
{
    const struct Case {
        int style;
        Qt::Key key;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
        int answer;
    } cases[] = {
        // The unlock's question: Yes is the default, as it always was.
        {68, Qt::Key_Return, QMessageBox::Yes, QMessageBox::Information, MessageBoxService::Yes},
        {68, Qt::Key_Escape, QMessageBox::Yes, QMessageBox::Information, MessageBoxService::No},
        // The designer's save question keeps Yes first too.
        {35, Qt::Key_Return, QMessageBox::Yes, QMessageBox::Question, MessageBoxService::Yes},
        {35, Qt::Key_Escape, QMessageBox::Yes, QMessageBox::Question, MessageBoxService::Cancel},
        // A question whose Yes cannot be taken back: Enter and Escape both answer No.
        {308, Qt::Key_Return, QMessageBox::No, QMessageBox::Warning, MessageBoxService::No},
        {308, Qt::Key_Escape, QMessageBox::No, QMessageBox::Warning, MessageBoxService::No},
        {4 | 256, Qt::Key_Enter, QMessageBox::No, QMessageBox::NoIcon, MessageBoxService::No},
        {3 | 32 | 256, Qt::Key_Return, QMessageBox::No, QMessageBox::Question, MessageBoxService::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const Seen seen = showAndPress(c.style, c.key);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.answer, c.answer);
    }
    static_assert(MessageBoxService::StyleYesNoWarningDefaultNo == 308);
    static_assert(MessageBoxService::asksYesNo(308) && MessageBoxService::defaultsToSecond(308));
    static_assert(!MessageBoxService::defaultsToSecond(68) && !MessageBoxService::defaultsToSecond(35));
}

} // namespace
} // namespace vt
