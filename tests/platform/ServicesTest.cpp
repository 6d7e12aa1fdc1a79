/*
 * Tests the process-wide services and their test doubles. services() hands out the current message
 * box, launcher, pump, clock, settings store, screen and application info; test::ScopedServices
 * puts doubles in their place for its lifetime, nests, gives each guard its own settings folder,
 * and restores the previous services and deletes that folder when it ends. The remaining tests
 * drive the real Qt-backed pieces: IniSettingsStore over a fresh folder, QtCommandLauncher with
 * UrlRecorder catching what would reach the desktop, ConsoleMessageBox and QtApplicationInfo.
 */
#include "platform/services/Services.h"
#include "platform/RuntimeError.h"
#include "platform/services/QtServices.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <vector>

using namespace vt;

namespace {

// Receives the addresses QDesktopServices would hand to the desktop, so that no browser starts.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every listed scheme, refused ones included, is routed here, so any address the launcher
    // passes on shows up in opened rather than reaching the desktop.
    static constexpr const char* kSchemes[] = {"http", "https", "file", "ftp", "javascript"};
    UrlRecorder()
    {
        // QDesktopServices calls the handler's method by its name, which is why open is a slot and
        // the class carries Q_OBJECT with its moc file included at the end.
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // The handlers are unset before the object dies, so no later openUrl can call into a destroyed
    // recorder.
    ~UrlRecorder() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// Runs one launch and returns the RuntimeError it threw; a launch that succeeds yields code 0 with
// no description, so a missing error shows up as a wrong code.
RuntimeError launchError(const QString& commandLine)
{
    try {
        QtCommandLauncher().launch(commandLine, 3);
    } catch (const RuntimeError& e) {
        return e;
    }
    return RuntimeError(0, {});
}

} // namespace

TEST(ScopedServicesGuard, SwapsDoublesInAndPutsThePreviousServicesBack)
{
    // The current services are noted first, so the end of the test can check that each one came
    // back once both guards are gone.
    Services& s = services();
    MessageBoxService* const box = &s.messageBox();
    CommandLauncher* const launcher = &s.launcher();
    EventPump* const pump = &s.pump();
    Clock* const clock = &s.clock();
    SettingsStore* const settings = &s.settings();
    ScreenInfo* const screen = &s.screen();
    ApplicationInfo* const application = &s.application();
    QString folder;
    {
        test::ScopedServices outer;
        folder = outer.settingsFolder();
        EXPECT_EQ(&s.messageBox(), static_cast<MessageBoxService*>(&outer.messageBox));
        EXPECT_EQ(&s.launcher(), static_cast<CommandLauncher*>(&outer.launcher));
        EXPECT_EQ(&s.pump(), static_cast<EventPump*>(&outer.pump));
        EXPECT_EQ(&s.clock(), static_cast<Clock*>(&outer.clock));
        EXPECT_EQ(&s.screen(), static_cast<ScreenInfo*>(&outer.screen));
        EXPECT_EQ(&s.application(), static_cast<ApplicationInfo*>(&outer.application));
        // For settings only the change is checked here; the store's effect is checked below
        // through the folder it writes to.
        EXPECT_NE(&s.settings(), settings);
        {
            test::ScopedServices inner;
            EXPECT_EQ(&s.messageBox(), static_cast<MessageBoxService*>(&inner.messageBox));
            // A nested guard replaces the outer guard's doubles, and its settings folder differs
            // from the outer one's.
            EXPECT_NE(inner.settingsFolder(), folder);
        }
        // Ending the inner guard brings back the outer guard's doubles, not the original services.
        EXPECT_EQ(&s.messageBox(), static_cast<MessageBoxService*>(&outer.messageBox));

        // The message box double answers No until answer is set; after that, style 68 gets Yes
        // while style 16 still gets Ok, and each call is recorded with its style and title.
        EXPECT_EQ(s.messageBox().show(QStringLiteral("¿Abrir?"), 68), MessageBoxService::No);
        outer.messageBox.answer = MessageBoxService::Yes;
        EXPECT_EQ(s.messageBox().show(QStringLiteral("Listo"), 68, QStringLiteral("T")), MessageBoxService::Yes);
        EXPECT_EQ(s.messageBox().show(QStringLiteral("Error"), 16), MessageBoxService::Ok);
        ASSERT_EQ(outer.messageBox.shown.size(), 3u);
        EXPECT_EQ(outer.messageBox.shown[1].title, QStringLiteral("T"));
        EXPECT_EQ(outer.messageBox.shown[2].style, 16);

        // The launcher double only records the command and its window style; nothing is started.
        s.launcher().launch(QStringLiteral("explorer.exe http://example.org/"), 3);
        ASSERT_EQ(outer.launcher.launched.size(), 1u);
        EXPECT_EQ(outer.launcher.launched[0].windowStyle, 3);

        // Settings go to the guard's temporary folder.
        s.settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                          QStringLiteral("/themes"));
        EXPECT_FALSE(QDir(folder).entryList(QDir::Files).isEmpty());
        // Under the guard the application's path is that same temporary folder.
        EXPECT_EQ(s.application().path(), folder);
    }
    // Leaving the guard deletes its settings folder and puts back every service noted at the
    // start.
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(&s.messageBox(), box);
    EXPECT_EQ(&s.launcher(), launcher);
    EXPECT_EQ(&s.pump(), pump);
    EXPECT_EQ(&s.clock(), clock);
    EXPECT_EQ(&s.settings(), settings);
    EXPECT_EQ(&s.screen(), screen);
    EXPECT_EQ(&s.application(), application);
}

