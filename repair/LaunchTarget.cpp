#include "repair/LaunchTarget.h"

#include "platform/RuntimeError.h"
#include "repair/ContentKind.h"

#include <algorithm>

namespace vt::repair {

namespace {

// One piece of a command line: a word, or one of cmd's operators ("&", "&&", "|", "||", "<", ">",
// ">>", "(", ")").
struct Token {
    QString text;
    bool quoted = false; // the word had double quotes (start's title is the first such word)
    bool isOperator = false;
};

bool endsWord(QChar c)
{
    return c == QLatin1Char('&') || c == QLatin1Char('|') || c == QLatin1Char('<') || c == QLatin1Char('>')
        || c == QLatin1Char('(') || c == QLatin1Char(')');
}

std::vector<Token> commandTokens(const QString& line)
{
    std::vector<Token> tokens;
    Token word;
    bool quoted = false;
    bool hasWord = false;
    const auto endWord = [&] {
        if (hasWord)
            tokens.push_back(word);
        word = {};
        hasWord = false;
    };
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            hasWord = true;
            word.quoted = true;
            continue;
        }
        if (!quoted && (c.isSpace() || endsWord(c))) {
            endWord();
            if (endsWord(c)) {
                // "&&", "||" and ">>" are one operator each.
                if (!tokens.empty() && tokens.back().isOperator && tokens.back().text.size() == 1
                    && tokens.back().text[0] == c && c != QLatin1Char('<') && c != QLatin1Char('(')
                    && c != QLatin1Char(')'))
                    tokens.back().text.append(c);
                else
                    tokens.push_back(Token {QString(c), false, true});
            }
            continue;
        }
        word.text.append(c);
        hasWord = true;
    }
    endWord();
    return tokens;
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

// A switch such as /c, /e:VBScript.Encode or //B, never a path ("/x.exe" is one).
bool isSwitch(const QString& word)
{
    if (!word.startsWith(QLatin1Char('/')))
        return false;
    return word.size() <= 3 || word.startsWith(QLatin1String("//")) || word.indexOf(QLatin1Char(':')) == 2;
}

// The text a powershell -EncodedCommand carries: Base64 of UTF-16LE.
QString decodedPowerShell(const QString& encoded)
{
    const QByteArray bytes = QByteArray::fromBase64(encoded.toLatin1());
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

constexpr int kDeepestEncoding = 2; // a command encoded inside an encoded command, and no deeper

// Walks the words of a command chain and notes the files of the drive it starts or opens.
class ChainReader {
public:
    ChainReader(VolumeRoot& root, const LaunchPlace& place, LaunchTarget& target)
        : m_root(root)
        , m_place(place)
        , m_target(target)
    {
    }

    // Reads `tokens`, which run under `host` (the program they are handed to; empty for a chain
    // of cmd's own).
    void read(const std::vector<Token>& tokens, const QString& host, int depth = 0)
    {
        std::vector<Token> segment;
        bool first = true;
        const bool underCmd = host.isEmpty() || host == QLatin1String("cmd") || host == QLatin1String("command");
        const auto flush = [&] {
            readSegment(segment, first ? host : QString(), depth);
            segment.clear();
            first = false;
        };
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            if (!token.isOperator) {
                segment.push_back(token);
                continue;
            }
            const bool redirect = token.text.startsWith(QLatin1Char('<')) || token.text.startsWith(QLatin1Char('>'));
            if (redirect && i + 1 < tokens.size() && !tokens[i + 1].isOperator) {
                // cmd runs what it reads from a file as commands; what is written to is not run.
                if (token.text == QLatin1String("<") && underCmd)
                    startNamed(tokens[i + 1].text);
                ++i;
                continue;
            }
            if (!redirect)
                flush();
        }
        flush();
    }

private:
    std::optional<VolumeEntry> find(const QString& word)
    {
        const auto components = drivePathComponents(word, m_place);
        return components ? m_root.find(*components) : std::nullopt;
    }

    // A file an interpreter is told to run: started whatever its name and bytes.
    void startNamed(const QString& word)
    {
        if (const auto found = find(word)) {
            if (found->isFile())
                addUnique(m_target.startedFiles, *found);
            else if (found->isFolder())
                addUnique(m_target.openedFolders, *found);
        }
    }

    // A file handed to a program: started when it runs, opened otherwise.
    void hand(const QString& word, bool interpreter)
    {
        const auto found = find(word);
        if (!found)
            return;
        if (found->isFolder())
            addUnique(m_target.openedFolders, *found);
        else if (found->isFile() && interpreter)
            addUnique(isRunnableFile(m_root, *found) ? m_target.startedFiles : m_target.openedFiles, *found);
    }

    void readSegment(const std::vector<Token>& words, const QString& host, int depth)
    {
        std::size_t i = 0;
        QString program = host;
        if (program.isEmpty()) {
            // cmd's own words before the program: cmd /c, start with its switches and title, call.
            bool startTitle = false;
            for (; i < words.size(); ++i) {
                const QString word = baseName(words[i].text);
                if (word == QLatin1String("cmd") || word == QLatin1String("command") || word == QLatin1String("call")
                    || isSwitch(words[i].text) || (startTitle && words[i].quoted)) {
                    startTitle = false;
                    continue;
                }
                if (word == QLatin1String("start")) {
                    startTitle = true;
                    continue;
                }
                break;
            }
            if (i == words.size())
                return;
            program = words[i].text;
            ++i;
            if (const auto found = find(program)) {
                if (found->isFolder())
                    addUnique(m_target.openedFolders, *found);
                else if (found->isFile())
                    addUnique(isRunnableFile(m_root, *found) ? m_target.startedFiles : m_target.openedFiles, *found);
            }
        }
        readArguments(baseName(program), {words.begin() + static_cast<std::ptrdiff_t>(i), words.end()}, depth);
    }

    void readArguments(const QString& host, const std::vector<Token>& args, int depth)
    {
        if (host == QLatin1String("cmd") || host == QLatin1String("command")) {
            // cmd /c "a && b" takes the quotes off and runs what they hold as a chain of its own.
            std::vector<Token> chain;
            for (const Token& arg : args) {
                if (!arg.quoted || !arg.text.contains(QLatin1Char(' ')) || depth >= kDeepestEncoding
                    || find(arg.text)) {
                    chain.push_back(arg);
                    continue;
                }
                const std::vector<Token> inner = commandTokens(arg.text);
                chain.insert(chain.end(), inner.begin(), inner.end());
            }
            read(chain, QString(), depth + 1);
            return;
        }
        const bool interpreter = isInterpreter(host);
        bool scriptNamed = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const QString& word = args[i].text;
            const QString lower = word.toLower();
            if (host == QLatin1String("rundll32")) {
                // "rundll32 file,Entry args": the DLL is the part before the comma, whatever its name.
                if (!scriptNamed && !isSwitch(word)) {
                    startNamed(word.section(QLatin1Char(','), 0, 0));
                    scriptNamed = true;
                }
                continue;
            }
            if (host == QLatin1String("regsvr32")) {
                if (lower.startsWith(QLatin1String("/i:")))
                    startNamed(word.mid(3));
                else if (!isSwitch(word))
                    startNamed(word);
                continue;
            }
            if (host == QLatin1String("wscript") || host == QLatin1String("cscript")
                || host == QLatin1String("mshta")) {
                // The first word that is no switch is the script, run by the engine /e: names
                // whatever its extension; the words after it are the script's own.
                if (isSwitch(word))
                    continue;
                if (!scriptNamed)
                    startNamed(word);
                else
                    hand(word, true);
                scriptNamed = true;
                continue;
            }
            if (host == QLatin1String("powershell") || host == QLatin1String("pwsh")) {
                const bool takesNext = i + 1 < args.size();
                if ((lower == QLatin1String("-file") || lower == QLatin1String("-f")) && takesNext) {
                    startNamed(args[++i].text);
                    continue;
                }
                if ((lower == QLatin1String("-encodedcommand") || lower == QLatin1String("-enc")
                     || lower == QLatin1String("-e") || lower == QLatin1String("-ec"))
                    && takesNext) {
                    const QString decoded = decodedPowerShell(args[++i].text);
                    if (depth < kDeepestEncoding)
                        read(commandTokens(decoded), QStringLiteral("powershell"), depth + 1);
                    continue;
                }
                if (word.startsWith(QLatin1Char('-')))
                    continue;
                hand(word, true);
                continue;
            }
            if (isSwitch(word))
                continue;
            hand(word, interpreter);
        }
    }

