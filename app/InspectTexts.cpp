#include "app/InspectTexts.h"

#include "app/SpanishReasons.h"
#include "platform/files/FileSystem.h"
#include "repair/EntryPath.h"
#include "repair/ShownText.h"

#include <algorithm>

namespace vt {

namespace {

// "1 step", "2 steps": the count and the noun in the number it takes.
QString counted(int count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

QStringList InspectTexts::columns() const
{
    if (english)
        return {QStringLiteral("Verdict"), QStringLiteral("Attributes"), QStringLiteral("Item"), QStringLiteral("Why"),
                QStringLiteral("What repair does")};
    return {QStringLiteral("Veredicto"), QStringLiteral("Atributos"), QStringLiteral("Elemento"),
            QStringLiteral("Motivo"), QStringLiteral("Qué hace la reparación")};
}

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

QString InspectTexts::attributeNames(int attributes) const
{
    const struct {
        int bit;
        const char* english;
        const char* spanish;
    } names[] = {{AttrReadOnly, "read-only", "solo lectura"},
                 {AttrHidden, "hidden", "oculto"},
                 {AttrSystem, "system", "sistema"},
                 {AttrDirectory, "folder", "carpeta"},
                 {AttrArchive, "archive", "archivo"}};
    QStringList set;
    for (const auto& name : names)
        if (attributes & name.bit)
            set.append(QString::fromUtf8(english ? name.english : name.spanish));
    if (set.isEmpty())
        return english ? QStringLiteral("no attributes") : QStringLiteral("sin atributos");
    return set.join(QStringLiteral(", "));
}

QString InspectTexts::reason(const repair::Finding& finding) const
{
    return english ? finding.reason : spanishReason(finding.reason);
}

QString InspectTexts::action(const repair::Finding& finding) const
{
    switch (finding.action) {
    case repair::RepairAction::Quarantine:
        if (finding.actionNeedsAll)
            return english ? QStringLiteral("left in place; only \"vantrel repair --all\" quarantines it")
                           : QStringLiteral("se deja en su sitio; solo «vantrel repair --all» lo pone en cuarentena");
        return english ? QStringLiteral("moved into the quarantine folder")
                       : QStringLiteral("pasa a la carpeta de cuarentena");
    case repair::RepairAction::Unhide:
        return english ? QStringLiteral("made visible") : QStringLiteral("vuelve a verse");
    case repair::RepairAction::MoveContentBack:
        return english ? QStringLiteral("its content moved back to the drive's root")
                       : QStringLiteral("su contenido vuelve a la raíz de la unidad");
    case repair::RepairAction::None:
        break;
    }
    return english ? QStringLiteral("left alone") : QStringLiteral("se deja como está");
}

QString InspectTexts::question(const QString& root, int steps) const
{
    if (english)
        return QStringLiteral("Repair drive %1 in %2? Malicious items go into the quarantine folder "
                              "VANTREL.QUARANTINE on the drive and the hidden items become visible. "
                              "The repair can be undone (the Undo button, or vantrel undo %1).")
            .arg(root, counted(steps, QStringLiteral("step"), QStringLiteral("steps")));
    return QStringLiteral("¿Reparar la unidad %1 en %2? Los elementos maliciosos pasan a la carpeta de "
                          "cuarentena VANTREL.QUARANTINE de la unidad y los elementos ocultos vuelven a verse. "
                          "La reparación se puede deshacer (el botón Deshacer, o vantrel undo %1).")
        .arg(root, counted(steps, QStringLiteral("paso"), QStringLiteral("pasos")));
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
    // The reason is worded in English by the journal's reader; the Spanish window says the same in
    // general terms rather than mix the two languages in one message.
    if (english)
        return QStringLiteral("Drive %1 holds a repair journal that cannot be read:\r\n\r\n%2\r\n\r\nSet it "
                              "aside and repair the drive? The journal is kept under another name; that repair "
                              "cannot be undone.")
            .arg(root, reason);
    return QStringLiteral("La unidad %1 tiene un registro de reparación dañado o que no es de esta versión, y no se "
                          "puede leer.\r\n\r\n¿Apartarlo y reparar la unidad? El registro se conserva con otro "
                          "nombre; esa reparación no se podrá deshacer.")
        .arg(root);
}

QString InspectTexts::undoQuestion(const QString& root, const QString& stamp,
                                   const std::vector<repair::RepairStep>& steps) const
{
    // The journal lives on the drive, where anyone may have written it: people see what undo will
    // do before it does it. A long list ends with a count of the rest.
    constexpr std::size_t kShownSteps = 8;
    QString question = (english ? QStringLiteral("Undo the repair %2 of drive %1? Everything it moved returns to its "
                                                 "place with its attributes, and the quarantine folder "
                                                 "VANTREL.QUARANTINE\\%2 goes.")
                                : QStringLiteral("¿Deshacer la reparación %2 de la unidad %1? Todo lo que movió vuelve "
                                                 "a su sitio con sus atributos, y la carpeta de cuarentena "
                                                 "VANTREL.QUARANTINE\\%2 se quita."))
                           .arg(root, stamp);
    if (steps.empty())
        return question;
    question += english ? QStringLiteral("\r\n\r\nUndo will:") : QStringLiteral("\r\n\r\nSe hará lo siguiente:");
    for (std::size_t i = 0; i < std::min(steps.size(), kShownSteps); ++i) {
        const repair::RepairStep& step = steps[i];
        const QString line = step.kind == repair::RepairStep::Kind::Move
            ? (english ? QStringLiteral("move %1 back to %2") : QStringLiteral("devolver %1 a %2"))
                  .arg(repair::escapedText(repair::shownPath(step.to)),
                       repair::escapedText(repair::shownPath(step.path)))
            : (english ? QStringLiteral("set the attributes of %1 back to %2")
                       : QStringLiteral("devolver los atributos de %1 a %2"))
                  .arg(repair::escapedText(repair::shownPath(step.path)), repair::attributeLetters(step.before));
        question += QStringLiteral("\r\n- ") + line;
    }
    if (const std::size_t rest = steps.size() - std::min(steps.size(), kShownSteps); rest > 0)
        question += QStringLiteral("\r\n")
            + (english ? (rest == 1 ? QStringLiteral("and 1 more step") : QStringLiteral("and %1 more steps"))
                       : (rest == 1 ? QStringLiteral("y 1 paso más") : QStringLiteral("y %1 pasos más")))
                  .arg(rest);
    return question;
}

QString InspectTexts::undone(const QString& root) const
{
    return (english ? QStringLiteral("Drive %1 is as it was before the repair.")
                    : QStringLiteral("La unidad %1 está como antes de la reparación."))
        .arg(root);
}

QString InspectTexts::undoIncomplete(const QString& root, int problems) const
{
    if (english)
        return QStringLiteral("The repair of drive %1 could not be undone completely: %2 could not be taken back. "
                              "The journal and the rest of the quarantine stay on the drive.")
            .arg(root, counted(problems, QStringLiteral("step"), QStringLiteral("steps")));
    return QStringLiteral("La reparación de la unidad %1 no se pudo deshacer del todo: %2. "
                          "El registro y el resto de la cuarentena quedan en la unidad.")
        .arg(root,
             problems == 1 ? QStringLiteral("1 paso no se pudo deshacer")
                           : QStringLiteral("%1 pasos no se pudieron deshacer").arg(problems));
}

} // namespace vt
