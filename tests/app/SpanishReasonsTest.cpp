/*
 * Checks that spanishReason turns each English finding reason into its Spanish wording while the
 * parts taken from the drive stay exactly as they were: file and shortcut names, paths, byte
 * counts and signature names. The table holds one English reason and its expected Spanish text per
 * entry. The entries include composite reasons joined by "; ", scan notes added after a reason or
 * standing alone, and a shortcut reader's low-level error that becomes a fixed Spanish phrase
 * rather than being kept. A single loop feeds each English reason through the function and
 * compares the whole result.
 */
#include "app/SpanishReasons.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Several entries pin down details that a word-for-word swap would miss. "1 bytes" must come out
// as "1 byte", and "Windows program of 44 bytes" moves the adjectives, becoming "programa de
// Windows oculto y de sistema de 44 bytes". In "ClamAV: y.lnk" the text after the colon stays as
// it is, even though it sits between phrases that are translated. A leading article such as "a
// hidden and system VBScript" is dropped in the Spanish, while "a recycle bin" and "a folder" keep
// theirs.
TEST(SpanishReasonsTest, SaysEveryReasonInSpanishAndKeepsTheDrivesNames)
{
    // Plain C strings keep the table compact. Both sides go through QString::fromUtf8, which the
    // Spanish side needs because it holds accented letters such as "está" and "opción"; reading
    // them as Latin-1 would garble them.
    const struct {
        // The reason as an inspection writes it, including names from the drive with their
        // backslashes.
        const char* english;
        // The exact Spanish text expected. It is compared as a whole string, so spacing and
        // punctuation must match too.
        const char* spanish;
    } cases[] = {
        {"starts RECYCLER\\S-1-5-21\\jwgkvsq.exe, hidden on this drive; itself hidden and system",
         "inicia RECYCLER\\S-1-5-21\\jwgkvsq.exe, oculto en esta unidad; además está oculto y es de sistema"},
        {"starts gone.exe, not a file of this drive; itself system",
         "inicia gone.exe, que no es un archivo de esta unidad; además es de sistema"},
        {"starts setup.exe", "inicia setup.exe"},
        {"starts nothing: only a label and an icon", "no inicia nada: solo un nombre y un icono"},
        {"starts nothing", "no inicia nada"},
        {"named by autorun.inf, not on this drive", "nombrado en autorun.inf, no está en esta unidad"},
        {"started by autorun.inf, Photos.lnk; hidden and system Windows program of 44 bytes",
         "iniciado por autorun.inf, Photos.lnk; programa de Windows oculto y de sistema de 44 bytes"},
        {"started by run.lnk; visible file of 1 bytes", "iniciado por run.lnk; archivo visible de 1 byte"},
        {"started by Project.lnk; hidden and system encoded script of 53 bytes",
         "iniciado por Project.lnk; script codificado oculto y de sistema de 53 bytes"},
        {"starts C:\\Windows\\System32\\cmd.exe with a.exe, b.exe, c.exe, 2 more of this drive, in place of the "
         "hidden item Photos",
         "inicia C:\\Windows\\System32\\cmd.exe con a.exe, b.exe, c.exe, 2 más de esta unidad, en lugar del "
         "elemento oculto Photos"},
        {"starts the program tool.exe of this drive", "inicia el programa tool.exe de esta unidad"},
        {"points to C:\\Program Files\\App\\app.exe", "apunta a C:\\Program Files\\App\\app.exe"},
        {"points to nothing", "no apunta a nada"},
        {"too large to be a shortcut", "demasiado grande para ser un acceso directo"},
        {"cannot be read as a shortcut: liblnk_file_header_read_data: unsupported header size: 77",
         "no se puede leer como acceso directo: está dañado"},
        {"cannot be read as a shortcut: it ends within a shortcut's header",
         "no se puede leer como acceso directo: se acaba dentro de la cabecera de un acceso directo"},
        {"cannot be read as a shortcut: its item list claims 65535 bytes, more than the file holds",
         "no se puede leer como acceso directo: su lista de elementos dice ocupar 65535 bytes, más de los que tiene "
         "el archivo"},
        {"cannot be read as a shortcut: an extra data block claims 4096 bytes, more than the file holds",
         "no se puede leer como acceso directo: uno de sus bloques de datos dice ocupar 4096 bytes, más de los que "
         "tiene el archivo"},
        {"hidden and system, as the shortcut virus hides the user's items; a planted shortcut stands in for it",
         "oculto y de sistema, como el virus de los accesos directos oculta los elementos del usuario; un acceso "
         "directo plantado ocupa su lugar"},
        {"hidden and system inside a blank-named folder",
         "oculto y de sistema dentro de una carpeta de nombre en blanco"},
        {"a folder with a blank name, as the shortcut virus makes to hide the user's items in",
         "una carpeta de nombre en blanco, como las que crea el virus de los accesos directos para ocultar dentro "
         "los elementos del usuario"},
        {"Windows' own entry; keeps its attributes", "entrada propia de Windows; conserva sus atributos"},
        {"a boot loader's own file; keeps its attributes",
         "archivo propio de un cargador de arranque; conserva sus atributos"},
        {"macOS's own entry; keeps its attributes", "entrada propia de macOS; conserva sus atributos"},
        {"cannot see attributes on this volume: hidden items look like visible ones",
         "no se ven los atributos en este volumen: los elementos ocultos parecen visibles"},
        {"this volume leaves hidden items out of its folder listings (ntfs-3g's hide_hid_files, ntfs3's nohidden): "
         "only those that autorun.inf or a shortcut names are found, and the user's hidden items cannot be shown "
         "again; mount the drive without that option and repair it again",
         "este volumen deja los elementos ocultos fuera de los listados de sus carpetas (hide_hid_files de ntfs-3g, "
         "nohidden de ntfs3): solo se encuentran los que nombra autorun.inf o un acceso directo, y los elementos "
         "ocultos del usuario no pueden volver a verse; monte la unidad sin esa opción y repárela de nuevo"},
        {"hidden, as the shortcut virus hides the user's items; a planted shortcut stands in for it",
         "oculto, como el virus de los accesos directos oculta los elementos del usuario; un acceso directo "
         "plantado ocupa su lugar"},
        {"system, as the shortcut virus hides the user's items",
         "de sistema, como el virus de los accesos directos oculta los elementos del usuario"},
        {"hidden inside a blank-named folder", "oculto dentro de una carpeta de nombre en blanco"},
        {"system inside a blank-named folder", "de sistema dentro de una carpeta de nombre en blanco"},
        {"starts setup.exe, sources\\SetupError.exe, visible on this drive, as an installer does",
         "inicia setup.exe, sources\\SetupError.exe, visible en esta unidad, como hace un "
         "instalador"},
        {"a recycle bin that holds more than recycle data: RECYCLER\\x.exe; keeps its attributes",
         "una papelera de reciclaje que guarda más que datos de la papelera: RECYCLER\\x.exe; conserva sus atributos"},
        {"a folder, as vaccine tools make to keep autorun.inf from being written; left alone",
         "una carpeta, como las que crean las herramientas de vacuna para que no se pueda escribir autorun.inf; se "
         "deja como está"},
        {"a Windows program inside a recycle bin, which holds only deleted files",
         "programa de Windows dentro de una papelera de reciclaje, que solo guarda archivos borrados"},
        {"a Windows program named after the hidden folder hidden beside it, to be opened in its place",
         "programa de Windows con el nombre de la carpeta oculta hidden que está a su lado, para que se abra en su "
         "lugar"},
        {"a hidden and system VBScript that nothing on this drive starts any more",
         "VBScript oculto y de sistema que ya nada de esta unidad inicia"},
        {"an encoded script under the name of a document", "script codificado con nombre de documento"},
        {"a recycle bin used as a hiding place; what it hid goes to the quarantine: RECYCLER\\S-1-5-21-1\\x.exe; keeps its "
         "attributes",
         "una papelera de reciclaje usada como escondite; lo que escondía pasa a la cuarentena: "
         "RECYCLER\\S-1-5-21-1\\x.exe; conserva sus atributos"},
        {"a hidden and system file that Windows runs for its name, and that nothing on this drive starts any more",
         "archivo oculto y de sistema que Windows ejecuta por su nombre y que ya nada de esta unidad inicia"},
        {"a Windows program that carries a folder's icon, to be opened as if it were a folder",
         "programa de Windows con el icono de una carpeta, para que se abra como si fuera una carpeta"},
        // What the signature scan adds, alone or after the reason: the signature's name as ClamAV gives it.
        {"started by autorun.inf; hidden and system Windows program of 15 bytes; ClamAV: Win.Worm.Gamarue-1",
         "iniciado por autorun.inf; programa de Windows oculto y de sistema de 15 bytes; ClamAV: Win.Worm.Gamarue-1"},
        {"ClamAV: Vbs.Worm.Jenxcus-1.UNOFFICIAL", "ClamAV: Vbs.Worm.Jenxcus-1.UNOFFICIAL"},
        {"a hidden and system Windows program that nothing on this drive starts any more; not scanned: larger than "
         "64 MB",
         "programa de Windows oculto y de sistema que ya nada de esta unidad inicia; no analizado: mayor de 64 MB"},
        {"started by x; ClamAV: y.lnk; visible file of 3 bytes; not scanned: took longer than 20 seconds",
         "iniciado por x; ClamAV: y.lnk; archivo visible de 3 bytes; no analizado: tardaba más de 20 segundos"},
        {"not scanned: larger than 1 MB", "no analizado: mayor de 1 MB"},
        {"a Windows program under the name of a document; scanned in part: what it holds goes past the scan's bounds",
         "programa de Windows con nombre de documento; analizado en parte: lo que contiene supera los límites del "
         "análisis"},
        // A name that looks like a placeholder or a phrase stays the drive's own.
        {"starts \\2 \\1.exe", "inicia \\2 \\1.exe"},
    };
    // EXPECT_EQ rather than ASSERT_EQ lets every mistranslated entry fail in one run, and
    // streaming the English text names which entry failed.
    for (const auto& c : cases)
        EXPECT_EQ(spanishReason(QString::fromUtf8(c.english)), QString::fromUtf8(c.spanish)) << c.english;
}

} // namespace
} // namespace vt
