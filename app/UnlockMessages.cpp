#include "app/UnlockMessages.h"

#include "app/DriveUnlock.h"
#include "platform/RuntimeError.h"

#include <QStringList>

namespace vt {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QString reasonFor(const UnlockOutcome& outcome)
{
    switch (outcome.errorCode) {
    case RuntimeError::PermissionDenied:
        return QStringLiteral("acceso denegado");
    case RuntimeError::PathNotFound:
        return QStringLiteral("la unidad no está lista o ya no está disponible");
    case RuntimeError::FileNotFound:
        return outcome.stage == UnlockOutcome::Stage::OpenRoot
            ? QStringLiteral("la unidad no está lista o ya no está disponible")
            : QStringLiteral("el archivo ya no existe");
    default:
        return QStringLiteral("la unidad o el archivo no se pudieron usar (puede estar en uso o dañado)");
    }
}

QString stepSentence(const UnlockOutcome& outcome)
{
    switch (outcome.stage) {
    case UnlockOutcome::Stage::OpenRoot:
        return QStringLiteral("No se pudo abrir la unidad %1: %2.").arg(outcome.root, reasonFor(outcome));
    case UnlockOutcome::Stage::Query:
        return QStringLiteral("No se pudo buscar autorun.inf en la unidad %1: %2.").arg(outcome.root, reasonFor(outcome));
    case UnlockOutcome::Stage::IsFolder:
        return QStringLiteral("%1 es una carpeta, no un archivo; se dejó sin cambios.").arg(outcome.path);
    case UnlockOutcome::Stage::ResetAttributes:
        return QStringLiteral("No se pudieron quitar los atributos de %1: %2.").arg(outcome.path, reasonFor(outcome));
    case UnlockOutcome::Stage::Delete:
        return QStringLiteral("No se pudo eliminar %1: %2.").arg(outcome.path, reasonFor(outcome));
    case UnlockOutcome::Stage::None:
        break;
    }
    return reasonFor(outcome);
}

} // namespace

QString unlockResultMessage()
{
    return QStringList {
        QStringLiteral("La unidad fue desbloqueada exitosamente"),
        QString(),
        QStringLiteral(" Si el problema persiste es posible que su PC se encuentre infectada con algun Virus el cual "
                       "esta causando este problema, le recomendamos usar Brenvax un antivirus diseñado especialmente "
                       "para este tipo de virus."),
        QString(),
        QStringLiteral(" ¿ Desea visitar el sitio de Brenvax para mas informacion ?."),
    }.join(kLineBreak);
}

QString selectDriveMessage()
{
    return QStringLiteral("Seleccione primero una unidad de la lista.");
}

QString unlockFailureMessage(const UnlockOutcome& outcome)
{
    QStringList lines { QStringLiteral("No se pudo desbloquear la unidad %1").arg(outcome.root), QString(), stepSentence(outcome) };
    if (!outcome.detail.isEmpty())
        lines << QString() << QStringLiteral("Detalle: %1").arg(outcome.detail);
    return lines.join(kLineBreak);
}

QString browserFailureMessage(const QString& address, const QString& detail)
{
    return QStringList { QStringLiteral("No se pudo abrir el sitio de Brenvax (%1) en el navegador.").arg(address), QString(),
                         QStringLiteral("Detalle: %1").arg(detail) }
        .join(kLineBreak);
}

} // namespace vt
