#pragma once

#include <QString>

namespace vt {

// What the program's windows expect of the desktop, applied once the QApplication exists.
//
// The captions of the windows and the style page were laid out for Tahoma. Debian's fonts-wine
// ships a Tahoma with the same metrics in a folder fontconfig does not search; when it is there it
// is registered with the application, and without it the platform's substitute stays in use.
// Qt's own translations (Debian's qt6-translations-l10n) give message boxes their buttons in the
// system's language. The main window needs only the fonts for its first picture and installs the
// translations once it has been painted; the other windows take both at once.
class DesktopSetup {
public:
    static inline const QString kWineFonts = QStringLiteral("/usr/share/wine/fonts");

    // Registers tahoma.ttf and tahomabd.ttf of `folder` when present; returns whether Tahoma is
    // now available to the application.
    static bool registerTahoma(const QString& folder = kWineFonts);
    // Installs Qt's translations for the system's language, if there are any; returns whether
    // one was installed.
    static bool installQtTranslations();
    // Where Qt's translations are: Qt's own folder where it holds them (a system's Qt), else the
    // Spanish one the program carries inside (the static Qt of the Windows build has none beside it).
    static QString qtTranslationsFolder();
    // Registers the Tahoma of kWineFonts when present, without asking which families exist.
    static void registerFonts();
    // registerFonts() and installQtTranslations().
    static void apply();
};

} // namespace vt
