// How the style page finds and remembers its theme folder, picks up the selected button's file and
// style on its first tick, and loads a picked file.
#include "RecordingTarget.h"
#include "ThemeFixture.h"

#include "platform/controls/ControlArray.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "stylepage/shtStyles.h"
#include "support/ServiceDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// Joins with a forward slash on every platform, without checking whether the folder already ends
// in a separator.
QString join(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// Reads the remembered theme folder under Morvane / Button Themes / Path; tests seed it before
// building the page and read it back after typing.
QString remembered()
{
    return services().settings().get(QStringLiteral("Morvane"), QStringLiteral("Button Themes"),
                                     QStringLiteral("Path"));
}

// Points the platform's data folders at an empty temporary folder for its lifetime, so that sample
// themes installed on the machine running the tests are not found.
class ScopedDataFolders {
public:
    // Both variables are saved before they are pointed into m_root; XDG_DATA_DIRS lists local
    // before system, colon-separated, and none of these folders has to exist.
    ScopedDataFolders()
        : m_home(qgetenv("XDG_DATA_HOME"))
        , m_dirs(qgetenv("XDG_DATA_DIRS"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS",
                QFile::encodeName(m_root.filePath(QStringLiteral("local")) + QLatin1Char(':')
                                  + m_root.filePath(QStringLiteral("system"))));
    }
    // The variables are restored here, before m_root is deleted, because members are destroyed
    // only after this body runs.
    ~ScopedDataFolders()
    {
        restore("XDG_DATA_HOME", m_home);
        restore("XDG_DATA_DIRS", m_dirs);
    }
    // Copying is deleted because each copy would restore the environment again when it is
    // destroyed.
    ScopedDataFolders(const ScopedDataFolders&) = delete;
    ScopedDataFolders& operator=(const ScopedDataFolders&) = delete;
    // The installed themes folder under one of the data folders ("home", "local", "system").
    QString themes(const QString& which) const { return m_root.filePath(which + QStringLiteral("/vantrel/themes")); }

private:
    // qgetenv gives a null array for a variable that was not set, so a null value is unset again,
    // while a set but empty value is put back as empty.
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir m_root;
    QByteArray m_home;
    QByteArray m_dirs;
};

// data is declared first, so the data folders are redirected before the fakes and temporary
// folders exist and are restored only after they are gone; every page a test builds sees the empty
// data folders.
class StylePageTest : public ::testing::Test {
protected:
    StylePageTest() { fakes.application.folder = appDir.path(); }
    ScopedDataFolders data;

    // Creates the folder, with any missing parents, under root and returns it joined with a
    // forward slash.
    QString makeFolder(const QString& name)
    {
        QDir(root.path()).mkpath(name);
        return join(root.path(), name);
    }

    ScopedServices fakes;
    QTemporaryDir appDir;
    QTemporaryDir root;
};

// ---- Theme folder at creation ----------------------------------------------------------------------

enum class Expect { Default, ThemePathSetting, AppFolder, ThemesSubfolder, Remembered };

// One row of the precedence table: which sources exist before the page is built and which one the
// folder box should show.
struct FolderCase {
    const char* name;
    bool themePathSetting;
    bool filesBeside;
    bool filesInThemes;
    int rememberedPath; // 0 none, 1 an existing folder without theme files, 2 a missing folder
    Expect expected;
};

class FolderPrecedence : public StylePageTest, public ::testing::WithParamInterface<FolderCase> { };

// Only the sources the case asks for are built, then the page is constructed and already shows its
// chosen folder.
TEST_P(FolderPrecedence, FolderBoxShowsTheStrongestSource)
{
    const FolderCase& c = GetParam();
    // The setting's folder always exists on disk, but the remembered one is created only for
    // rememberedPath 1, so case 2 points at a folder that is not there.
    const QString settingFolder = makeFolder(QStringLiteral("fromSetting"));
    const QString rememberedFolder = join(root.path(), QStringLiteral("remembered"));
    if (c.themePathSetting)
        services().settings().save(kApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ThemePath"),
                                   settingFolder);
    if (c.filesBeside)
        writeTheme(join(appDir.path(), QStringLiteral("beside.vqs")), 3);
    if (c.filesInThemes) {
        QDir(appDir.path()).mkpath(QStringLiteral("themes"));
        writeTheme(join(appDir.path(), QStringLiteral("themes/inside.vqs")), 3);
    }
    if (c.rememberedPath == 1)
        QDir(root.path()).mkpath(QStringLiteral("remembered"));
    if (c.rememberedPath != 0)
        services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                                   rememberedFolder);

    shtStyles page;

    const QString expected = [&] {
        switch (c.expected) {
        case Expect::Default:
            // With no source the box shows this fixed text, and File1's path is not checked in
            // that case because the folder need not exist.
            return QStringLiteral("C:\\Program Files\\Zentabor\\themes");
        case Expect::ThemePathSetting:
            return settingFolder;
        case Expect::AppFolder:
            return appDir.path();
        case Expect::ThemesSubfolder:
            return join(appDir.path(), QStringLiteral("themes"));
        case Expect::Remembered:
            return rememberedFolder;
        }
        return QString();
    }();
    EXPECT_EQ(page.Text1().Text(), expected);
    EXPECT_EQ(page.Caption(), QStringLiteral("Vantrel - Select Button Style!"));
    if (c.expected != Expect::Default) {
        EXPECT_EQ(page.File1().Path(), QDir::cleanPath(expected));
    }
}

