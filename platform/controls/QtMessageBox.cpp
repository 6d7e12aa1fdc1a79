/*
 * Shows the runtime's message box as a modal QMessageBox and installs it as the MessageBoxService
 * once a widget application exists. show() reads the style through MessageBoxService's helpers to
 * pick the icon, the buttons and the default button. It then runs the box and maps Qt's answer
 * back to the service's constants.
 */
#include "platform/controls/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace vt {

int QtMessageBox::show(const QString& text, int style, const QString& title)
{
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? kApplicationTitle : title);
    // The runtime separates lines with CR LF; Qt wants LF alone.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int icon = MessageBoxService::iconOf(style);
    box.setIcon(icon == MessageBoxService::IconCritical          ? QMessageBox::Critical
                    : icon == MessageBoxService::IconQuestion    ? QMessageBox::Question
                    : icon == MessageBoxService::IconWarning     ? QMessageBox::Warning
                    : icon == MessageBoxService::IconInformation ? QMessageBox::Information
                                                                 : QMessageBox::NoIcon);
    const bool second = MessageBoxService::defaultsToSecond(style);
    // Yes/No/Cancel is tested first; Escape gives Cancel, and any answer other than Yes or No also
    // reads as Cancel.
    if (MessageBoxService::asksYesNoCancel(style)) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Yes ? MessageBoxService::Yes
            : answer == QMessageBox::No   ? MessageBoxService::No
                                          : MessageBoxService::Cancel;
    }
    if (MessageBoxService::asksYesNo(style)) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? MessageBoxService::Yes : MessageBoxService::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageBoxService::Ok;
}

void installWidgetServices()
{
    // Only a QApplication can show widgets, so under a bare QCoreApplication or QGuiApplication
    // nothing is installed.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        services().set<MessageBoxService>(std::make_unique<QtMessageBox>());
}

} // namespace vt
