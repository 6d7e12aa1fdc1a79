#include "tools/ArtworkBackground.h"

#include "app/Version.h"
#include "tools/ArtworkSymbols.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vt::tools {

namespace {

constexpr int kWidth = 501;
constexpr int kHeight = 315;
constexpr int kBandHeight = 66; // the title band
constexpr int kFooterTop = 286; // the footer band, above the flags at y 296

// Where the controls lie, in pixels (their twips / 15).
const QRect kLinkArea(304, 8, 193, 41);
const QRect kListFrame(223, 120, 53, 74);
const QRect kFlagSpain(440, 296, 16, 11);
const QRect kFlagUnitedKingdom(472, 296, 16, 11);

QFont font(int pixelSize, int weight, double letterSpacing = 0)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void paintTitleBand(QPainter& p)
{
    const QRect band(0, 0, kWidth, kBandHeight);
    QLinearGradient navy(0, 0, kWidth, kBandHeight);
    navy.setColorAt(0.0, QColor(0x0F, 0x2D, 0x4E));
    navy.setColorAt(1.0, QColor(0x0A, 0x1E, 0x36));
    p.fillRect(band, navy);

    // Faint rings behind the wordmark, echoing the shield's curves.
    p.save();
    p.setClipRect(band);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 5; ++k) {
        p.setPen(QPen(QColor(255, 255, 255, 10 + 3 * k), 1.0));
        const double r = 70.0 + 26.0 * k;
        p.drawEllipse(QPointF(300, 150), r * 1.9, r);
    }
    QRadialGradient glow(QPointF(60, 10), 180);
    glow.setColorAt(0.0, QColor(0x5F, 0xD0, 0xF0, 40));
    glow.setColorAt(1.0, QColor(0x5F, 0xD0, 0xF0, 0));
    p.fillRect(band, glow);
    p.restore();

    // The product: shield, name and what it does.
    paintShield(p, QRectF(16, 13, 32, 38));
    p.setPen(Qt::white);
    p.setFont(font(21, QFont::Bold, 0.3));
    p.drawText(QPointF(58, 34), QStringLiteral("Vantrel"));
    p.setPen(QColor(0x9C, 0xC7, 0xE8));
    p.setFont(font(10, QFont::Normal));
    p.drawText(QPointF(59, 50), QStringLiteral("Desbloqueo de unidades \u00B7 autorun.inf"));

    // The maker's wordmark, right-aligned in the link area: a ring mark and the name.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont mark = font(23, QFont::Bold, 0.6);
    p.setFont(mark);
    const QString name = QStringLiteral("Qorvi");
    const int nameWidth = p.fontMetrics().horizontalAdvance(name);
    const int right = kLinkArea.right() - 8;
    const int baseline = kLinkArea.top() + 28;
    p.setPen(Qt::white);
    p.drawText(QPointF(right - nameWidth, baseline), name);
    const QPointF ringCentre(right - nameWidth - 16, baseline - 8);
    p.setPen(QPen(QColor(0x5F, 0xD0, 0xF0), 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ringCentre, 8.0, 8.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5F, 0xD0, 0xF0));
    p.drawEllipse(ringCentre + QPointF(7.5, 7.5), 2.6, 2.6);
    p.setPen(QColor(0x9C, 0xC7, 0xE8));
    p.setFont(font(9, QFont::Normal, 1.2));
    const QString tagline = QStringLiteral("SEGURIDAD INFORM\u00C1TICA");
    const int taglineWidth = p.fontMetrics().horizontalAdvance(tagline);
    p.drawText(QPointF(right - taglineWidth, baseline + 13), tagline);
    p.restore();

    // The accent line under the band, in the drive list's blue.
    QLinearGradient accent(0, 0, kWidth, 0);
    accent.setColorAt(0.0, QColor(0x33, 0x99, 0xCC));
    accent.setColorAt(1.0, QColor(0x5F, 0xD0, 0xF0));
    p.fillRect(QRect(0, kBandHeight, kWidth, 3), accent);
}

void paintWorkingArea(QPainter& p)
{
    const QRect area(0, kBandHeight + 3, kWidth, kFooterTop - kBandHeight - 3);
    QLinearGradient ground(0, area.top(), 0, area.bottom());
    ground.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    ground.setColorAt(0.9, QColor(0xFF, 0xFF, 0xFF)); // white behind the button
    ground.setColorAt(1.0, QColor(0xF2, 0xF5, 0xF9));
    p.fillRect(area, ground);

    // A thin rule under the instruction line.
    p.fillRect(QRect(150, 113, 201, 1), QColor(0xE3, 0xEA, 0xF1));

    // The drive list's frame: a soft shadow and a one-pixel border just outside the white box
    // that the picture box paints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 3; k >= 1; --k) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0A, 0x1E, 0x36, 8 * (4 - k)));
        p.drawRoundedRect(QRectF(kListFrame).adjusted(-1 - k, -1, 1 + k, 1 + 1.5 * k), 3 + k, 3 + k);
    }
    p.restore();
    p.setPen(QColor(0xB4, 0xC6, 0xD8));
    p.setBrush(Qt::white);
    p.drawRect(kListFrame.adjusted(-1, -1, 0, 0));

    // A drive beside the list: a USB stick drawn in line art, pointing at the list.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line(0x9F, 0xB8, 0xCF);
    p.setPen(QPen(line, 1.6));
    p.setBrush(QColor(0xF3, 0xF7, 0xFB));
    p.drawRoundedRect(QRectF(150.5, 144.5, 40, 22), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(190.5, 149.5, 12, 12));
    p.setBrush(line);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(194, 152.5, 2.5, 2.5));
    p.drawRect(QRectF(197.5, 155.5, 2.5, 2.5));
    p.setBrush(QColor(0x33, 0x99, 0xCC));
    p.drawEllipse(QPointF(159, 155.5), 2.4, 2.4);
    p.restore();

    // The shield again, as a pale watermark on the other side of the list.
    p.save();
    p.setOpacity(0.16);
    paintShield(p, QRectF(296, 136, 34, 40));
    p.restore();
}

void paintFooter(QPainter& p)
{
    const QRect footer(0, kFooterTop, kWidth, kHeight - kFooterTop);
    p.fillRect(footer, QColor(0xEC, 0xF0, 0xF5));
    p.fillRect(QRect(0, kFooterTop, kWidth, 1), QColor(0xD5, 0xDD, 0xE6));
    p.setPen(QColor(0x7A, 0x8A, 0x9B));
    p.setFont(font(9, QFont::Normal));
    // The program's one version number; after it changes, `gen_artwork assets` paints it anew.
    p.drawText(QPointF(12, 305), QStringLiteral("Vantrel %1  \u00B7  \u00A9 Qorvi").arg(versionNumber()));
    // Frames round the flags.
    p.setPen(QColor(0xB7, 0xC2, 0xCE));
    p.setBrush(Qt::NoBrush);
    for (const QRect& flag : {kFlagSpain, kFlagUnitedKingdom})
        p.drawRect(flag.adjusted(-1, -1, 0, 0));
}

} // namespace

QImage mainWindowBackground()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    paintTitleBand(p);
    paintWorkingArea(p);
    paintFooter(p);
    return image;
}

} // namespace vt::tools