    VolumeRoot& m_root;
    const LaunchPlace& m_place;
    LaunchTarget& m_target;
};

} // namespace

LaunchPlace placeOfRoot(const VolumeRoot& root)
{
    LaunchPlace place;
    const QString& shown = root.shown();
    if (shown.size() == 3 && shown[0].isLetter() && shown[0].unicode() < 0x80 && shown[1] == QLatin1Char(':')
        && shown[2] == QLatin1Char('\\'))
        place.driveLetter = shown[0].toUpper();
    return place;
}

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
    const ContentKind kind = contentKindOf(root, entry);
    return isExecutableKind(kind) && kind != ContentKind::Shortcut && kind != ContentKind::InternetShortcut;
}

QStringList splitCommandWords(const QString& line)
{
    QStringList words;
    for (const Token& token : commandTokens(line))
        if (!token.isOperator)
            words.append(token.text);
    return words;
}

std::optional<QStringList> drivePathComponents(const QString& word, const LaunchPlace& place)
{
    QString path = word.trimmed();
    if (path.isEmpty() || path.contains(QLatin1String("://")) || path.startsWith(QLatin1String("\\\\"))
        || path.startsWith(QLatin1String("//")))
        return std::nullopt;
    QStringList components = place.folder;
    bool fromFolder = true;
    // %cd% (cmd's working folder) and %~dp0 (the folder of the command file, ending in a
    // backslash) stand for the working folder; any other variable names a place off the drive.
    for (const char* variable : {"%cd%", "%~dp0"}) {
        if (path.startsWith(QLatin1String(variable), Qt::CaseInsensitive)) {
            path = path.mid(qsizetype(qstrlen(variable)));
            while (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/')))
                path.remove(0, 1);
            break;
        }
    }
    if (path.contains(QLatin1Char('%')))
        return std::nullopt;
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) {
        if (!place.driveLetter.isNull() && path[0].toUpper() != place.driveLetter.toUpper())
            return std::nullopt;
        path = path.mid(2);
        fromFolder = false;
    } else if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/'))) {
        fromFolder = false;
    }
    if (!fromFolder)
        components.clear();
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
        if (part == QLatin1String("..")) {
            if (components.isEmpty())
                return std::nullopt; // above the root
            components.removeLast();
            continue;
        }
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