// Read top to bottom, the rows give the order: an existing remembered folder wins even without
// theme files, then the own themes subfolder, then theme files beside the application, then the
// ThemePath setting, then the default; a missing remembered folder is skipped.
INSTANTIATE_TEST_SUITE_P(
    StylePage, FolderPrecedence,
    ::testing::Values(FolderCase {"nothing", false, false, false, 0, Expect::Default},
                      FolderCase {"settingOnly", true, false, false, 0, Expect::ThemePathSetting},
                      FolderCase {"besideBeatsSetting", true, true, false, 0, Expect::AppFolder},
                      FolderCase {"subfolderBeatsBeside", true, true, true, 0, Expect::ThemesSubfolder},
                      FolderCase {"rememberedWithoutThemesBeatsAll", true, true, true, 1, Expect::Remembered},
                      FolderCase {"missingRememberedIgnored", false, true, true, 2, Expect::ThemesSubfolder}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The sample themes an installation puts under share/vantrel/themes of a data folder are found, at
// the strength of the application's own "themes" subfolder.
#if !defined(_WIN32) // the XDG data folders a Linux package installs the themes into
TEST_F(StylePageTest, InstalledSampleThemesAreACandidateFolder)
{
    // Each case names which data folders get a Samples.vqs under vantrel/themes and where the
    // folder box should end up.
    struct Case {
        const char* name;
        QStringList installedIn; // data folders whose vantrel/themes holds a theme file
        bool filesInThemes;
        bool remembered;
        QString expectedFrom; // a data folder, "themes" or "remembered"
    };
    // The rows give the order: a remembered path beats the application's own themes subfolder,
    // which beats the data folders, taken home first, then local, then system.
    const Case cases[] = {
        {"system folder", {QStringLiteral("system")}, false, false, QStringLiteral("system")},
        {"user's before system",
         {QStringLiteral("home"), QStringLiteral("system")},
         false,
         false,
         QStringLiteral("home")},
        {"local before system",
         {QStringLiteral("local"), QStringLiteral("system")},
         false,
         false,
         QStringLiteral("local")},
        {"own themes subfolder first", {QStringLiteral("system")}, true, false, QStringLiteral("themes")},
        {"remembered path wins", {QStringLiteral("system")}, false, true, QStringLiteral("remembered")},
    };
    // Each case builds its own services, application folder and data folders; the inner
    // ScopedDataFolders redirects the variables again and puts back the fixture's values at the
    // end of the iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedServices scoped;
        QTemporaryDir app;
        scoped.application.folder = app.path();
        ScopedDataFolders folders;
        for (const QString& which : c.installedIn) {
            QDir().mkpath(folders.themes(which));
            writeTheme(join(folders.themes(which), QStringLiteral("Samples.vqs")), 3);
        }
        if (c.filesInThemes) {
            QDir(app.path()).mkpath(QStringLiteral("themes"));
            writeTheme(join(app.path(), QStringLiteral("themes/own.vqs")), 3);
        }
        // root holds no theme files in this test, so the remembered case also shows an empty list,
        // as checked below.
        if (c.remembered)
            services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"),
                                       QStringLiteral("Path"), root.path());

        shtStyles page;

        const QString expected = c.expectedFrom == QStringLiteral("themes") ? join(app.path(), QStringLiteral("themes"))
            : c.expectedFrom == QStringLiteral("remembered")                ? root.path()
                                                                            : folders.themes(c.expectedFrom);
        // Both sides are compared in cleaned form, so the way separators are written does not
        // matter.
        EXPECT_EQ(QDir::cleanPath(page.Text1().Text()), QDir::cleanPath(expected));
        EXPECT_EQ(page.File1().ListCount(), c.remembered ? 0 : 1);
    }
}
#endif

