// Sticks made to trip the inspection up: autorun.inf that is no file, names longer than a volume
// allows, escapes and newlines in names, names that are not UTF-8, a folder that cannot be opened.
// Each one is reported on its own line, the rest of the drive is still judged, and nothing outside
// the drive is read or changed.
#include "repair/DriveInspector.h"
#include "repair/InspectionText.h"
#include "repair/ShownText.h"
#include "repair/VolumeRoot.h"

#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

namespace vt::repair {
namespace {

using test::infected::put;
// Attribute bits handed to the fake attribute store; each entry the worm hides gets H | S, the
// mask 6, which the inspector reads in place of real attributes.
constexpr int H = 2, S = 4;

// A file beside the drive that a hostile entry points at; it must come through untouched.
struct OutsideFile {
    // Writes a known content, sets mode 0464 and pins both timestamps to one fixed second, then
    // records state() as the baseline that every test compares against at its end.
    explicit OutsideFile(const QString& where)
        : path(where)
    {
        put(path, "the user's own file\n");
        ::chmod(QFile::encodeName(path).constData(), 0464);
        // Access time is pinned too, but state() leaves it out, so an inspector that only reads
        // the file leaves the baseline equal, while any write, chmod or mtime change alters it.
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        before = state();
    }
    // Describes the file as its content in hex, its mode in octal and its mtime seconds. lstat
    // does not follow links, so a link swapped in for the file would show a different mode.
    QString state() const
    {
        struct stat status { };
        ::lstat(QFile::encodeName(path).constData(), &status);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QStringLiteral("%1 mode %2 mtime %3")
            .arg(QString::fromLatin1(file.readAll().toHex()))
            .arg(status.st_mode, 0, 8)
            .arg(status.st_mtim.tv_sec);
    }
    QString path;
    QString before;
};

// Each test gets a fresh temporary folder with the stick folder and the outside file side by side.
// Members are built in declaration order, so m_outer exists before m_outside writes into it.
class HostileStickTest : public ::testing::Test {
protected:
    HostileStickTest()
        : m_outside(m_outer.filePath(QStringLiteral("thesis.docx")))
    {
        // The stick is a subfolder, so the outside file sits next to it: within reach of a link or
        // .. from the stick, yet outside the root that is inspected.
        QDir(m_outer.path()).mkdir(QStringLiteral("stick"));
        m_root = m_outer.filePath(QStringLiteral("stick"));
    }

    // What the shortcut virus leaves besides the hostile entry: a hidden folder, the shortcut that
    // stands in for it and the hidden program it starts.
    void plantTheUsualWorm()
    {
        const QDir dir(m_root);
        // The worm program's path and the Photos.lnk content come from the shared infected-drive
        // helpers; planted("Photos") makes the shortcut that takes the place of the hidden Photos
        // folder.
        put(dir.filePath(test::infected::kProgram), "MZ\x90 program");
        put(dir.filePath(QStringLiteral("Photos/holiday.jpg")), "\xFF\xD8\xFF photo");
        put(dir.filePath(QStringLiteral("Photos.lnk")), test::infected::planted(QStringLiteral("Photos")));
        // Attributes are set by path in the fake store, not on disk, so the hidden and system
        // flags exist only in the inspector's view of the stick.
        m_attributes.set(dir.filePath(QStringLiteral("RECYCLER")), H | S);
        m_attributes.set(dir.filePath(test::infected::kProgram), H | S);
        m_attributes.set(dir.filePath(QStringLiteral("Photos")), H | S);
    }

    InspectionReport inspect()
    {
        const auto root = VolumeRoot::open(m_root, QStringLiteral("E:\\"), m_attributes);
        return DriveInspector(*root).inspect();
    }

    // Maps each finding's shown path to "kind verdict action", for example "shortcut malicious
    // quarantine". A later finding with the same shown path overwrites an earlier one, so only the
    // last one per name is checked.
    static std::map<QString, QString> summary(const InspectionReport& report)
    {
        std::map<QString, QString> lines;
        for (const Finding& f : report.findings)
            lines[f.shown]
                = QStringLiteral("%1 %2 %3").arg(kindName(f.kind), verdictName(f.verdict), actionName(f.action));
        return lines;
    }

