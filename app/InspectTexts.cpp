/*
 * Builds every sentence of the drive report and its dialogs in English or in Spanish, chosen on
 * each call by the struct's english flag, so the same call sites can show either language. Most
 * methods pick between two fixed literals and fill %1 and %2 with the drive root, a stamp or a
 * count. Reasons that arrive in English are put into Spanish either by spanishReason or by regular
 * expressions here that keep the drive's names and the engine's own words. The methods that build
 * lists cap what they name (ten items per repair list, eight undo steps), count the rest, and join
 * lines with CRLF.
 */
#include "app/InspectTexts.h"

#include "app/SpanishReasons.h"
#include "platform/files/FileSystem.h"
#include "repair/EntryPath.h"
#include "repair/ShownText.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <tuple>

namespace vt {

namespace {

// "1 step", "2 steps": the count and the noun in the number it takes.
QString counted(int count, const QString& one, const QString& many)
{
    // The count is written as a number, and the noun is singular only for exactly 1: counted(0,
    // "step", "steps") gives "0 steps" and counted(1, ...) gives "1 step".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// The most items of one list a message names; the rest are counted.
constexpr qsizetype kShownItems = 10;

// Repair's own lines about what it left, said in Spanish; the drive's names are kept.
QString spanishLeftAlone(const QString& line)
{
    // Anchored patterns that match repair's whole English line. The names are taken as (.+)
    // captures, so they pass unchanged into the Spanish sentence. Both objects are static, so each
    // is compiled only once.
    static const QRegularExpression collides(
        QStringLiteral("^(.+) stays where it is: the root already holds an item named (.+)$"));
    static const QRegularExpression linked(
        QStringLiteral("^the attributes of (.+) stay as they are: the file has other names \\(hard links\\) too$"));
    // For "E stays where it is: the root already holds an item named F", capture 1 is "E" and
    // capture 2 is "F". The first group is greedy, so a name that itself contains the separator
    // splits at its last occurrence.
    if (const auto match = collides.match(line); match.hasMatch())
        return QStringLiteral("%1 se queda donde está: la raíz ya tiene un elemento llamado %2")
            .arg(match.captured(1), match.captured(2));
    if (const auto match = linked.match(line); match.hasMatch())
        return QStringLiteral("los atributos de %1 no cambian: el archivo tiene también otros nombres (enlaces duros)")
            .arg(match.captured(1));
    // A line that matches neither pattern comes back as it is, in English, rather than being
    // dropped.
    return line;
}

} // namespace

// Both lists follow the order of InspectDialog's Column enum, from VerdictColumn to ActionColumn,
// so each header sits over its column by index.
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
    // Harmless breaks out of the switch instead of returning. It therefore shares the fallback
    // return with any value outside the three listed, so an unexpected enum value reads as
    // harmless.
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
    // Bits are tested in this fixed table order, so the names come out in that order whatever the
    // value: hidden plus system gives "hidden, system". Bits that are not in the table are
    // ignored.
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
    // Zero, or a value with only unlisted bits, would otherwise give an empty string, so a phrase
    // is shown in its place.
    if (set.isEmpty())
        return english ? QStringLiteral("no attributes") : QStringLiteral("sin atributos");
    return set.join(QStringLiteral(", "));
}

QString InspectTexts::reason(const repair::Finding& finding) const
{
    // English shows inspection's reason unchanged; Spanish passes it through spanishReason.
    return english ? finding.reason : spanishReason(finding.reason);
}

QString InspectTexts::action(const repair::Finding& finding) const
{
    // Quarantine splits on actionNeedsAll, so an item that the plain repair leaves in place is not
    // described as moved.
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
    // None, like any value outside the switch, falls through to the "left alone" text.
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
    // The stamp names the repair's subfolder inside VANTREL.QUARANTINE. The backslash is doubled
    // in the literal so that a single one reaches the text.
    return (english ? QStringLiteral("Drive %1 was repaired. Quarantine and journal: VANTREL.QUARANTINE\\%2")
                    : QStringLiteral("La unidad %1 fue reparada. Cuarentena y registro: VANTREL.QUARANTINE\\%2"))
        .arg(root, stamp);
}

// Sections come in a fixed order (quarantined, made visible, moved back, left in place), followed
// by the next-steps advice, which is always appended. An empty list adds nothing, not even its
// heading.
QString InspectTexts::repairReport(const repair::RepairSummary& summary) const
{
    QString text;
    // Appends one section: the heading, then up to kShownItems entries, each on a "- " line
    // through repair::escapedText, then a count of the remainder, then a blank line. With 13
    // items, items 0 to 9 are listed and rest = 13 − 10 = 3 gives "and 3 more". With 10 or fewer,
    // rest is 0 and no count line is written.
    const auto list = [&](const QString& heading, const QStringList& items) {
        if (items.isEmpty())
            return;
        text += heading;
        for (qsizetype i = 0; i < std::min(items.size(), kShownItems); ++i)
            text += QStringLiteral("\r\n- ") + repair::escapedText(items[i]);
        if (const qsizetype rest = items.size() - std::min(items.size(), kShownItems); rest > 0)
            text += QStringLiteral("\r\n")
                + (english ? QStringLiteral("and %1 more") : QStringLiteral("y %1 más")).arg(rest);
        text += QStringLiteral("\r\n\r\n");
    };
    // The %1 in the quarantine heading is the summary's stamp, which names the subfolder the items
    // went to.
    list((english ? QStringLiteral("Quarantined (in VANTREL.QUARANTINE\\%1, each renamed .quarantined so that it "
                                   "cannot start):")
                  : QStringLiteral("Puesto en cuarentena (en VANTREL.QUARANTINE\\%1, con .quarantined añadido al "
                                   "nombre para que no se pueda iniciar):"))
             .arg(summary.stamp),
         summary.quarantined);
    list(english ? QStringLiteral("Made visible again:") : QStringLiteral("Vuelve a verse:"), summary.madeVisible);
    list(english ? QStringLiteral("Moved back to the root out of a blank-named folder:")
                 : QStringLiteral("Devuelto a la raíz desde una carpeta de nombre en blanco:"),
         summary.movedBack);
    QStringList left;
    // Each left item's reason is translated by the route that fits it. Without a shown name, it is
    // one of repair's own whole-line messages, matched by spanishLeftAlone; with a name, it goes
    // through spanishReason. English keeps the reason as it is.
    for (const repair::LeftItem& item : summary.left) {
        const QString reason = english ? item.reason
            : item.shown.isEmpty()     ? spanishLeftAlone(item.reason)
                                       : spanishReason(item.reason);
        // A shown name goes before the reason as "name: reason". An item with wantsAll then gets
        // the --all command, filled with the summary's root.
        QString line = item.shown.isEmpty() ? reason : QStringLiteral("%1: %2").arg(item.shown, reason);
        if (item.wantsAll)
            line += (english ? QStringLiteral(" (only \"vantrel repair %1 --all\" quarantines it)")
                             : QStringLiteral(" (solo «vantrel repair %1 --all» lo pone en cuarentena)"))
                        .arg(summary.root);
        left.append(line);
    }
    list(english ? QStringLiteral("Left in place:") : QStringLiteral("Se deja en su sitio:"), left);
    // %1 and %2 are the root and the stamp, so the printed quarantine and undo commands point at
    // this repair.
    if (english)
        text += QStringLiteral(
                    "What to do next:\r\n"
                    "- Do not open shortcuts on sticks: on an infected stick a shortcut starts the virus first.\r\n"
                    "- The computer this stick was last used on is probably infected. Scan it with an up-to-date "
                    "antivirus; turning off AutoRun does not remove the virus.\r\n"
                    "- To see or restore what was quarantined: vantrel quarantine %1 list\r\n"
                    "- To take the whole repair back: the Undo button, or vantrel undo %1 %2")
                    .arg(summary.root, summary.stamp);
    else
        text += QStringLiteral(
                    "Qué hacer ahora:\r\n"
                    "- No abra accesos directos en memorias USB: en una memoria infectada, un acceso directo inicia "
                    "primero el virus.\r\n"
                    "- El ordenador en el que se usó esta memoria por última vez probablemente está infectado. "
                    "Analícelo con un antivirus actualizado; desactivar la reproducción automática (AutoRun) no "
                    "elimina el virus.\r\n"
                    "- Para ver o recuperar lo que está en cuarentena: vantrel quarantine %1 list\r\n"
                    "- Para deshacer toda la reparación: el botón Deshacer, o vantrel undo %1 %2")
                    .arg(summary.root, summary.stamp);
    return text;
}

QString InspectTexts::failed(const QString& root, const QString& reason) const
{
    // A root ends in "\\"; a colon after it would read "E:\\:".
    return (english ? QStringLiteral("Drive %1 could not be inspected or repaired.\r\n\r\n%2")
                    : QStringLiteral("No se pudo inspeccionar o reparar la unidad %1.\r\n\r\n%2"))
        .arg(root, reason);
}

QString InspectTexts::judgedBy(int sources) const
{
    // The table order fixes the output order: FromChain together with FromSignature gives "Judged
    // by the launch chain, a ClamAV signature", whatever the bit values are.
    static const std::array<std::tuple<int, const char*, const char*>, 5> kSources {{
        {repair::FromChain, "the launch chain", "la cadena de arranque"},
        {repair::FromContent, "the content", "el contenido"},
        {repair::FromSignature, "a ClamAV signature", "una firma de ClamAV"},
        {repair::FromAttributes, "the attributes", "los atributos"},
        {repair::FromName, "the name", "el nombre"},
    }};
    QStringList names;
    for (const auto& [bit, inEnglish, inSpanish] : kSources)
        if (sources & bit)
            names.append(QString::fromUtf8(english ? inEnglish : inSpanish));
    // A value with no known bit gives an empty string rather than "Judged by" with nothing after
    // it.
    if (names.isEmpty())
        return {};
    return (english ? QStringLiteral("Judged by %1") : QStringLiteral("Juzgado por %1"))
        .arg(names.join(QStringLiteral(", ")));
}

QString InspectTexts::signaturesOff(const QString& reason) const
{
    // English passes the scanner's reason through unchanged; only Spanish rewrites it.
    if (english)
        return QStringLiteral("Signature scanning is off: %1").arg(reason);
    // The reasons the scanner gives, with the folder and the engine's own words kept.
    static const std::array<std::pair<QRegularExpression, QString>, 4> kReasons {{
        {QRegularExpression(QStringLiteral("^no database at (.*)$")), QStringLiteral("no hay base de datos en \\1")},
        {QRegularExpression(QStringLiteral("^failed to load (.*)$")), QStringLiteral("no se pudo cargar \\1")},
        {QRegularExpression(QStringLiteral("^failed to start ClamAV's engine: (.*)$")),
         QStringLiteral("no se pudo iniciar el motor de ClamAV: \\1")},
        {QRegularExpression(QStringLiteral("^this build of Vantrel has no ClamAV engine$")),
         QStringLiteral("esta versión de Vantrel no trae el motor de ClamAV")},
    }};
    // The text starts as the untouched reason, so a reason that no pattern matches stays in
    // English inside the Spanish sentence. The first matching pattern wins, and the literal \1 in
    // its replacement is swapped for capture 1 by plain text replacement. For example, "no
    // database at D:\db" becomes "no hay base de datos en D:\db".
    QString spanish = reason;
    for (const auto& [pattern, replacement] : kReasons)
        if (const QRegularExpressionMatch match = pattern.match(reason); match.hasMatch()) {
            spanish = replacement;
            spanish.replace(QStringLiteral("\\1"), match.captured(1));
            break;
        }
    return QStringLiteral("El análisis con firmas está desactivado: %1").arg(spanish);
}

// In English the root fills %1 and the journal reader's reason fills %2; the Spanish text uses
// only the root.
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
    // %1 is the root, and %2 is the stamp, which is used twice: once for the repair and once for
    // its quarantine folder.
    QString question = (english ? QStringLiteral("Undo the repair %2 of drive %1? Everything it moved returns to its "
                                                 "place with its attributes, and the quarantine folder "
                                                 "VANTREL.QUARANTINE\\%2 goes.")
                                : QStringLiteral("¿Deshacer la reparación %2 de la unidad %1? Todo lo que movió vuelve "
                                                 "a su sitio con sus atributos, y la carpeta de cuarentena "
                                                 "VANTREL.QUARANTINE\\%2 se quita."))
                           .arg(root, stamp);
    // With no steps, the question alone is returned, without an empty heading for the list.
    if (steps.empty())
        return question;
    question += english ? QStringLiteral("\r\n\r\nUndo will:") : QStringLiteral("\r\n\r\nSe hará lo siguiente:");
    for (std::size_t i = 0; i < std::min(steps.size(), kShownSteps); ++i) {
        const repair::RepairStep& step = steps[i];
        // A Move step is shown reversed: the item now at step.to goes back to step.path. Any other
        // kind is shown as an attribute step, restored to the letters of step.before. Every path
        // passes through repair::shownPath and then repair::escapedText.
        const QString line = step.kind == repair::RepairStep::Kind::Move
            ? (english ? QStringLiteral("move %1 back to %2") : QStringLiteral("devolver %1 a %2"))
                  .arg(repair::escapedText(repair::shownPath(step.to)),
                       repair::escapedText(repair::shownPath(step.path)))
            : (english ? QStringLiteral("set the attributes of %1 back to %2")
                       : QStringLiteral("devolver los atributos de %1 a %2"))
                  .arg(repair::escapedText(repair::shownPath(step.path)), repair::attributeLetters(step.before));
        question += QStringLiteral("\r\n- ") + line;
    }
    // Steps beyond kShownSteps are counted: 11 steps list 8 and add "and 3 more steps", while
    // exactly 9 gives the singular "and 1 more step".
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

QString InspectTexts::emptyQuestion(const QString& root) const
{
    return (english ? QStringLiteral("Delete the quarantine VANTREL.QUARANTINE of drive %1 for good? Every "
                                     "quarantined item and every repair journal goes, so those repairs can no longer "
                                     "be undone.")
                    : QStringLiteral("¿Borrar para siempre la cuarentena VANTREL.QUARANTINE de la unidad %1? Se "
                                     "borran todos los elementos en cuarentena y todos los registros de reparación, "
                                     "así que esas reparaciones ya no se podrán deshacer."))
        .arg(root);
}

// Only zero takes the success text; any other value takes the failure text. Spanish builds its own
// phrase here because the verb agrees with the count ("no se pudo" or "no se pudieron"), which
// counted cannot express.
QString InspectTexts::emptied(const QString& root, int problems) const
{
    if (problems == 0)
        return (english ? QStringLiteral("The quarantine of drive %1 was emptied.")
                        : QStringLiteral("Se vació la cuarentena de la unidad %1."))
            .arg(root);
    return english ? QStringLiteral("The quarantine of drive %1 could not be emptied completely: %2 could not be "
                                    "deleted.")
                         .arg(root, counted(problems, QStringLiteral("entry"), QStringLiteral("entries")))
                   : QStringLiteral("La cuarentena de la unidad %1 no se pudo vaciar del todo: %2.")
                         .arg(root,
                              problems == 1 ? QStringLiteral("1 elemento no se pudo borrar")
                                            : QStringLiteral("%1 elementos no se pudieron borrar").arg(problems));
}

// The same split as emptied: English uses counted for "step" or "steps", and Spanish writes a
// whole clause whose verb agrees with the count.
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
