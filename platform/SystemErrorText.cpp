/*
 * Turns an errno value into readable text in English or Spanish, whatever the process locale.
 * English comes from the C library under a "C" locale. Spanish first looks in a fixed table of the
 * program's own wording, then tries several Spanish locale names through the C library, and last
 * builds a generic text with the number.
 */
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

#include <utility>

namespace vt {

namespace {

QString spanishWords(int error)
{
    // Searched in order; the entries under #ifdef exist only on platforms that define those error
    // numbers.
    static const std::pair<int, const char*> words[] {
        {EPERM, "Operación no permitida"},
        {ENOENT, "No existe el archivo o la carpeta"},
        {EIO, "Error de entrada/salida"},
        {ENXIO, "No existe el dispositivo o la dirección"},
        {EAGAIN, "Recurso no disponible por el momento"},
        {ENOMEM, "No hay memoria suficiente"},
        {EACCES, "Permiso denegado"},
        {EBUSY, "Dispositivo o recurso ocupado"},
        {EEXIST, "El archivo ya existe"},
        {EXDEV, "Enlace entre dispositivos no válido"},
        {ENODEV, "No existe tal dispositivo"},
        {ENOTDIR, "No es una carpeta"},
        {EISDIR, "Es una carpeta"},
        {EINVAL, "Argumento no válido"},
        {ENFILE, "Demasiados archivos abiertos en el sistema"},
        {EMFILE, "Demasiados archivos abiertos"},
        {ETXTBSY, "El archivo está en uso"},
        {EFBIG, "Archivo demasiado grande"},
        {ENOSPC, "No queda espacio en el dispositivo"},
        {EROFS, "Sistema de archivos de solo lectura"},
        {ENAMETOOLONG, "Nombre de archivo demasiado largo"},
        {ENOTEMPTY, "La carpeta no está vacía"},
        {ELOOP, "Demasiados niveles de enlaces simbólicos"},
        {ENODATA, "No hay datos disponibles"},
        {EOPNOTSUPP, "Operación no admitida"},
        {ENOTCONN, "El programa que sirve la unidad ya no está conectado"},
        {ETIMEDOUT, "Se agotó el tiempo de espera"},
#ifdef ESTALE
        {ESTALE, "El archivo ya no es válido en el servidor"},
#endif
#ifdef EDQUOT
        {EDQUOT, "Se superó la cuota de disco"},
#endif
#ifdef ENOMEDIUM
        {ENOMEDIUM, "No hay ningún medio en la unidad"},
#endif
#ifdef EUCLEAN
        {EUCLEAN, "El sistema de archivos necesita una reparación"},
#endif
    };
    for (const auto& [number, text] : words)
        if (number == error)
            return QString::fromUtf8(text);
    // Empty means the number is not in the table, and the caller goes on to the C library.
    return {};
}

// The C library's text for the number in a locale, or empty text when the locale is missing.
#if defined(_WIN32)
// Windows' C library speaks English alone, which the "C" locales stand for.
QString libraryText(int error, const char* localeName)
{
    // Only locale names beginning with 'C' get text, so on Windows each Spanish name gives empty
    // text and Spanish ends at the generic text.
    return localeName[0] == 'C' ? QString::fromLocal8Bit(::strerror(error)) : QString();
}
#else
QString libraryText(int error, const char* localeName)
{
    // Both the messages and the character-type categories are taken, so strerror_l gives text in
    // that locale's language and character set.
    const locale_t locale = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, localeName, nullptr);
    if (locale == nullptr)
        return {};
    // The text is copied before freelocale, because the returned string may belong to the locale
    // being freed.
    const QString text = QString::fromUtf8(::strerror_l(error, locale));
    ::freelocale(locale);
    return text;
}
#endif

} // namespace

QString systemErrorText(int error, bool english)
{
    if (english) {
        // "C.UTF-8" is tried first; where it is not installed, plain "C" answers.
        const QString text = libraryText(error, "C.UTF-8");
        return text.isEmpty() ? libraryText(error, "C") : text;
    }
    if (QString own = spanishWords(error); !own.isEmpty())
        return own;
    // Systems spell the Spanish locale differently, so each spelling is tried in turn.
    for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "es.UTF-8"}) {
        const QString text = libraryText(error, name);
        // A locale without Spanish messages answers in English; that is no answer here.
        if (!text.isEmpty() && text != systemErrorText(error, true))
            return text;
    }
    // Reached when the table, every Spanish locale and every translation fail; for example, error
    // 999 gives "error del sistema 999".
    return QStringLiteral("error del sistema %1").arg(error);
}

} // namespace vt