// ---- Typing a folder ---------------------------------------------------------------------------------

TEST_F(StylePageTest, TypedFolderWithThemeFilesIsRememberedAndListed)
{
    const QString themes = makeFolder(QStringLiteral("themes"));
    writeTheme(join(themes, QStringLiteral("b.vqs")), 3);
    writeTheme(join(themes, QStringLiteral("a.vqs")), 3);
    shtStyles page;

    // The box gets the folder minus its last letter and the caret goes to the end; the real key
    // press types the final s, and the release is what makes the page remember and list the
    // folder.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    page.Text1().setText(themes.chopped(1));
    page.Text1().end(false);
    QCoreApplication::sendEvent(&page.Text1(), &press);
    QCoreApplication::sendEvent(&page.Text1(), &release);

    EXPECT_EQ(page.Text1().Text(), themes);
    EXPECT_EQ(remembered(), themes);
    // The list is sorted, so a.vqs comes first although b.vqs was written first.
    ASSERT_EQ(page.File1().ListCount(), 2);
    EXPECT_EQ(page.File1().List(0), QStringLiteral("a.vqs"));
    EXPECT_TRUE(page.ThemePictures().empty()) << "typing does not load a file";
}

TEST_F(StylePageTest, TypedTextWithoutThemeFilesIsNotRemembered)
{
    const QString themes = makeFolder(QStringLiteral("themes"));
    writeTheme(join(themes, QStringLiteral("a.vqs")), 3);
    const QString empty = makeFolder(QStringLiteral("empty"));
    shtStyles page;
    // A first KeyUp on a real theme folder points the list there; the setting is then overwritten
    // with before to detect any later save.
    page.Text1().setText(themes);
    page.Text1_KeyUp();
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                               QStringLiteral("before"));

    // Empty text, a folder without theme files and a missing folder are typed in turn; none of
    // them replaces the remembered value.
    for (const QString& typed : {QString(), empty, join(root.path(), QStringLiteral("missing"))}) {
        page.Text1().setText(typed);
        page.Text1_KeyUp();
        EXPECT_EQ(remembered(), QStringLiteral("before")) << typed.toStdString();
    }
    // A text that names no folder leaves the list on the folder before; an empty one is listed.
    EXPECT_EQ(page.File1().Path(), QDir::cleanPath(empty));
}

TEST_F(StylePageTest, TypedFolderMayUseBackslashes)
{
    const QString themes = makeFolder(QStringLiteral("themes"));
    writeTheme(join(themes, QStringLiteral("a.vqs")), 3);
    shtStyles page;
    QString typed = themes;
    // The text with backslashes is what gets remembered, while the list's Path is the cleaned
    // forward-slash folder.
    typed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    page.Text1().setText(typed);
    page.Text1_KeyUp();
    EXPECT_EQ(page.File1().Path(), QDir::cleanPath(themes));
    EXPECT_EQ(remembered(), typed);
}

// ---- First tick and loading --------------------------------------------------------------------------

