/*
 * Tells a file's kind from its first bytes alone. An "MZ" head is split into Windows and DOS
 * programs by whether its header offset points at a PE signature, a fixed link header marks a
 * shortcut, and a head that reads as text is checked for script markers and scored per language.
 * contentKindOf reads that head through the volume; the word and name helpers serve the reasons
 * and name checks of the inspection.
 */
#include "repair/ContentKind.h"

#include "platform/RuntimeError.h"
#include "repair/VolumeRoot.h"

#include <QStringList>

#include <array>

namespace vt::repair {

namespace {

constexpr qsizetype kPeOffsetField = 0x3C;

quint32 littleEndian32(QByteArrayView bytes, qsizetype at)
{
    // The bytes are read from the highest down: 80 00 00 00 at the offset gives 0x80, which is
    // 128. The caller must make sure four bytes exist at `at`.
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

ContentKind programKind(QByteArrayView head)
{
    // Reading the offset field needs 0x40, which is 64 bytes; a shorter "MZ" head is a DOS
    // program.
    if (head.size() < kPeOffsetField + 4)
        return ContentKind::DosProgram;
    const quint32 peAt = littleEndian32(head, kPeOffsetField);
    // The signature must fit in the head that was read. With a 4096-byte head, an offset of 5000
    // makes it a DOS program.
    if (peAt > quint32(head.size() - 4))
        return ContentKind::DosProgram;
    return head.sliced(peAt, 4) == QByteArrayView("PE\0\0", 4) ? ContentKind::WindowsProgram : ContentKind::DosProgram;
}

// The head as text: UTF-16 when it says so by its byte-order mark, otherwise UTF-8 (or Latin-1,
// which reads the same for the ASCII words looked for). Binary data (NUL bytes in 8-bit text) is
// no text at all.
std::optional<QString> headText(QByteArrayView head)
{
    // Only the little-endian mark is recognised, and an odd last byte is dropped by the halving.
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF && static_cast<unsigned char>(head[1]) == 0xFE)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(head.data() + 2), (head.size() - 2) / 2);
    // 8-bit text holds no NUL, so any NUL means binary data and no text.
    if (head.contains('\0'))
        return std::nullopt;
    // Invalid UTF-8 is replaced rather than refused, so a Latin-1 file still yields its ASCII
    // words.
    return QString::fromUtf8(head);
}

// How many of the words occur in the text.
int score(const QString& text, std::initializer_list<const char*> words)
{
    // Distinct words are counted, not their occurrences: "dim " ten times scores 1.
    int found = 0;
    for (const char* word : words)
        if (text.contains(QLatin1String(word)))
            ++found;
    return found;
}

ContentKind scriptKind(const QString& original)
{
    // The text is lower-cased once, so all markers are written in lower case. The fixed markers
    // below win over any score, in the order checked.
    const QString text = original.toLower();
    if (text.contains(QLatin1String("#@~^")))
        return ContentKind::EncodedScript;
    if (text.contains(QLatin1String("<hta:application")))
        return ContentKind::HtmlApplication;
    if (text.trimmed().startsWith(QLatin1String("[internetshortcut]")))
        return ContentKind::InternetShortcut;
    if (text.trimmed().startsWith(QLatin1String("@echo off")))
        return ContentKind::BatchScript;
    // Two marks of one language make a script of it: one alone turns up in ordinary prose.
    const int vb = score(text,
                         {"createobject(", "wscript.", "on error resume next", "end sub", "end function",
                          "executeglobal", "execute(", "chr(", "vbcrlf", "dim ", "getobject(", "msgbox "});
    const int js = score(text,
                         {"activexobject(", "wscript.", "function(", "function ", "var ", "eval(", "};", "getobject(",
                          "new activexobject"});
    const int batch = score(text,
                            {"@echo", "%~dp0", "%cd%", "goto ", "attrib ", "start \"\"", "if exist ", ">nul", "cmd /c",
                             "start %", "copy /y", "%~"});
    const int shell = score(text,
                            {"$env:", "invoke-expression", "iex ", "iex(", "new-object ", "start-process",
                             "-executionpolicy", "[system.", "[convert]::", "$psscriptroot", "downloadstring("});
    // Some words ("wscript.", "getobject(") score for both VBScript and JScript. If no language
    // reaches 2, the text is plain.
    const int best = std::max({vb, js, batch, shell});
    if (best < 2)
        return ContentKind::Other;
    // VBScript needs a strict lead, so a tie goes to JScript: vb 2 and js 2 give JScript, vb 3 and
    // js 1 give VbScript.
    if (best == vb && vb > js)
        return ContentKind::VbScript;
    if (best == js)
        return ContentKind::JScript;
    if (best == vb)
        return ContentKind::VbScript;
    // Reached with vb and js below best: batch 2 and shell 2 give BatchScript, and only a strict
    // PowerShell lead gives PowerShellScript.
    return best == batch ? ContentKind::BatchScript : ContentKind::PowerShellScript;
}

} // namespace

