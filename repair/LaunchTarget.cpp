#include "repair/LaunchTarget.h"

#include "platform/RuntimeError.h"

#include <algorithm>

namespace vt::repair {

namespace {

bool endsWord(QChar c)
{
    return c == QLatin1Char('&') || c == QLatin1Char('|') || c == QLatin1Char('<') || c == QLatin1Char('>')
        || c == QLatin1Char('(') || c == QLatin1Char(')');
}

QString baseName(const QString& program)
{
    QString name = program;
    name.remove(QLatin1Char('"'));
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    name = name.mid(cut + 1).toLower();
    for (const char* suffix : {".exe", ".com"})
        if (name.endsWith(QLatin1String(suffix)))
            name.chop(4);
    return name;
}

void addUnique(std::vector<VolumeEntry>& list, const VolumeEntry& entry)
{
    for (const VolumeEntry& known : list)
        if (known.path == entry.path)
            return;
    list.push_back(entry);
}

bool isSwitch(const QString& word)
{
    return word.startsWith(QLatin1Char('/')) && word.size() <= 3;
}

} // namespace

bool isRunnableFile(VolumeRoot& root, const VolumeEntry& entry)
{
    static const QStringList kRunnable {"exe", "com", "scr", "pif", "bat", "cmd", "vbs", "vbe",
                                        "js",  "jse", "wsf", "wsh", "ps1", "hta", "cpl", "msi"};
    if (!entry.isFile())
        return false;
    const QString name = decodeName(entry.name());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && kRunnable.contains(name.mid(dot + 1).toLower()))
        return true;
    QByteArray head;
    skipOnError([&] { head = root.read(entry.path, 2); });
    return head == "MZ";
}

QStringList splitCommandWords(const QString& line)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool hasWord = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            hasWord = true;
            continue;
        }
        if (!quoted && (c.isSpace() || endsWord(c))) {
            if (hasWord)
                words.append(word);
            word.clear();
            hasWord = false;
            continue;
        }
        word.append(c);
        hasWord = true;
    }
    if (hasWord)
        words.append(word);
    return words;
}

std::optional<QStringList> drivePathComponents(const QString& word)
{
    QString path = word.trimmed();
    if (path.isEmpty() || path.contains(QLatin1Char('%')) || path.contains(QLatin1String("://"))
        || path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")))
        return std::nullopt;
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        path = path.mid(2);
    QStringList components;
    // Split by hand: a regular expression finds nothing in text that is not valid UTF-16 (a lone
    // surrogate from a UTF-16 autorun.inf), which would leave the separators inside one component.
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i)
        if (i == path.size() || path[i] == QLatin1Char('\\') || path[i] == QLatin1Char('/')) {
            if (i > start)
                parts.append(path.mid(start, i - start));
            start = i + 1;
        }
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return std::nullopt;
        components.append(part);
    }
    if (components.isEmpty())
        return std::nullopt;
    return components;
}

bool isInterpreter(const QString& program)
{
    static const QStringList kInterpreters {
        QStringLiteral("cmd"),     QStringLiteral("command"),    QStringLiteral("wscript"),
        QStringLiteral("cscript"), QStringLiteral("powershell"), QStringLiteral("pwsh"),
        QStringLiteral("mshta"),   QStringLiteral("rundll32"),   QStringLiteral("regsvr32")};
    return kInterpreters.contains(baseName(program));
}

LaunchTarget analyseLaunch(const QString& program, const QString& arguments, VolumeRoot& root)
{
    LaunchTarget target;
    target.program = program;
    target.interpreter = isInterpreter(program);
    if (const auto components = drivePathComponents(program)) {
        if (const auto found = root.find(*components)) {
            if (found->isFile()) {
                target.programOnDrive = found;
                addUnique(target.startedFiles, *found);
            } else if (found->isFolder()) {
                addUnique(target.openedFolders, *found);
            }
        } else if (!target.interpreter && !program.contains(QLatin1Char(':'))) {
            target.notOnDrive.append(components->join(QLatin1Char('\\')));
        }
    }
    // An interpreter runs what its arguments name; other programs are handed documents, which
    // are noted only when they are folders of the drive (the decoy that opens the hidden folder).
    for (const QString& word : splitCommandWords(arguments)) {
        if (isSwitch(word))
            continue;
        const auto components = drivePathComponents(word);
        if (!components)
            continue;
        const auto found = root.find(*components);
        if (!found)
            continue;
        if (found->isFolder())
            addUnique(target.openedFolders, *found);
        else if (found->isFile() && target.interpreter)
            addUnique(isRunnableFile(root, *found) ? target.startedFiles : target.openedFiles, *found);
    }
    return target;
}

LaunchTarget analyseCommandLine(const QString& commandLine, VolumeRoot& root)
{
    const QString line = commandLine.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        if (close > 0)
            return analyseLaunch(line.mid(1, close - 1), line.mid(close + 1), root);
        return analyseLaunch(line.mid(1), QString(), root);
    }
    // Unquoted: try "a", "a b", "a b c" ... as Windows does, and take the first file that exists.
    // Windows starts no program from a longer path than MAX_PATH, so the runs stop there.
    const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString candidate;
    for (qsizetype count = 1; count <= pieces.size(); ++count) {
        if (count > 1)
            candidate += QLatin1Char(' ');
        candidate += pieces[count - 1];
        if (candidate.size() > kLongestProgramPath)
            break;
        const auto components = drivePathComponents(candidate);
        if (!components)
            continue;
        const auto found = root.find(*components);
        if (found && found->isFile())
            return analyseLaunch(candidate, pieces.mid(count).join(QLatin1Char(' ')), root);
    }
    const QStringList words = splitCommandWords(line);
    if (words.isEmpty())
        return {};
    const auto blank = std::find_if(line.begin(), line.end(), [](QChar c) { return c.isSpace(); });
    const qsizetype firstBlank = blank == line.end() ? -1 : blank - line.begin();
    return analyseLaunch(words.first(), firstBlank < 0 ? QString() : line.mid(firstBlank + 1), root);
}

} // namespace vt::repair
