/*
 * Turns an English inspection reason into Spanish using two tables of regular expressions. Known
 * tails are taken off the end one at a time and translated. The line that is left is then matched
 * against whole-line reason patterns, and the first match wins; its Spanish template is filled
 * from the captured groups, and the translated tails are put back after it in their first order.
 * Groups that hold drive names stay as they are, apart from a trailing ", N more" count, while
 * groups that hold fixed words go through a small word table. The patterns are compiled once, on
 * first use, and a line that no reason matches comes back unchanged.
 */
#include "app/SpanishReasons.h"

#include <QRegularExpression>

#include <array>
#include <vector>

namespace vt {

namespace {

// One table entry: a pattern matched with QRegularExpression and its template, which fill()
// expands group by group.
struct Phrase {
    const char* english; // a whole-line pattern; its groups are names from the drive
    const char* spanish; // the same with \1, \2... for the groups
    bool words = false;  // the groups after the first are English words, said in Spanish too
    // In the "named after the hidden folder" reason, group 1 is the article, group 2 the content
    // kind and group 3 the folder name, so nameGroup 3 keeps a folder actually named "hidden" from
    // becoming "oculto"; the default 0 excludes nothing, because only groups 2 and up are words.
    int nameGroup = 0;   // among those, the one group that is a name from the drive after all
};

// What a file holds, as reasons name it.
#define VT_CONTENT_KINDS_BARE                                                                                          \
    "Windows program|DOS program|encoded script|VBScript|JScript|command script|PowerShell script|HTML "               \
    "application|shortcut|internet shortcut"
// The bracketed form is one capturing group, so it takes a group number in the patterns that use
// it; the bare form goes inside a group a pattern already opens, as in "(file|...)".
#define VT_CONTENT_KINDS "(" VT_CONTENT_KINDS_BARE ")"

// The tails that can follow a reason, taken off one by one from the end.
constexpr std::array kTails {
    Phrase {"; itself hidden and system$", "; además está oculto y es de sistema"},
    Phrase {"; itself hidden$", "; además está oculto"},
    Phrase {"; itself system$", "; además es de sistema"},
    Phrase {"; a planted shortcut stands in for it$", "; un acceso directo plantado ocupa su lugar"},
    Phrase {", in place of the hidden item (.+)$", ", en lugar del elemento oculto \\1"},
    Phrase {", hidden on this drive$", ", oculto en esta unidad"},
    // What the signature scan added: a signature's name holds no ";", an error may.
    Phrase {"; ClamAV: ([^;]+)$", "; ClamAV: \\1"},
    Phrase {"; not scanned: larger than (\\d+) MB$", "; no analizado: mayor de \\1 MB"},
    Phrase {"; not scanned: took longer than (\\d+) seconds$", "; no analizado: tardaba más de \\1 segundos"},
    Phrase {"; not scanned: ([^;]+)$", "; no analizado: \\1"},
    Phrase {"; scanned in part: what it holds goes past the scan's bounds$",
            "; analizado en parte: lo que contiene supera los límites del análisis"},
};

// The reasons themselves, whole lines once the tails are off.
constexpr std::array kReasons {
    Phrase {"^a folder, as vaccine tools make to keep autorun\\.inf from being written; left alone$",
            "una carpeta, como las que crean las herramientas de vacuna para que no se pueda escribir autorun.inf; "
            "se deja como está"},
    Phrase {"^starts nothing: only a label and an icon$", "no inicia nada: solo un nombre y un icono"},
    Phrase {"^starts nothing$", "no inicia nada"},
    Phrase {"^named by autorun\\.inf, not on this drive$", "nombrado en autorun.inf, no está en esta unidad"},
    Phrase {"^too large to be a shortcut$", "demasiado grande para ser un acceso directo"},
    Phrase {"^cannot be read as a shortcut: it does not begin as a shortcut does$",
            "no se puede leer como acceso directo: no empieza como empieza un acceso directo"},
    Phrase {"^cannot be read as a shortcut: it ends within a shortcut's header$",
            "no se puede leer como acceso directo: se acaba dentro de la cabecera de un acceso directo"},
    Phrase {"^cannot be read as a shortcut: its item list claims (\\d+) bytes, more than the file holds$",
            "no se puede leer como acceso directo: su lista de elementos dice ocupar \\1 bytes, más de los que "
            "tiene el archivo"},
    Phrase {"^cannot be read as a shortcut: its link information claims (\\d+) bytes, more than the file holds$",
            "no se puede leer como acceso directo: su información de destino dice ocupar \\1 bytes, más de los "
            "que tiene el archivo"},
    Phrase {"^cannot be read as a shortcut: one of its texts claims (\\d+) bytes, more than the file holds$",
            "no se puede leer como acceso directo: uno de sus textos dice ocupar \\1 bytes, más de los que tiene "
            "el archivo"},
    Phrase {"^cannot be read as a shortcut: an extra data block claims (\\d+) bytes, more than the file holds$",
            "no se puede leer como acceso directo: uno de sus bloques de datos dice ocupar \\1 bytes, más de los "
            "que tiene el archivo"},
    // Any other fault is told in the shortcut reader's own English words, kept for the English
    // report and the JSON; in Spanish it is only said to be damaged.
    Phrase {"^cannot be read as a shortcut: (?s).*$", "no se puede leer como acceso directo: está dañado"},
    Phrase {"^hidden and system inside a blank-named folder$",
            "oculto y de sistema dentro de una carpeta de nombre en blanco"},
    Phrase {"^hidden and system, as the shortcut virus hides the user's items$",
            "oculto y de sistema, como el virus de los accesos directos oculta los elementos del usuario"},
    Phrase {"^hidden, as the shortcut virus hides the user's items$",
            "oculto, como el virus de los accesos directos oculta los elementos del usuario"},
    Phrase {"^system, as the shortcut virus hides the user's items$",
            "de sistema, como el virus de los accesos directos oculta los elementos del usuario"},
    Phrase {"^hidden inside a blank-named folder$", "oculto dentro de una carpeta de nombre en blanco"},
    Phrase {"^system inside a blank-named folder$", "de sistema dentro de una carpeta de nombre en blanco"},
    Phrase {"^a folder with a blank name, as the shortcut virus makes to hide the user's items in$",
            "una carpeta de nombre en blanco, como las que crea el virus de los accesos directos para ocultar "
            "dentro los elementos del usuario"},
    Phrase {"^a folder with a control-character name, as the shortcut virus makes to hide the user's items in$",
            "una carpeta con un carácter de control por nombre, como las que crea el virus de los accesos directos "
            "para ocultar dentro los elementos del usuario"},
    Phrase {"^Windows' own entry; keeps its attributes$", "entrada propia de Windows; conserva sus atributos"},
    Phrase {"^a boot loader's own file; keeps its attributes$",
            "archivo propio de un cargador de arranque; conserva sus atributos"},
    Phrase {"^macOS's own entry; keeps its attributes$", "entrada propia de macOS; conserva sus atributos"},
    Phrase {"^cannot see attributes on this volume: hidden items look like visible ones$",
            "no se ven los atributos en este volumen: los elementos ocultos parecen visibles"},
    Phrase {"^this volume leaves hidden items out of its folder listings \\(ntfs-3g's hide_hid_files, ntfs3's "
            "nohidden\\): only those that autorun\\.inf or a shortcut names are found, and the user's hidden items "
            "cannot be shown again; mount the drive without that option and repair it again$",
            "este volumen deja los elementos ocultos fuera de los listados de sus carpetas (hide_hid_files de "
            "ntfs-3g, nohidden de ntfs3): solo se encuentran los que nombra autorun.inf o un acceso directo, y los "
            "elementos ocultos del usuario no pueden volver a verse; monte la unidad sin esa opción y repárela de "
            "nuevo"},
    Phrase {"^a recycle bin used as a hiding place; what it hid goes to the quarantine: (.+); keeps its attributes$",
            "una papelera de reciclaje usada como escondite; lo que escondía pasa a la cuarentena: \\1; conserva sus "
            "atributos"},
    Phrase {"^a recycle bin that holds more than recycle data: (.+); keeps its attributes$",
            "una papelera de reciclaje que guarda más que datos de la papelera: \\1; conserva sus atributos"},
    Phrase {"^started by (.+); (hidden and system|hidden|system|visible) (file|" VT_CONTENT_KINDS_BARE
            ") of (\\d+) bytes$",
            "iniciado por \\1; \\3 \\2 de \\4 bytes", true},
    Phrase {"^starts (.+), visible on this drive, as an installer does$",
            "inicia \\1, visible en esta unidad, como hace un instalador"},
    Phrase {"^starts the program (.+) of this drive$", "inicia el programa \\1 de esta unidad"},
    Phrase {"^starts (.+), not a file of this drive$", "inicia \\1, que no es un archivo de esta unidad"},
    Phrase {"^starts (.+) with (.+) of this drive$", "inicia \\1 con \\2 de esta unidad"},
    Phrase {"^starts (.+)$", "inicia \\1"},
    Phrase {"^(an?) " VT_CONTENT_KINDS " inside a recycle bin, which holds only deleted files$",
            "\\2 dentro de una papelera de reciclaje, que solo guarda archivos borrados", true},
    Phrase {"^(an?) " VT_CONTENT_KINDS " named after the hidden folder (.+) beside it, to be opened in its place$",
            "\\2 con el nombre de la carpeta oculta \\3 que está a su lado, para que se abra en su lugar", true, 3},
    Phrase {"^(a) (hidden and system|hidden|system) " VT_CONTENT_KINDS " that nothing on this drive starts any more$",
            "\\3 \\2 que ya nada de esta unidad inicia", true},
    Phrase {"^(a) (hidden and system|hidden|system) file that Windows runs for its name, and that nothing on this "
            "drive starts any more$",
            "archivo \\2 que Windows ejecuta por su nombre y que ya nada de esta unidad inicia", true},
    Phrase {"^(an?) " VT_CONTENT_KINDS " under the name of a document$", "\\2 con nombre de documento", true},
    Phrase {"^(an?) " VT_CONTENT_KINDS " that carries a folder's icon, to be opened as if it were a folder$",
            "\\2 con el icono de una carpeta, para que se abra como si fuera una carpeta", true},
    Phrase {"^ClamAV: (.+)$", "ClamAV: \\1"},
    Phrase {"^not scanned: larger than (\\d+) MB$", "no analizado: mayor de \\1 MB"},
    Phrase {"^not scanned: took longer than (\\d+) seconds$", "no analizado: tardaba más de \\1 segundos"},
    Phrase {"^not scanned: (.+)$", "no analizado: \\1"},
    Phrase {"^scanned in part: what it holds goes past the scan's bounds$",
            "analizado en parte: lo que contiene supera los límites del análisis"},
    Phrase {"^points to nothing$", "no apunta a nada"},
    Phrase {"^points to (.+)$", "apunta a \\1"},
};

#undef VT_CONTENT_KINDS
#undef VT_CONTENT_KINDS_BARE

// The words a program's reason puts in its groups.
QString spanishWord(const QString& word)
{
    // Lookup is by whole-string equality, so "hidden" never matches inside "hidden and system" and
    // the order of entries does not matter.
    static const std::array<std::pair<const char*, const char*>, 15> kWords {{
        {"hidden and system", "oculto y de sistema"},
        {"hidden", "oculto"},
        {"system", "de sistema"},
        {"visible", "visible"},
        {"Windows program", "programa de Windows"},
        {"file", "archivo"},
        {"DOS program", "programa de DOS"},
        {"encoded script", "script codificado"},
        {"VBScript", "VBScript"},
        {"JScript", "JScript"},
        {"command script", "script de comandos"},
        {"PowerShell script", "script de PowerShell"},
        {"HTML application", "aplicación HTML"},
        {"shortcut", "acceso directo"},
        {"internet shortcut", "acceso directo de internet"},
    }};
    for (const auto& [english, spanish] : kWords)
        if (word == QLatin1String(english))
            return QString::fromUtf8(spanish);
    // Anything not in the table, such as a byte count in group 4, passes through unchanged.
    return word;
}

// "a, b, c, 4 more" names four more than it shows.
QString spanishList(QString names)
{
    // Compiled once and anchored at the end, so only a closing count changes: "a.exe, b.exe, 4
    // more" becomes "a.exe, b.exe, 4 más", and names earlier in the list are kept.
    static const QRegularExpression kMore(QStringLiteral(", (\\d+) more$"));
    names.replace(kMore, QStringLiteral(", \\1 más"));
    return names;
}

// The Spanish text with each \N put in its place, in one pass so that a name holding "\2" stays as it is.
QString fill(const QRegularExpressionMatch& match, const Phrase& phrase)
{
    // Only a backslash followed by one digit is a reference, so groups \1 to \9 can be used; any
    // other backslash is copied.
    const QString spanish = QString::fromUtf8(phrase.spanish);
    QString text;
    for (qsizetype i = 0; i < spanish.size(); ++i) {
        if (spanish[i] == QLatin1Char('\\') && i + 1 < spanish.size() && spanish[i + 1].isDigit()) {
            const int group = spanish[++i].digitValue();
            const QString value = match.captured(group);
            // Group 1 and the name group always count as names, even in phrases with words, so
            // they are never translated.
            const bool word = phrase.words && group >= 2 && group != phrase.nameGroup;
            // Names and numbers go through spanishList, which changes only a closing ", N more"
            // and leaves a plain name or a digit string as it was.
            text += word ? spanishWord(value) : spanishList(value);
        } else {
            text += spanish[i];
        }
    }
    // Only the "started by" reason has a group 4, its byte count; in other phrases with words,
    // captured(4) is empty. For "...; hidden file of 1 bytes" the template gives "archivo oculto
    // de 1 bytes", and this makes it singular.
    if (phrase.words && match.captured(4) == QLatin1String("1"))
        text.replace(QStringLiteral(" de 1 bytes"), QStringLiteral(" de 1 byte"));
    return text;
}

// Compiles the patterns in table order, so entry i of the result goes with phrases[i], which is
// how spanishReason pairs each match with its template.
template <std::size_t N>
std::vector<QRegularExpression> patternsOf(const std::array<Phrase, N>& phrases)
{
    std::vector<QRegularExpression> patterns;
    for (const Phrase& phrase : phrases)
        patterns.emplace_back(QString::fromUtf8(phrase.english));
    return patterns;
}

// A function-local static is built on the first call, and C++ makes that first build safe when
// calls come from several threads.
const std::vector<QRegularExpression>& tailPatterns()
{
    static const std::vector<QRegularExpression> patterns = patternsOf(kTails);
    return patterns;
}

const std::vector<QRegularExpression>& reasonPatterns()
{
    static const std::vector<QRegularExpression> patterns = patternsOf(kReasons);
    return patterns;
}

} // namespace

QString spanishReason(const QString& reason)
{
    QString rest = reason;
    QStringList tails;
    // After each removed tail the search starts again from the first tail, because tails can come
    // in any order. For example, "starts X; itself hidden; ClamAV: Foo" loses "; ClamAV: Foo"
    // first and then "; itself hidden", which leaves "starts X".
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < kTails.size() && !more; ++i) {
            const QRegularExpressionMatch match = tailPatterns()[i].match(rest);
            if (match.hasMatch()) {
                // Prepending keeps the tails in their first order, although they are found from
                // the end backwards.
                tails.prepend(fill(match, kTails[i]));
                // capturedStart() with no argument is the start of the whole match, so the tail
                // and its separator are cut off together.
                rest.truncate(match.capturedStart());
                more = true;
            }
        }
    }
    // The first match wins, so specific reasons sit above general ones such as "starts (.+)", "not
    // scanned: (.+)" and the catch-all for unreadable shortcuts. For "starts X" the result is
    // "inicia X" followed by the Spanish tails.
    for (std::size_t i = 0; i < kReasons.size(); ++i) {
        const QRegularExpressionMatch match = reasonPatterns()[i].match(rest);
        if (match.hasMatch())
            return fill(match, kReasons[i]) + tails.join(QString());
    }
    // When the rest matches no reason, the whole input is returned, tails included, so a line is
    // never half translated.
    return reason;
}

} // namespace vt
