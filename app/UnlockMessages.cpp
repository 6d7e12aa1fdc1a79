/*
 * Builds the Spanish texts the unlock action shows from an UnlockOutcome. The failed stage picks
 * the main sentence, the error code picks the reason inside it, and the way each removed entry was
 * handled picks one line for it. Each message is a list of lines joined with CR LF, and empty
 * strings make the blank lines between its parts. A browser failure message also keeps its web
 * address from being broken across lines.
 */
#include "app/UnlockMessages.h"

#include "app/DriveUnlock.h"
#include "app/WebAddresses.h"
#include "platform/RuntimeError.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace vt {

namespace {

// CR LF is used on every platform, as the header promises.
const QString kLineBreak = QStringLiteral("\r\n");
// U+2060 WORD JOINER is invisible, and Unicode line breaking never breaks at it.
const QChar kWordJoiner(0x2060);

// The text with a word joiner wherever a line could break inside it, so that it wraps as one word.
QString unbreakable(const QString& text)
{
    QString joined;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        breaks.setPosition(i);
        // A joiner goes before each character at which the line-break finder allows a break, but
        // never before the first character, so a break allowed just after a slash is removed by
        // placing the joiner between the slash and the next character.
        if (i > 0 && breaks.isAtBoundary())
            joined += kWordJoiner;
        joined += text[i];
    }
    return joined;
}

QString reasonFor(const UnlockOutcome& outcome)
{
    switch (outcome.errorCode) {
    case RuntimeError::PermissionDenied:
        return QStringLiteral("acceso denegado");
    case RuntimeError::PathNotFound:
        return QStringLiteral("la unidad no está lista o ya no está disponible");
    case RuntimeError::FileNotFound:
        // At the OpenRoot stage a missing file means the drive itself is gone, so it uses the same
        // words as PathNotFound.
        return outcome.stage == UnlockOutcome::Stage::OpenRoot
            ? QStringLiteral("la unidad no está lista o ya no está disponible")
            : QStringLiteral("el archivo ya no existe");
    // Every other code, including any that are not listed, gets the general wording.
    default:
        return QStringLiteral("la unidad o el archivo no se pudieron usar (puede estar en uso o dañado)");
    }
}

QString stepSentence(const UnlockOutcome& outcome)
{
    switch (outcome.stage) {
    case UnlockOutcome::Stage::OpenRoot:
        // A root ends in "\\"; a colon after it would read "E:\\:".
        return QStringLiteral("No se pudo abrir la unidad %1 (%2).").arg(outcome.root, reasonFor(outcome));
    case UnlockOutcome::Stage::Query:
        return QStringLiteral("No se pudo buscar autorun.inf en la unidad %1 (%2).")
            .arg(outcome.root, reasonFor(outcome));
    case UnlockOutcome::Stage::ReadOnly:
        return QStringLiteral("La unidad %1 está montada solo para lectura; no se cambió nada.").arg(outcome.root);
    case UnlockOutcome::Stage::StillThere:
        return QStringLiteral("%1 sigue en la unidad.").arg(outcome.path);
    case UnlockOutcome::Stage::IsFolder:
        return QStringLiteral("%1 es una carpeta, no un archivo; se dejó sin cambios.").arg(outcome.path);
    case UnlockOutcome::Stage::ResetAttributes:
        return QStringLiteral("No se pudieron quitar los atributos de %1: %2.").arg(outcome.path, reasonFor(outcome));
    case UnlockOutcome::Stage::Delete:
        return QStringLiteral("No se pudo eliminar %1: %2.").arg(outcome.path, reasonFor(outcome));
    case UnlockOutcome::Stage::None:
        break;
    }
    // Stage::None leaves the switch and gives just the bare reason.
    return reasonFor(outcome);
}

