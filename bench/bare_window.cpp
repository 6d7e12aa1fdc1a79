// The partner of the start-up benchmark (bench/startup.sh): a bare Qt window that shows the main
// window's artwork and saves its picture, as `vantrel --screenshot FILE` does, and nothing more.
//
// It shows the same embedded files (background, button face, flags, program icon, hand cursor) with
// plain Qt widgets in the same places and fonts, three drive roots in a plain list, and writes the
// window's picture as PNG. It reads no form file, no drive table and no settings, registers no
// fonts and loads no translations: what vantrel takes beyond this is the price of its own start.
//
//   bare_window FILE    # FILE: where the PNG goes
#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

namespace {

// The main window's places in pixels (twips / 15).
constexpr QSize kClient {501, 315};
constexpr QRect kButton {176, 224, 153, 33};
constexpr QRect kFrame {223, 120, 53, 74};
constexpr QRect kInfo {8, 80, 489, 33};
constexpr QRect kFlagEs {440, 296, 16, 11};
constexpr QRect kFlagEn {472, 296, 16, 11};
constexpr QRect kLink {304, 8, 193, 41};

QFont boldFont(const QString& family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// The button's normal face with its caption centred over it.
QPixmap buttonFace(const QString& caption)
{
    QPixmap face(QStringLiteral(":/vantrel/button-normal.bmp"));
    QPainter painter(&face);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    painter.setFont(font);
    painter.drawText(face.rect(), Qt::AlignCenter, caption);
    return face;
}

QLabel* picture(QWidget* parent, const QRect& place, const QString& resource)
{
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setPixmap(QPixmap(resource));
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: bare_window FILE\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantrel"));
    window.setFixedSize(kClient);
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/vantrel/icon-%1.png").arg(size), QSize(size, size));
    window.setWindowIcon(icon);
    picture(&window, window.rect(), QStringLiteral(":/vantrel/background.jpg"));

    auto* button = new QLabel(&window);
    button->setGeometry(kButton);
    button->setPixmap(buttonFace(QStringLiteral("Desbloquear")));

    auto* frame = new QWidget(&window);
    frame->setGeometry(kFrame);
    frame->setAutoFillBackground(true);
    frame->setPalette(QPalette(Qt::white));
    auto* list = new QListWidget(frame);
    list->setGeometry(-1, -1, kFrame.width() + 2, kFrame.height() + 8);
    list->setFont(boldFont(QStringLiteral("MS Sans Serif"), 9.75));
    list->addItems({QStringLiteral("C:\\"), QStringLiteral("D:\\"), QStringLiteral("E:\\")});

    auto* info = new QLabel(QStringLiteral("Seleccione la unidad que desea desbloquear"), &window);
    info->setGeometry(kInfo);
    info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    info->setFont(boldFont(QStringLiteral("MS Sans Serif"), 12));
    QPalette grey = info->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    info->setPalette(grey);

    const QCursor hand(QPixmap(QStringLiteral(":/vantrel/hand.png")), 11, 2);
    for (const auto& [place, resource] : {std::pair {kFlagEs, QStringLiteral(":/vantrel/flag-es.png")},
                                          std::pair {kFlagEn, QStringLiteral(":/vantrel/flag-en.png")}})
        picture(&window, place, resource)->setCursor(hand);
    auto* link = new QLabel(&window);
    link->setGeometry(kLink);
    link->setToolTip(QStringLiteral("Visitar Qorvi"));
    link->setCursor(hand);

    window.show();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "png");
    if (!writer.write(image)) {
        QTextStream(stderr) << "bare_window: " << writer.errorString() << "\n";
        return 1;
    }
    return 0;
}