LaunchTarget analyseLaunch(const QString& program, const QString& arguments, VolumeRoot& root, const LaunchPlace& place)
{
    LaunchTarget target;
    target.program = program;
    target.interpreter = isInterpreter(program);
    if (const auto components = drivePathComponents(program, place)) {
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
    const QString host = target.interpreter ? baseName(program) : QStringLiteral("(program)");
    ChainReader(root, place, target).read(commandTokens(arguments), host);
    return target;
}

LaunchTarget analyseCommandLine(const QString& commandLine, VolumeRoot& root, const LaunchPlace& place)
{
    const QString line = commandLine.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
        if (close > 0)
            return analyseLaunch(line.mid(1, close - 1), line.mid(close + 1), root, place);
        return analyseLaunch(line.mid(1), QString(), root, place);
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
        const auto components = drivePathComponents(candidate, place);
        if (!components)
            continue;
        const auto found = root.find(*components);
        if (found && found->isFile())
            return analyseLaunch(candidate, pieces.mid(count).join(QLatin1Char(' ')), root, place);
    }
    const QStringList words = splitCommandWords(line);
    if (words.isEmpty())
        return {};
    const auto blank = std::find_if(line.begin(), line.end(), [](QChar c) { return c.isSpace(); });
    const qsizetype firstBlank = blank == line.end() ? -1 : blank - line.begin();
    return analyseLaunch(words.first(), firstBlank < 0 ? QString() : line.mid(firstBlank + 1), root, place);
}

} // namespace vt::repair
