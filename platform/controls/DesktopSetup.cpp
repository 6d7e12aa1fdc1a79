#include "platform/controls/DesktopSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace vt {

bool DesktopSetup::registerTahoma(const QString& folder)
{
    bool registered = false;
    for (const QString& name : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
            registered = true;
    }
    return registered && QFontDatabase::families().contains(QStringLiteral("Tahoma"));
}

bool DesktopSetup::installQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(app); // the application keeps it for its whole life
    return true;
}

void DesktopSetup::apply()
{
    registerTahoma();
    installQtTranslations();
}

} // namespace vt
