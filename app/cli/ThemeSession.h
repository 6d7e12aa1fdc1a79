#pragma once

#include "platform/services/ScopedService.h"
#include "skin/ThemeLoader.h"

#include <QTextStream>

namespace vt::cli {

// For the length of a theme verb, message boxes are printed to the verb's error stream (as
// "Vantrel: <text>") and counted, so the verb learns whether the loader reported an error.
class ThemeSession {
public:
    explicit ThemeSession(QTextStream& err);
    ~ThemeSession();
    ThemeSession(const ThemeSession&) = delete;
    ThemeSession& operator=(const ThemeSession&) = delete;

    // Loads a theme file with LoadThemeFile; false when the loader reported an error.
    bool load(const QString& path, basGeneral::PictureList& pictures);

private:
    class StreamMessageBox;
    ScopedService<StreamMessageBox, MessageBoxService> m_messages;
};

} // namespace vt::cli
