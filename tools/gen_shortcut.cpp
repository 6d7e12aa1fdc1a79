// Writes a Windows shortcut (.lnk) with our shell-link writer, for test drives made on real volumes:
//   gen_shortcut OUT.lnk --target PATH [--args TEXT] [--workdir PATH] [--icon TEXT] [--show N]
#include "repair/ShortcutWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program name is dropped, so arguments[0] is the output path.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    // The output path plus option pairs always gives an odd count; for example, "out.lnk --target
    // C:\x.exe" is three arguments.
    if (arguments.isEmpty() || arguments.size() % 2 != 1) {
        err << "usage: gen_shortcut OUT.lnk --target PATH [--args TEXT] [--workdir PATH] [--icon TEXT] [--show N]\n";
        return 2;
    }
    vt::repair::ShortcutFields fields;
    // Options are read in pairs from index 1, and a repeated option overwrites the earlier value.
    // --target is not required, so without it localPath keeps its default.
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& key = arguments[i];
        const QString& value = arguments[i + 1];
        // The --show value goes through toInt, so text that is not a number becomes 0.
        if (key == QLatin1String("--target"))
            fields.localPath = value;
        else if (key == QLatin1String("--args"))
            fields.arguments = value;
        else if (key == QLatin1String("--workdir"))
            fields.workingDirectory = value;
        else if (key == QLatin1String("--icon"))
            fields.iconLocation = value;
        else if (key == QLatin1String("--show"))
            fields.showCommand = value.toInt();
        else {
            err << "gen_shortcut: unknown option " << key << '\n';
            return 2;
        }
    }
    // The file is opened only after every option has parsed, so an unknown option leaves no file
    // behind.
    QFile file(arguments[0]);
    if (!file.open(QIODevice::WriteOnly) || file.write(vt::repair::writeShortcut(fields)) < 0) {
        err << "gen_shortcut: cannot write " << arguments[0] << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}