ContentKind contentKind(QByteArrayView head)
{
    // Only the first kContentHeadSize (4096) bytes are looked at, so a longer read gives the same
    // kind.
    head = head.first(std::min<qsizetype>(head.size(), kContentHeadSize));
    if (head.startsWith("MZ"))
        return programKind(head);
    static constexpr char kLinkHeader[] = "\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46";
    // sizeof - 1 leaves out the literal's terminating NUL. The explicit length keeps the embedded
    // NULs in the comparison.
    if (head.startsWith(QByteArrayView(kLinkHeader, sizeof kLinkHeader - 1)))
        return ContentKind::Shortcut;
    if (const auto text = headText(head))
        return scriptKind(*text);
    return ContentKind::Other;
}

bool isExecutableKind(ContentKind kind)
{
    // Every kind but Other counts, DOS programs and internet shortcuts included.
    return kind != ContentKind::Other;
}

QString contentKindWords(ContentKind kind)
{
    switch (kind) {
    case ContentKind::Other:
        return QStringLiteral("data");
    case ContentKind::WindowsProgram:
        return QStringLiteral("Windows program");
    case ContentKind::DosProgram:
        return QStringLiteral("DOS program");
    case ContentKind::EncodedScript:
        return QStringLiteral("encoded script");
    case ContentKind::VbScript:
        return QStringLiteral("VBScript");
    case ContentKind::JScript:
        return QStringLiteral("JScript");
    case ContentKind::BatchScript:
        return QStringLiteral("command script");
    case ContentKind::PowerShellScript:
        return QStringLiteral("PowerShell script");
    case ContentKind::HtmlApplication:
        return QStringLiteral("HTML application");
    case ContentKind::Shortcut:
        return QStringLiteral("shortcut");
    case ContentKind::InternetShortcut:
        return QStringLiteral("internet shortcut");
    }
    // Reached only for a value outside the enumerators, which gives empty text.
    return QString();
}

ContentKind contentKindOf(VolumeRoot& root, const VolumeEntry& entry)
{
    // Folders and anything that is not a plain file are not read.
    if (!entry.isFile())
        return ContentKind::Other;
    QByteArray head;
    skipOnError([&] { head = root.read(entry.path, kContentHeadSize); });
    // If the read leaves head empty, the text path gets an empty string, every score is 0 and the
    // kind is Other.
    return contentKind(head);
}

bool isExecutableContent(VolumeRoot& root, const VolumeEntry& entry)
{
    return isExecutableKind(contentKindOf(root, entry));
}

bool nameSaysDocument(const QString& name)
{
    static const QStringList kDocuments {"doc", "docx", "xls", "xlsx", "ppt", "pptx", "pdf", "txt", "rtf",
                                         "odt", "ods",  "odp", "csv",  "jpg", "jpeg", "png", "gif", "bmp",
                                         "tif", "tiff", "mp3", "wav",  "mp4", "avi",  "mkv", "mov", "wmv"};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps ".pdf" from counting as a document. Only the last extension counts, trimmed
    // and lower-cased: "Report.PDF " is a document, "a.pdf.exe" is not.
    return dot > 0 && kDocuments.contains(name.mid(dot + 1).trimmed().toLower());
}

} // namespace vt::repair