TEST(ServiceDoubles, PumpRunsQueuedHandlersAndClockWraps)
{
    test::ScopedServices guard;
    std::vector<int> order;
    // Each pump runs one queued handler and then onEveryPump, so three pumps give 1, 0, then 2, 0,
    // then 0 alone once the queue is empty.
    guard.pump.queued.push_back([&] { order.push_back(1); });
    guard.pump.queued.push_back([&] { order.push_back(2); });
    guard.pump.onEveryPump = [&] { order.push_back(0); };
    for (int i = 0; i < 3; ++i)
        services().pump().pump();
    EXPECT_EQ(guard.pump.pumps, 3);
    EXPECT_EQ(order, (std::vector<int> {1, 0, 2, 0, 0}));

    // ticks returns now and then advances it by step in 32 unsigned bits: 0xFFFFFFF0 + 0x20 wraps
    // to 0x10.
    guard.clock.now = 0xFFFFFFF0u;
    guard.clock.step = 0x20;
    EXPECT_EQ(services().clock().ticks(), 0xFFFFFFF0u);
    EXPECT_EQ(services().clock().ticks(), 0x10u);

    // A failing launcher throws and records nothing.
    guard.launcher.fail = true;
    EXPECT_THROW(services().launcher().launch(QStringLiteral("x"), 1), RuntimeError);
    EXPECT_TRUE(guard.launcher.launched.empty());
}

class IniSettings : public ::testing::Test {
protected:
    QTemporaryDir m_root;
    // A folder inside the temporary directory that does not exist yet, so tests can see whether
    // the store creates it.
    QString folder() const { return m_root.path() + QStringLiteral("/store"); }
};

