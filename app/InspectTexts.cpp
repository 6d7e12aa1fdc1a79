#include "app/InspectTexts.h"

namespace vt {

QString InspectTexts::verdict(repair::Verdict verdict) const
{
    switch (verdict) {
    case repair::Verdict::Malicious:
        return english ? QStringLiteral("malicious") : QStringLiteral("malicioso");
    case repair::Verdict::Suspicious:
        return english ? QStringLiteral("suspicious") : QStringLiteral("sospechoso");
    case repair::Verdict::Harmless:
        break;
    }
    return english ? QStringLiteral("harmless") : QStringLiteral("inofensivo");
}

QString InspectTexts::question(const QString& root, int steps) const
{
    if (english)
        return QStringLiteral("Repair drive %1 in %2 steps? Malicious items go into the quarantine folder "
                              "VANTREL.QUARANTINE on the drive and the hidden items become visible. "
                              "The repair can be undone (vantrel undo %1).")
            .arg(root)
            .arg(steps);
    return QStringLiteral("¿Reparar la unidad %1 en %2 pasos? Los elementos maliciosos pasan a la carpeta de "
                          "cuarentena VANTREL.QUARANTINE de la unidad y los elementos ocultos vuelven a verse. "
                          "La reparación se puede deshacer (vantrel undo %1).")
        .arg(root)
        .arg(steps);
}

QString InspectTexts::repaired(const QString& root, const QString& stamp) const
{
    return (english ? QStringLiteral("Drive %1 was repaired. Quarantine and journal: VANTREL.QUARANTINE\\%2")
                    : QStringLiteral("La unidad %1 fue reparada. Cuarentena y registro: VANTREL.QUARANTINE\\%2"))
        .arg(root, stamp);
}

QString InspectTexts::failed(const QString& root, const QString& reason) const
{
    // A root ends in "\\"; a colon after it would read "E:\\:".
    return (english ? QStringLiteral("Drive %1 could not be inspected or repaired.\r\n\r\n%2")
                    : QStringLiteral("No se pudo inspeccionar o reparar la unidad %1.\r\n\r\n%2"))
        .arg(root, reason);
}

QString InspectTexts::setAsideQuestion(const QString& root, const QString& reason) const
{
    return (english ? QStringLiteral("Drive %1 holds a repair journal that cannot be read:\r\n\r\n%2\r\n\r\nSet it "
                                     "aside and repair the drive? The journal is kept under another name; that "
                                     "repair cannot be undone.")
                    : QStringLiteral("La unidad %1 tiene un registro de reparación que no se puede leer:\r\n\r\n%2"
                                     "\r\n\r\n¿Apartarlo y reparar la unidad? El registro se conserva con otro "
                                     "nombre; esa reparación no se podrá deshacer."))
        .arg(root, reason);
}

} // namespace vt
