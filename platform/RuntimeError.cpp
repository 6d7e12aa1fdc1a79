/*
 * Maps each error number to its fixed description in English and in Spanish, and chooses the text
 * an error shows in a given language. For Spanish, descriptionIn prefers text the thrower
 * supplied, then a system call's reason from systemErrorText with its subject, then the number's
 * own Spanish description, and last a generic "Error" with the number.
 */
#include "platform/RuntimeError.h"

#include "platform/SystemErrorText.h"

namespace vt {

QString RuntimeError::describe(Code code)
{
    // Every enumerator has a case; a Code cast from an int outside the enum falls through to the
    // empty text below.
    switch (code) {
    case InvalidArgument:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case FileNotFound:
        return QStringLiteral("File not found");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathFileAccess:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case ObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case InvalidFileFormat:
        return QStringLiteral("Invalid file format");
    case ElementMissing:
        return QStringLiteral("Control array element doesn't exist");
    case AlreadyLoaded:
        return QStringLiteral("Object already loaded");
    case DesignTimeElement:
        return QStringLiteral("Can't unload controls created at design time");
    case InvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case NotSupported:
        return QStringLiteral("Object doesn't support this property or method");
    case InvalidPicture:
        return QStringLiteral("Invalid picture");
    }
    // descriptionIn reads this empty text as "no description" and uses a generic one instead.
    return {};
}

QString RuntimeError::describeInSpanish(Code code)
{
    // Must cover the same numbers as describe, or a Spanish window shows "Error n" where English
    // has a real text.
    switch (code) {
    case InvalidArgument:
        return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case Overflow:
        return QStringLiteral("Desbordamiento");
    case OutOfMemory:
        return QStringLiteral("Memoria insuficiente");
    case SubscriptOutOfRange:
        return QStringLiteral("El subíndice está fuera del intervalo");
    case TypeMismatch:
        return QStringLiteral("No coinciden los tipos");
    case FileNotFound:
        return QStringLiteral("No se encontró el archivo");
    case PermissionDenied:
        return QStringLiteral("Permiso denegado");
    case PathFileAccess:
        return QStringLiteral("Error de acceso a la ruta o al archivo");
    case PathNotFound:
        return QStringLiteral("No se encontró la ruta de acceso");
    case ObjectNotSet:
        return QStringLiteral("La variable de objeto o de bloque With no está establecida");
    case InvalidFileFormat:
        return QStringLiteral("Formato de archivo no válido");
    case ElementMissing:
        return QStringLiteral("El elemento de la matriz de controles no existe");
    case AlreadyLoaded:
        return QStringLiteral("El objeto ya está cargado");
    case DesignTimeElement:
        return QStringLiteral("No se pueden descargar controles creados en tiempo de diseño");
    case InvalidPropertyValue:
        return QStringLiteral("Valor de propiedad no válido");
    case NotSupported:
        return QStringLiteral("El objeto no acepta esta propiedad o método");
    case InvalidPicture:
        return QStringLiteral("Imagen no válida");
    }
    return {};
}

QString RuntimeError::descriptionIn(bool english) const
{
    // English is always the description given at construction: fromSystem and inSpanish affect
    // only the Spanish path.
    if (english)
        return m_description;
    // Text the thrower worded itself in Spanish wins over any derived text.
    if (!m_spanish.isEmpty())
        return m_spanish;
    // An errno of 0 means no system call was recorded with fromSystem.
    if (m_systemError != 0) {
        const QString reason = systemErrorText(m_systemError, false);
        // The subject last: a root such as "E:\\" followed by a colon would read "E:\\:".
        return m_subject.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, m_subject);
    }
    // m_code is a plain int, so a number outside the enum gets empty text here; for example, 1004
    // yields "Error 1004".
    const QString own = describeInSpanish(static_cast<Code>(m_code));
    return own.isEmpty() ? QStringLiteral("Error %1").arg(m_code) : own;
}

} // namespace vt
