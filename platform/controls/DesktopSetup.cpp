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

namespace {

// Hands the two files to fontconfig; returns whether either was taken.
bool addTahomaFiles(const QString& folder)
{
    bool registered = false;
    for (const QString& name : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
            registered = true;
    }
    return registered;
}

} // namespace

bool DesktopSetup::registerTahoma(const QString& folder)
{
    return addTahomaFiles(folder) && QFontDatabase::families().contains(QStringLiteral("Tahoma"));
}

void DesktopSetup::registerFonts()
{
    // Listing the families to confirm would make Qt read every font of the machine before the
    // first window is drawn; a caption asks for Tahoma by name and finds it or its substitute.
    // Windows has Tahoma of its own.
#if !defined(_WIN32)
    addTahomaFiles(kWineFonts);
#endif
}

bool DesktopSetup::installQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslationsFolder()))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(app); // the application keeps it for its whole life
    return true;
}

QString DesktopSetup::qtTranslationsFolder()
{
    const QString system = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QDir(system).entryList({QStringLiteral("qtbase_*.qm")}, QDir::Files).isEmpty())
        return system;
    return QStringLiteral(":/vantrel/qt-translations");
}

void DesktopSetup::apply()
{
    registerFonts();
    installQtTranslations();
}

} // namespace vt
