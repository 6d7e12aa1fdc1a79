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
    const int icon = style & 0xF0;
    box.setIcon(icon == 16 ? QMessageBox::Critical
                : icon == 32 ? QMessageBox::Question
                : icon == 48 ? QMessageBox::Warning
                : icon == 64 ? QMessageBox::Information
                             : QMessageBox::NoIcon);
    if ((style & 0xF) == 3) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Yes  ? MessageBoxService::Yes
               : answer == QMessageBox::No ? MessageBoxService::No
                                           : MessageBoxService::Cancel;
    }
    if ((style & 0xF) == 4) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? MessageBoxService::Yes : MessageBoxService::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageBoxService::Ok;
}

void installWidgetServices()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        services().setMessageBox(std::make_unique<QtMessageBox>());
}

} // namespace vt