    QTemporaryDir m_outer;
    OutsideFile m_outside;
    QString m_root;
    test::FakeEntryAttributes m_attributes;
};

// Every line of the text report is printable and short, whatever the names hold.
void expectPrintable(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The bound depends only on kShownTextLimit, not on the input, so a line holding a name of
        // a megabyte fails it unless the report cuts names to that limit.
        EXPECT_LE(line.size(), 12 + kShownTextLimit * 6 + 40) << line.left(80).toStdString();
        // Rejects C0 controls, DEL and the C1 range U+0080 to U+009F. Any of these, printed raw,
        // could move a terminal's cursor or begin an escape sequence.
        for (const QChar c : line)
            EXPECT_FALSE(c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
                << "raw control character " << int(c.unicode()) << " in " << line.left(80).toStdString();
    }
}

// Replaces autorun.inf with each kind of entry that is neither file nor folder, in turn. It must
// be reported unreadable with no action, the usual worm must still be judged, and the outside file
// must stay as it was.
TEST_F(HostileStickTest, ReportsAnAutorunThatIsNoFileAndJudgesTheRest)
{
    struct Case {
        const char* name;
        std::function<bool(const QByteArray& path, const QByteArray& outside)> make; // false: cannot here
        QString reason;
    };
    const std::vector<Case> cases {
        {"symbolic link to itself",
         [](const QByteArray& p, const QByteArray&) { return ::symlink("autorun.inf", p) == 0; },
         "a symbolic link, not a file or folder; not opened"},
        {"symbolic link out of the drive",
         [](const QByteArray& p, const QByteArray& outside) { return ::symlink(outside, p) == 0; },
         "a symbolic link, not a file or folder; not opened"},
        {"named pipe", [](const QByteArray& p, const QByteArray&) { return ::mkfifo(p, 0644) == 0; },
         "a named pipe (FIFO), not a file or folder; not opened"},
        {"device (the terminal)",
         [](const QByteArray& p, const QByteArray&) { return ::mknod(p, S_IFCHR | 0666, makedev(5, 0)) == 0; },
         "a device, not a file or folder; not opened"},
        {"socket",
         [](const QByteArray& p, const QByteArray&) {
             // The address must fit sun_path together with its closing zero, hence >= rather than
             // >. The zero comes from value-initialising address, since the copy writes only
             // p.size() bytes.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address {};
             address.sun_family = AF_UNIX;
             if (fd < 0 || size_t(p.size()) >= sizeof address.sun_path)
                 return false;
             std::copy(p.begin(), p.end(), address.sun_path);
             // Binding creates the socket entry at the path. Closing the descriptor afterwards
             // leaves that entry in place, which is all the case needs.
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         },
         "a socket, not a file or folder; not opened"},
    };
    plantTheUsualWorm();
    // One path serves every case; its entry is replaced at the start of each loop.
    const QByteArray autorun = QFile::encodeName(QDir(m_root).filePath(QStringLiteral("autorun.inf")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(autorun.constData());
        // The outside file's path is passed along so that one case can point the link out of the
        // drive.
        if (!c.make(autorun, QFile::encodeName(m_outside.path))) {
            ADD_FAILURE() << "cannot make the fixture: " << std::strerror(errno);
            continue;
        }
        const InspectionReport report = inspect();
        const std::map<QString, QString> lines = summary(report);
        // Whatever kind of entry autorun.inf is, it is suspicious but gets no action, since it is
        // never opened.
        EXPECT_EQ(lines.at("autorun.inf"), "unreadable suspicious none");
        EXPECT_EQ(lines.at("Photos.lnk"), "shortcut malicious quarantine");
        // The worm's findings must be unchanged by the hostile autorun.inf beside them.
        EXPECT_EQ(lines.at(test::infected::kProgramShown), "program malicious quarantine");
        EXPECT_EQ(lines.at("Photos"), "hidden-entry suspicious unhide");
        for (const Finding& f : report.findings)
            if (f.shown == QLatin1String("autorun.inf")) {
                // The reason names the exact kind of entry, so a socket is not reported as a pipe
                // or a device.
                EXPECT_EQ(f.reason, c.reason);
            }
        // Content, mode and mtime must match the baseline, even in the case where autorun.inf
        // links straight to this file.
        EXPECT_EQ(m_outside.state(), m_outside.before);
    }
}

// Long names appear in autorun.inf and in shortcut targets. Each must get the expected finding,
// the worm's other findings must still appear, and the text report must stay printable.
TEST_F(HostileStickTest, NamesLongerThanAVolumeAllowsAreNotFoundAndShownCut)
{
    struct Case {
        const char* name;
        std::function<void(const QDir&)> make;
        QString path;    // the finding for the long name
        QString summary; // its kind, verdict and action
    };
    // longName is 304 characters. hugeName is 1 << 20 = 1048576 characters, and the second case
    // writes it twice on one line, more than two megabytes.
    const QString longName = QString(300, QLatin1Char('A')) + QStringLiteral(".exe");
    const QString hugeName = QString(1 << 20, QLatin1Char('B'));
    const std::vector<Case> cases {
        {"open= with a 300-character name",
         [&](const QDir& dir) {
             // open= names a program that cannot be on the stick, so the finding is keyed by the
             // long name itself and expected as missing-target with no action.
             put(dir.filePath(QStringLiteral("autorun.inf")), "[autorun]\nopen=" + longName.toUtf8());
         },
         longName, "missing-target suspicious none"},
        {"open= with a line of a megabyte and more",
         [&](const QDir& dir) {
             // With a line this long, autorun.inf itself is the finding, expected suspicious and
             // quarantined.
             put(dir.filePath(QStringLiteral("autorun.inf")),
                 "[autorun]\r\nopen=" + hugeName.toUtf8() + hugeName.toUtf8());
         },
         QStringLiteral("autorun.inf"), "autorun suspicious quarantine"},
        {"shortcut to a 300-character name",
         [&](const QDir& dir) {
             repair::ShortcutFields fields;
             // A shortcut that merely points at a long name that does not exist is expected
             // harmless. The next case, where cmd.exe starts the same name, is suspicious and
             // quarantined.
             fields.localPath = QStringLiteral("E:\\") + longName;
             put(dir.filePath(QStringLiteral("Report.lnk")), writeShortcut(fields));
         },
         QStringLiteral("Report.lnk"), "shortcut harmless none"},
        {"shortcut handing cmd.exe a 300-character name",
         [&](const QDir& dir) {
             repair::ShortcutFields fields;
             fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
             fields.arguments = QStringLiteral("/c start ") + longName;
             put(dir.filePath(QStringLiteral("Report.lnk")), writeShortcut(fields));
         },
         QStringLiteral("Report.lnk"), "shortcut suspicious quarantine"},
    };
    plantTheUsualWorm();
    const QDir dir(m_root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed before each case, so a case sees only its own autorun.inf or
        // Report.lnk; removing a file that is absent just returns false.
        QFile::remove(dir.filePath(QStringLiteral("autorun.inf")));
        QFile::remove(dir.filePath(QStringLiteral("Report.lnk")));
        c.make(dir);
        const InspectionReport report = inspect();
        const std::map<QString, QString> lines = summary(report);
        // ASSERT returns from the whole test, not only this case, so the at() calls below never
        // throw on a missing key.
        ASSERT_TRUE(lines.count(c.path)) << "no finding for the long name";
        EXPECT_EQ(lines.at(c.path), c.summary);
        EXPECT_EQ(lines.at("Photos.lnk"), "shortcut malicious quarantine");
        EXPECT_EQ(lines.at("Photos"), "hidden-entry suspicious unhide");
        // Every case must also keep the full text report printable and within the line bound.
        expectPrintable(inspectionText(report));
    }
}

// A hidden folder name and autorun.inf lines carry escape sequences, newlines and BEL. The text
// report must show them as visible escapes, so that no forged line appears.
TEST_F(HostileStickTest, EscapesControlCharactersInNamesSoThatNoLineIsForged)
{
    plantTheUsualWorm();
    const QDir dir(m_root);
    // A hidden folder whose name clears the screen and forges a clean verdict on a line of its own.
    const QByteArray forged = "Fotos\x1b[2J\nHARMLESS  -----  all is well\x07";
    // The name is joined as raw bytes, so the control bytes reach the file system unchanged.
    // Writing a.jpg inside creates the folder.
    put(QFile::decodeName(QFile::encodeName(m_root) + "/" + forged + "/a.jpg"), "photo");
    m_attributes.set(QFile::decodeName(QFile::encodeName(m_root) + "/" + forged), H | S);
    // The literal is split after \x9b because a hex escape would otherwise swallow the hex digits
    // 3 and 1 that follow. The lone 0x9B byte is not valid UTF-8 on its own.
    put(dir.filePath(QStringLiteral("autorun.inf")),
        "[autorun]\nopen=run\x1b]0;title\x07.exe\nlabel=\x9b"
        "31m\n");

    const QString text = inspectionText(inspect());
    expectPrintable(text);
    // Each control is expected as backslash text (\x1b, \n, \x07), which keeps the forged verdict
    // on the folder's own line.
    EXPECT_TRUE(text.contains(QStringLiteral("Fotos\\x1b[2J\\nHARMLESS  -----  all is well\\x07")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("open=run\\x1b]0;title\\x07.exe"))) << text.toStdString();
    // No line may begin with the forged verdict.
    EXPECT_FALSE(text.contains(QStringLiteral("\nHARMLESS")));
}

// Forty planted shortcuts whose names hold "; " all start the same program; its reason names each
// of them once (a reason rewritten at every "; " would double with every shortcut).
TEST_F(HostileStickTest, NamesEveryShortcutThatStartsAProgramOnce)
{
    plantTheUsualWorm();
    QStringList starters {QStringLiteral("Photos.lnk")};
    for (int i = 0; i < 40; ++i) {
        // Names run from "Fotos; 00.lnk" to "Fotos; 39.lnk"; two-digit zero padding makes text
        // order match number order. chopped(4) drops ".lnk" to give the folder name planted()
        // uses.
        const QString name = QStringLiteral("Fotos; %1.lnk").arg(i, 2, 10, QLatin1Char('0'));
        put(QDir(m_root).filePath(name), test::infected::planted(name.chopped(4)));
        starters.append(name);
    }
    // The expected reason lists the starters in case-insensitive order; Photos.lnk sorts after
    // every Fotos name because F comes before P.
    starters.sort(Qt::CaseInsensitive);
    const InspectionReport report = inspect();
    // The first finding of kind Program is taken; the test expects the worm program to be that
    // finding.
    const auto program = std::find_if(report.findings.begin(), report.findings.end(),
                                      [](const Finding& f) { return f.kind == FindingKind::Program; });
    ASSERT_NE(program, report.findings.end());
    // All 41 shortcut names must appear once each, joined by ", ". The byte count is taken from
    // the finding itself rather than fixed here.
    EXPECT_EQ(program->reason,
              QStringLiteral("started by %1; hidden and system Windows program of %2 bytes")
                  .arg(starters.join(QStringLiteral(", ")), QString::number(program->size)));
}

// A folder whose name is not valid UTF-8 must keep its raw bytes in the JSON as pathBytes, while
// findings with valid names carry no such field.
TEST_F(HostileStickTest, KeepsTheExactBytesOfNamesThatAreNotUtf8InJson)
{
    plantTheUsualWorm();
    // "Fotos de María" as a Latin-1 system wrote it, hidden by the worm.
    const QByteArray latin1 = "Fotos de Mar\xED"
                              "a";
    // The folder is made under an ASCII name and renamed through raw bytes, since a QString path
    // would be encoded to different bytes than these.
    const QString made = QDir(m_root).filePath(QStringLiteral("made"));
    ASSERT_TRUE(QDir().mkdir(made));
    m_attributes.set(made, H | S); // kept by inode, so it follows the rename to the stored bytes
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), (QFile::encodeName(m_root) + "/" + latin1).constData()), 0);