TEST_F(StylePageTest, TickWithoutSelectionLoadsTheFirstFile)
{
    // a.vqs sorts ahead of b.vqs, so it is the file loaded; its six pictures plus the empty entry
    // 0 give seven entries, and at three pictures per style two styles, so UBound is 1.
    const QString themes = makeFolder(QStringLiteral("themes"));
    writeTheme(join(themes, QStringLiteral("b.vqs")), 3);
    writeTheme(join(themes, QStringLiteral("a.vqs")), 6);
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                               themes);
    shtStyles page;
    // The timer already runs once the page exists; one Fire does the first-tick work and stops it.
    ASSERT_TRUE(page.Timer1().running());

    page.Timer1().Fire();

    EXPECT_FALSE(page.Timer1().running());
    EXPECT_EQ(page.File1().ListIndex(), 0);
    EXPECT_EQ(page.ThemePictures().size(), 7u);
    EXPECT_EQ(page.LastFile(), join(QDir::cleanPath(themes), QStringLiteral("a.vqs")));
    EXPECT_EQ(page.State1().UBound(), 1);
    EXPECT_EQ(page.Caption(), QStringLiteral("Vantrel - Select Button Style!"));
}

TEST_F(StylePageTest, TickWithoutSelectionOrFilesStopsQuietly)
{
    // An empty folder gives nothing to load: the tick stops the timer without loading or showing
    // any message.
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                               makeFolder(QStringLiteral("empty")));
    shtStyles page;
    page.Timer1().Fire();
    EXPECT_FALSE(page.Timer1().running());
    EXPECT_TRUE(page.ThemePictures().empty());
    EXPECT_TRUE(fakes.messageBox.shown.empty());
}

// fileNo and styleNo are what the selected button reports, picturesInFile19 sizes the file at list
// index 19, and scrollValue is the expected VScroll1 value.
struct TickCase {
    const char* name;
    std::int16_t fileNo;
    std::int16_t styleNo;
    int picturesInFile19;
    const char* selectedName; // empty: nothing is selected or loaded
    std::int16_t scrollValue;
};

class FirstTick : public StylePageTest, public ::testing::WithParamInterface<TickCase> { };

TEST_P(FirstTick, SelectsTheButtonsFileAndScrollsToItsStyle)
{
    const TickCase& c = GetParam();
    const QString themes = makeFolder(QStringLiteral("themes"));
    // The names t00 to t24 sort so that file number n sits at list index n; t19 gets the case's
    // picture count and every other file three.
    for (int i = 0; i < 25; ++i)
        writeTheme(join(themes, QStringLiteral("t%1.vqs").arg(i, 2, 10, QLatin1Char('0'))),
                   i == 19 ? c.picturesInFile19 : 3);
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                               themes);
    shtStyles page;
    RecordingTarget button(c.fileNo, c.styleNo);
    page.setSelectedControls({&button});

    page.Timer1().Fire();

    EXPECT_FALSE(page.Timer1().running());
    const QString name = QString::fromLatin1(c.selectedName);
    EXPECT_EQ(page.File1().FileName(), name);
    // The caption names the style even when no file was selected, leaving the file name in it
    // empty.
    EXPECT_EQ(page.Caption(),
              QStringLiteral("Vantrel - Theme File Selected : ") + name + QStringLiteral(" , Style Selected : ")
                  + QString::number(c.styleNo));
    EXPECT_EQ(page.VScroll1().Value(), c.scrollValue);
    // Picture2 is moved up by exactly the scroll value, so the two must agree.
    EXPECT_EQ(page.Picture2().Top(), -c.scrollValue);
    if (!name.isEmpty()) {
        EXPECT_EQ(page.LastFile(), join(QDir::cleanPath(themes), name));
        EXPECT_EQ(page.ThemePictures().size(), static_cast<std::size_t>(c.picturesInFile19 + 1));
    } else {
        EXPECT_TRUE(page.ThemePictures().empty());
    }
    // When the style's box exists, its bottom, shifted by the scroll value, must fit inside
    // Picture3's height.
    if (page.State1().exists(c.styleNo)) {
        const PictureBox& box = page.State1()(c.styleNo);
        EXPECT_LE(box.Top() - page.VScroll1().Value() + box.Height(), page.Picture3().Height());
    }
    // The first tick only selects and scrolls; it applies nothing to the button.
    EXPECT_TRUE(button.calls.empty());
}

