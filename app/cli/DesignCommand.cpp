// `vantrel design FORMFILE`: the design-time host on a form file.
#include "app/cli/CliCommand.h"
#include "designer/DesignerWindow.h"
#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/QtMessageBox.h"

#include <QApplication>
#include <QTextStream>

namespace vt::cli {

// Checks for exactly one argument, as the table's showsWindows does, and installs the widget and
// accessibility services before building the window. It returns 1 when the file cannot be opened
// and otherwise returns the Qt event loop's exit code; out is unused.
int runDesign(const QStringList& arguments, QTextStream& /*out*/, QTextStream& err)
{
    if (arguments.size() != 1) {
        err << "usage: vantrel design FORMFILE" << Qt::endl;
        return kExitUsage;
    }
    installWidgetServices();
    installAccessibleFactory();
    DesignerWindow window;
    if (!window.open(arguments.front()))
        return kExitFailure;
    window.show();
    return QApplication::exec();
}

} // namespace vt::cli