    const QJsonObject json = inspectionJson(inspect());
    bool seen = false;
    for (const QJsonValue& value : json.value(QStringLiteral("findings")).toArray()) {
        const QJsonObject finding = value.toObject();
        // The shown path reads the byte 0xED as U+00ED. pathBytes holds the raw name as one hex
        // entry, the hex of the latin1 bytes above.
        if (finding.value(QStringLiteral("path")).toString() == QStringLiteral("Fotos de Mar\u00eda")) {
            seen = true;
            const QJsonArray expected {
                QJsonObject {{QStringLiteral("hex"), QStringLiteral("466f746f73206465204d6172ed61")}}};
            EXPECT_EQ(finding.value(QStringLiteral("pathBytes")).toArray(), expected);
        } else {
            // Every other finding has a valid UTF-8 name and must not carry pathBytes at all.
            EXPECT_FALSE(finding.contains(QStringLiteral("pathBytes")))
                << finding.value(QStringLiteral("path")).toString().toStdString();
        }
    }
    EXPECT_TRUE(seen);
}

// A root-owned lost+found on a stick that its owner inspects: the folder cannot be opened, is
// reported so, and the worm beside it is still found. Run as another user when the tests run as
// root, since root opens any folder.
TEST_F(HostileStickTest, ReportsAFolderItCannotOpenAndInspectsTheRest)
{
    plantTheUsualWorm();
    const QDir dir(m_root);
    ASSERT_TRUE(dir.mkdir(QStringLiteral("lost+found")));
    const QByteArray lostFound = QFile::encodeName(dir.filePath(QStringLiteral("lost+found")));
    ::chmod(lostFound.constData(), 0700);
    const bool asRoot = ::geteuid() == 0;
    if (!asRoot)
        ::chmod(lostFound.constData(), 0); // the owner's own folder without permissions

    // The inspection runs in a forked child, so a drop to another user never touches the test
    // process; the child sends its summary back through the pipe.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        if (asRoot) {
            // The stick belongs to "nobody"; lost+found stays root's.
            const QByteArray outer = QFile::encodeName(m_outer.path());
            // Recursively hands every entry, hidden ones included, to uid and gid 65534, except
            // lost+found, which stays root's. lchown changes a link itself rather than its target.
            std::function<void(const QByteArray&)> give = [&](const QByteArray& path) {
                ::lchown(path.constData(), 65534, 65534);
                const QDir folder(QFile::decodeName(path));
                for (const QString& name :
                     folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
                    if (name != QLatin1String("lost+found"))
                        give(path + "/" + QFile::encodeName(name));
            };
            give(outer);
            // Supplementary groups and the group IDs are dropped before the user ID, because after
            // setresuid the process could no longer change them. Any failure exits with 3, which
            // fails the parent's status check.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                || ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(3);
        }
        // Each summary line becomes "path: kind verdict action", the format the parent searches
        // for.
        QString lines;
        for (const auto& [path, line] : summary(inspect()))
            lines += path + QStringLiteral(": ") + line + QLatin1Char('\n');
        const QByteArray bytes = lines.toUtf8();
        // A short write exits with 4. _exit skips returning into the test framework, so the child
        // never destroys the fixture or removes the temporary folder it shares with the parent.
        const bool written = ::write(channel[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    QByteArray received;
    char buffer[4096];
    // Reads until end of file. That comes only when every write end is closed, which is why the
    // parent closes its own copy first; the child's closes when it exits.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, got);
    ::close(channel[0]);
    // lost+found gets 0700 back before any assertion can return, so the temporary folder can still
    // be deleted when the test fails.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(lostFound.constData(), 0700);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    const QString report = QString::fromUtf8(received);
    // lost+found is expected unreadable yet harmless with no action, while the worm beside it is
    // still found.
    EXPECT_TRUE(report.contains(QStringLiteral("lost+found: unreadable harmless none\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Photos.lnk: shortcut malicious quarantine\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Photos: hidden-entry suspicious unhide\n"))) << report.toStdString();
}

} // namespace
} // namespace vt::repair