// Style 20 lies in row 5 (top 1870, bottom 2170), inside the window of 3135 twips. Style 40 lies in
// row 10 (top 3620, bottom 3920): 785 twips too low, so the value climbs in steps of 100 to 800.
// A file of 150 pictures has 13 rows and a maximum of 4770 + 50 - 3135 = 1685.
INSTANTIATE_TEST_SUITE_P(StylePage, FirstTick,
                         ::testing::Values(TickCase {"visibleStyle", 19, 20, 66, "t19.vqs", 0},
                                           TickCase {"styleBelowTheWindow", 19, 40, 150, "t19.vqs", 800},
                                           TickCase {"styleNotInFile", 19, 99, 15, "t19.vqs", 0},
                                           TickCase {"fileNumberOutsideList", 40, 2, 3, "", 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StylePageTest, ClickingTheLoadedFileAgainDoesNotReloadIt)
{
    const QString themes = makeFolder(QStringLiteral("themes"));
    writeTheme(join(themes, QStringLiteral("a.vqs")), 6);
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                               themes);
    shtStyles page;
    page.Timer1().Fire();
    const PicturePtr first = page.ThemePictures().at(1);
    // The file on disk now holds nine pictures; a reload would make the size 10 and replace the
    // picture at index 1.
    writeTheme(join(themes, QStringLiteral("a.vqs")), 9);

    page.File1().setListIndex(0);
    // Selecting the same index and then calling File1_Click covers both the signal and the
    // handler; neither reloads the file at the path already in LastFile.
    page.File1_Click();

    EXPECT_EQ(page.ThemePictures().size(), 7u);
    EXPECT_EQ(page.ThemePictures().at(1), first);
}

TEST_F(StylePageTest, SameNameInAnotherFolderIsLoaded)
{
    const QString one = makeFolder(QStringLiteral("one"));
    const QString two = makeFolder(QStringLiteral("two"));
    writeTheme(join(one, QStringLiteral("x.vqs")), 3);
    writeTheme(join(two, QStringLiteral("x.vqs")), 12);
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"), one);
    shtStyles page;
    page.Timer1().Fire();
    ASSERT_EQ(page.ThemePictures().size(), 4u);

    // Folder two has a file of the same name with twelve pictures; setListIndex alone loads it
    // because its full path differs from LastFile, and twelve pictures give four styles, UBound 3.
    page.Text1().setText(two);
    page.Text1_KeyUp();
    page.File1().setListIndex(0);

    EXPECT_EQ(page.ThemePictures().size(), 13u);
    EXPECT_EQ(page.LastFile(), join(QDir::cleanPath(two), QStringLiteral("x.vqs")));
    EXPECT_EQ(page.State1().UBound(), 3);
}

TEST_F(StylePageTest, FileThatDoesNotLoadKeepsTheGrid)
{
    const QString themes = makeFolder(QStringLiteral("themes"));
    writeTheme(join(themes, QStringLiteral("a.vqs")), 15);
    QFile shortFile(join(themes, QStringLiteral("b.vqs")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // Fifty bytes hold no picture: after picking b.vqs ThemePictures keeps only entry 0.
    shortFile.write(QByteArray(50, '\1'));
    shortFile.close();
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                               themes);
    shtStyles page;
    page.Timer1().Fire();
    // Fifteen pictures make five styles, UBound 4; the grid, Picture3's visibility and File1's
    // enabled state all survive the failed load, while LastFile already names b.vqs.
    ASSERT_EQ(page.State1().UBound(), 4);

    page.File1().setListIndex(1);

    EXPECT_EQ(page.ThemePictures().size(), 1u);
    EXPECT_EQ(page.State1().UBound(), 4);
    EXPECT_FALSE(page.Picture3().isHidden());
    EXPECT_TRUE(page.File1().isEnabled());
    EXPECT_EQ(page.LastFile(), join(QDir::cleanPath(themes), QStringLiteral("b.vqs")));
}

} // namespace
} // namespace vt::test
