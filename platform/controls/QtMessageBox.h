#pragma once

#include "platform/services/Services.h"

namespace vt {

// The message box as a modal QMessageBox: style 0 OK, 16 critical icon with OK, 68 Yes/No with the
// information icon, 308 Yes/No with the warning icon and No as the default button; an empty title
// shows the application title.
class QtMessageBox final : public MessageBoxService {
public:
    int show(const QString& text, int style, const QString& title = {}) override;
};

// Installs the services that need widgets (call once a QApplication exists).
void installWidgetServices();

} // namespace vt