TEST_F(IniSettings, MissingSettingsReadAsTheDefault)
{
    IniSettingsStore store(folder());
    EXPECT_EQ(store.get(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path")), QString());
    EXPECT_EQ(store.get(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                        QStringLiteral("C:\\Themes")),
              QStringLiteral("C:\\Themes"));
    EXPECT_FALSE(QDir(folder()).exists()); // reading creates nothing
}

TEST_F(IniSettings, SavedTextReadsBackExactlyFromAFreshStore)
{
    // Text that INI files treat specially (commas, quotes, = and ;, surrounding blanks,
    // backslashes, newlines, a @Variant prefix) and text outside Latin-1.
    const QString values[] = {
        QStringLiteral("/home/ana/Temas de botones"),
        QStringLiteral("C:\\Program Files\\Morvane\\Themes\\"),
        QStringLiteral("a, b, c"),
        QStringLiteral("key=value; comment # not"),
        QStringLiteral("  spaces around  "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("@Variant(not a variant)"),
        QStringLiteral("ñandú — 日本"),
        QStringLiteral("line one\nline two"),
        QString(), // a saved empty text is a value, not a missing setting
    };
    int i = 0;
    // A new store is made for every save and every read, so each value has to come back through
    // the file and not from memory held by one store.
    for (const QString& value : values)
        IniSettingsStore(folder()).save(QStringLiteral("Vantrel"), QStringLiteral("Settings"),
                                        QStringLiteral("K%1").arg(i++), value);
    i = 0;
    for (const QString& value : values)
        EXPECT_EQ(IniSettingsStore(folder()).get(QStringLiteral("Vantrel"), QStringLiteral("Settings"),
                                                 QStringLiteral("K%1").arg(i++), QStringLiteral("default")),
                  value);
}

TEST_F(IniSettings, SectionsAreWrittenAsTheProgramNamesThem)
{
    IniSettingsStore store(folder());
    store.save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
               QStringLiteral("/home/ana/Temas"));
    // Each application has its own file, and the section name is written as given, space and all,
    // with no escaping.
    QFile file(store.fileOf(QStringLiteral("Morvane")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Button Themes]\nPath=/home/ana/Temas\n"));
}

TEST_F(IniSettings, FilesWrittenInQtsOwnIniFormReadTheSame)
{
    // What QSettings' INI form wrote for these values before the settings had their own.
    ASSERT_TRUE(QDir().mkpath(folder()));
    QFile file(IniSettingsStore(folder()).fileOf(QStringLiteral("Morvane")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // In Qt's INI form a space in a section is %20, a value holding a comma is quoted, a leading @
    // is doubled and a newline is written as backslash n; the store must undo each of these.
    file.write("[Button%20Themes]\nPath=/home/ana/Temas de botones\n\n[Settings]\nList=\"a, b\"\n"
               "At=@@Variant(x)\nLines=one\\ntwo\n");
    file.close();
    const std::pair<const char*, const char*> expected[] = {
        {"Button Themes/Path", "/home/ana/Temas de botones"},
        {"Settings/List", "a, b"},
        {"Settings/At", "@Variant(x)"},
        {"Settings/Lines", "one\ntwo"},
    };
    IniSettingsStore store(folder());
    // Each expected path is split at its first slash into section and key.
    for (const auto& [where, value] : expected) {
        const QString path = QString::fromLatin1(where);
        EXPECT_EQ(store.get(QStringLiteral("Morvane"), path.section(QLatin1Char('/'), 0, 0),
                            path.section(QLatin1Char('/'), 1)),
                  QString::fromLatin1(value))
            << where;
    }
}

TEST_F(IniSettings, SectionsAndApplicationsAreSeparate)
{
    IniSettingsStore store(folder());
    struct Case {
        const char* application;
        const char* section;
        const char* value;
    };
    // Two applications times two sections, all under the same key, must keep four separate values;
    // a section never written gives the default.
    const Case cases[] = {
        {"Morvane", "Button Themes", "one"},
        {"Morvane", "Settings", "two"},
        {"Vantrel", "Button Themes", "three"},
        {"Vantrel", "Settings", "four"},
    };
    for (const Case& c : cases)
        store.save(QLatin1String(c.application), QLatin1String(c.section), QStringLiteral("Path"),
                   QLatin1String(c.value));
    for (const Case& c : cases)
        EXPECT_EQ(store.get(QLatin1String(c.application), QLatin1String(c.section), QStringLiteral("Path")),
                  QLatin1String(c.value))
            << c.application << "/" << c.section;
    EXPECT_EQ(
        store.get(QStringLiteral("Morvane"), QStringLiteral("Other"), QStringLiteral("Path"), QStringLiteral("d")),
        QStringLiteral("d"));
}

TEST_F(IniSettings, ApplicationNamesCannotLeaveTheFolder)
{
    IniSettingsStore store(folder());
    const QString names[] = {
        QStringLiteral("../escape"), QStringLiteral(".."),          QStringLiteral("a/b"),
        QStringLiteral("/tmp/abs"),  QStringLiteral("..\\..\\win"), QStringLiteral("."),
    };
    // Whatever the name holds, its file lands directly in the store folder, and that name still
    // saves and reads back its own value.
    for (const QString& name : names) {
        const QFileInfo file(store.fileOf(name));
        EXPECT_EQ(file.absolutePath(), QFileInfo(folder()).absoluteFilePath()) << name.toStdString();
        store.save(name, QStringLiteral("S"), QStringLiteral("K"), name);
        EXPECT_EQ(store.get(name, QStringLiteral("S"), QStringLiteral("K")), name);
    }
    // Nothing was written beside the folder, and nothing into a subfolder of it.
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"store"});
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(IniSettings, AFailedSaveIsAnError)
{
    // The folder's place is taken by a file, so no settings file can be written there.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniSettingsStore store(folder());
    try {
        store.save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                   QStringLiteral("x"));
        ADD_FAILURE() << "the save did not fail";
    } catch (const RuntimeError& e) {
        // The error names the folder, and the failed save leaves nothing that a later get would
        // read.
        EXPECT_EQ(e.code(), RuntimeError::PathFileAccess);
        EXPECT_TRUE(e.description().contains(folder()));
    }
    EXPECT_EQ(store.get(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                        QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(CommandLauncher, BrowserTakesOnlyWebAddresses)
{
    UrlRecorder recorder;
    // Only http and https addresses after explorer.exe are opened; file and other schemes, bare
    // paths, relative pages and a blank argument are all refused with InvalidArgument.
    const char* refused[] = {
        "explorer.exe file:///etc/passwd",
        "explorer.exe /etc/passwd",
        "EXPLORER.EXE C:\\Windows\\system32\\cmd.exe",
        "explorer.exe ftp://example.org/",
        "explorer.exe javascript:alert(1)",
        "explorer.exe ../relative/page.html",
        "explorer.exe    ",
    };
    for (const char* line : refused) {
        const RuntimeError e = launchError(QLatin1String(line));
        EXPECT_EQ(e.code(), RuntimeError::InvalidArgument) << line;
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Not a web address"))) << line;
    }
    // The description also quotes what was refused.
    EXPECT_TRUE(launchError(QStringLiteral("explorer.exe file:///etc/passwd"))
                    .description()
                    .contains(QStringLiteral("/etc/passwd")));
    EXPECT_TRUE(recorder.opened.empty());

    QtCommandLauncher launcher;
    // The program name matches regardless of case, a query string survives, and a successful
    // launch returns a number above 0; each address reaches the recorder exactly as given.
    EXPECT_GT(launcher.launch(QStringLiteral("explorer.exe https://example.org/antivirus?x=1"), 3), 0);
    EXPECT_GT(launcher.launch(QStringLiteral("Explorer.exe http://example.org/"), 1), 0);
    ASSERT_EQ(recorder.opened.size(), 2u);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://example.org/antivirus?x=1")));
    EXPECT_EQ(recorder.opened[1], QUrl(QStringLiteral("http://example.org/")));
}

TEST(CommandLauncher, CommandsThatCannotStartAreErrors)
{
    struct Case {
        const char* line;
        int code;
    };
    // A program that cannot be found gives FileNotFound, an empty or blank line gives
    // InvalidArgument, and every error carries a description.
    for (const Case c : {Case {"vantrel-no-such-program-7c1e --flag", RuntimeError::FileNotFound},
                         Case {"", RuntimeError::InvalidArgument}, Case {"   ", RuntimeError::InvalidArgument}}) {
        const RuntimeError e = launchError(QLatin1String(c.line));
        EXPECT_EQ(e.code(), c.code) << c.line;
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_TRUE(launchError(QStringLiteral("vantrel-no-such-program-7c1e"))
                    .description()
                    .contains(QStringLiteral("vantrel-no-such-program-7c1e")));
    // A program that exists starts detached and gets a task number.
#if defined(_WIN32)
    EXPECT_GT(QtCommandLauncher().launch(QStringLiteral("cmd /c exit"), 3), 0);
#else
    EXPECT_GT(QtCommandLauncher().launch(QStringLiteral("true"), 3), 0);
#endif
}

TEST(ConsoleMessageBoxAnswers, NoToQuestionsAndOkOtherwise)
{
    struct Case {
        int style, answer;
    };
    ConsoleMessageBox box;
    // The console box answers the question styles 68 and 4 with No and styles 0, 16 and 64 with
    // Ok.
    for (const Case c :
         {Case {68, MessageBoxService::No}, Case {4, MessageBoxService::No}, Case {0, MessageBoxService::Ok},
          Case {16, MessageBoxService::Ok}, Case {64, MessageBoxService::Ok}})
        EXPECT_EQ(box.show(QStringLiteral("Mensaje"), c.style), c.answer) << c.style;
}

TEST(ApplicationInfoService, TitleAndFolderOfTheExecutable)
{
    QtApplicationInfo info;
    // The title is fixed and the path is the executable's folder with no trailing slash;
    // FixedScreen reports 15 twips per pixel on both axes.
    EXPECT_EQ(info.title(), QStringLiteral("Vantrel"));
    EXPECT_EQ(QFileInfo(info.path()).absoluteFilePath(),
              QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
    EXPECT_FALSE(info.path().endsWith(QLatin1Char('/')));
    FixedScreen screen;
    EXPECT_EQ(screen.twipsPerPixelX(), 15);
    EXPECT_EQ(screen.twipsPerPixelY(), 15);
}

#include "ServicesTest.moc"
