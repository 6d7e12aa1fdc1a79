// A stand-in for udisks2 on a private system bus, for bench/watch.sh: it owns the udisks2 name on
// the bus whose address it is given and reads lines from standard input: "plug FOLDER" makes a USB
// stick appear mounted at FOLDER, "unplug" takes it away. `fake_udisks --make-stick FOLDER` fills
// FOLDER with the shortcut-worm stick the tests use instead.
#include "FakeUDisks.h"
#include "app/watch/UDisksVolumes.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--make-stick") {
        vt::test::FakeEntryAttributes attributes;
        vt::test::infected::make(QString::fromLocal8Bit(argv[2]), attributes);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_udisks BUS_ADDRESS | fake_udisks --make-stick FOLDER\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("system"));
    vt::test::FakeUDisks udisks(bus);
    // Calls are answered on a thread of their own, as another program would answer them.
    QThread thread;
    udisks.moveToThread(&thread);
    thread.start();
    if (!bus.registerVirtualObject(vt::UDisksVolumes::kManagerPath, &udisks)
        || !bus.registerService(vt::UDisksVolumes::kService)) {
        std::fprintf(stderr, "fake_udisks: cannot take the udisks2 name on %s\n", argv[1]);
        thread.quit();
        thread.wait();
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[4096];
        const ssize_t size = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (size <= 0) {
            QCoreApplication::quit();
            return;
        }
        const QString text = QString::fromLocal8Bit(line, size).trimmed();
        if (text.startsWith(QLatin1String("plug "))) {
            udisks.addDrive(vt::test::kStickDrive, true, false);
            udisks.addBlock(vt::test::kStickBlock, vt::test::kStickDrive, false);
            udisks.mount(vt::test::kStickBlock, text.mid(5));
        } else if (text == QLatin1String("unplug")) {
            udisks.remove(vt::test::kStickBlock);
        }
    });
    const int status = QCoreApplication::exec();
    thread.quit();
    thread.wait();
    return status;
}