// One line for each entry that went, saying how.
QStringList removedLines(const UnlockOutcome& outcome)
{
    QStringList lines;
    for (const UnlockedEntry& entry : outcome.entries) {
        // The root ends in a backslash, so "E:\" plus "autorun.inf" gives the full path.
        const QString path = outcome.root + entry.name;
        switch (entry.handling) {
        case UnlockedEntry::Handling::Cleared:
            lines << QStringLiteral("Se quitaron los atributos de %1 y se eliminó.").arg(path);
            break;
        case UnlockedEntry::Handling::HardLink:
            lines << QStringLiteral("%1 tenía %2 nombres (enlaces físicos): se quitó solo este nombre, sin cambiar "
                                    "los atributos del archivo, que sigue existiendo con los demás.")
                         .arg(path)
                         .arg(entry.links);
            break;
        case UnlockedEntry::Handling::Unreachable:
            lines << QStringLiteral("%1 se eliminó sin quitar sus atributos: esta unidad (%2) no permite leerlos.")
                         .arg(path, outcome.fileSystem.isEmpty() ? QStringLiteral("?") : outcome.fileSystem);
            break;
        case UnlockedEntry::Handling::Folder:
        case UnlockedEntry::Handling::Failed:
        case UnlockedEntry::Handling::NotReached:
            // These handlings add no line here: a folder is left alone, and a failure is told by
            // stepSentence.
            break;
        }
    }
    return lines;
}

} // namespace

QString unlockResultMessage()
{
    // Five lines, two of them empty, so CR LF joining gives blank lines around the middle
    // paragraph; the leading spaces are kept as written.
    return QStringList {
        QStringLiteral("La unidad fue desbloqueada exitosamente"),
        QString(),
        QStringLiteral(" Si el problema persiste es posible que su PC se encuentre infectada con algun Virus el cual "
                       "esta causando este problema, le recomendamos usar Brenvax un antivirus diseñado especialmente "
                       "para este tipo de virus."),
        QString(),
        QStringLiteral(" ¿ Desea visitar el sitio de Brenvax para mas informacion ?."),
    }
        .join(kLineBreak);
}

QString selectDriveMessage()
{
    return QStringLiteral("Seleccione primero una unidad de la lista.");
}

QString unlockFailureMessage(const UnlockOutcome& outcome)
{
    QStringList lines {QStringLiteral("No se pudo desbloquear la unidad %1").arg(outcome.root), QString(),
                       stepSentence(outcome)};
    const QStringList removed = removedLines(outcome);
    // The blank separator and the removed lines are added only when something went before the
    // failure.
    if (!removed.isEmpty())
        lines << QString() << removed;
    if (!outcome.spanishDetail.isEmpty())
        lines << QString() << QStringLiteral("Detalle: %1").arg(outcome.spanishDetail);
    return lines.join(kLineBreak);
}

QString otherVolumeMessage(const UnlockOutcome& outcome)
{
    // An empty currentFolder means the letter names no volume now, so the message says the drive
    // is gone instead of naming a replacement.
    const QString first = outcome.currentFolder.isEmpty()
        ? QStringLiteral("La unidad %1 que seleccionó (%2) ya no está disponible.")
              .arg(outcome.root, outcome.selectedFolder)
        : QStringLiteral("La unidad %1 ya no es la que seleccionó: era %2 y ahora es %3.")
              .arg(outcome.root, outcome.selectedFolder, outcome.currentFolder);
    return QStringList {first, QString(),
                        QStringLiteral("No se cambió nada. Seleccione de nuevo la unidad en la lista.")}
        .join(kLineBreak);
}

QString unlockFactsMessage(const UnlockOutcome& outcome)
{
    QStringList lines;
    // The heading appears only when the outcome counts more than one removal. With three removals
    // it is the heading, a blank line and three entry lines; with one, only that entry's line.
    if (outcome.removedCount() > 1)
        lines << QStringLiteral("De la unidad %1 se eliminaron %2 archivos autorun.inf:")
                     .arg(outcome.root)
                     .arg(outcome.removedCount())
              << QString();
    lines << removedLines(outcome);
    return lines.join(kLineBreak);
}

QString browserFailureMessage(const QString& address, const QString& detail)
{
    const QString name = webSiteName(address);
    // An address not known to webSiteName gets the shorter sentence, which has no site name.
    const QString first = name.isEmpty()
        ? QStringLiteral("No se pudo abrir el sitio %1 en el navegador.").arg(address)
        : QStringLiteral("No se pudo abrir el sitio de %1 (%2) en el navegador.").arg(name, address);
    // The replace that follows acts on the whole message, so the address is also kept on one line
    // where it appears inside the detail.
    QString message = QStringList {first, QString(), QStringLiteral("Detalle: %1").arg(detail)}.join(kLineBreak);
    // An address is read and copied whole: it is never broken across two lines of the box.
    return message.replace(address, unbreakable(address));
}

} // namespace vt
