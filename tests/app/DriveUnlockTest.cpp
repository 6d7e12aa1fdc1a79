/*
 * Tests DriveUnlock against drive letters mapped onto temporary folders. Load fills a recording
 * list with drive roots, and unlockClicked removes autorun.inf from the root of the selected
 * drive, reports through the message box double and may hand a command to the launcher double. The
 * fixture builds the folders, the drive table, the list and the unit under test in that order.
 * Each test checks the files, their modes, and the exact messages and styles shown.
 * FailingFileSystem, installed for one block at a time, wraps every folder the unit opens so that
 * one chosen step fails or misbehaves.
 */
#include "app/DriveUnlock.h"
#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "platform/services/ScopedService.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ExpectedResultMessage.h"
#include "MessageText.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace vt {
namespace {

// The closing message that every completed unlock ends with; a failed unlock shows one error
// message without it.
const QString& kResultMessage = test::kExpectedResultMessage;

// A list that records what is done to it; the selection is set by the test.
class RecordingList final : public DriveList {
public:
    // Colour and clear are recorded in steps so that their order can be checked; appended entries
    // go to entries only.
    void setTextColour(std::uint32_t c) override { steps.push_back(QStringLiteral("colour %1").arg(c)); }
    void clear() override
    {
        steps.push_back(QStringLiteral("clear"));
        entries.clear();
    }
    void append(const QString& entry) override { entries.push_back(entry); }
    // Returns whatever the test set; an empty string stands for no selection.
    QString selectedText() const override { return selected; }

    QStringList steps;
    QStringList entries;
    QString selected;
};

#if !defined(_WIN32)
// lstat reports the path itself, and the mask keeps the permission bits without the file type, so
// results compare directly with values such as 0444.
mode_t modeOf(const QString& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}
#endif

// The mode is applied after writing, so a read-only mode such as 0444 does not stop the write
// itself.
void writeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Drives A (removable), C (fixed), D (CD-ROM) and E (removable stick) on temporary folders, with a
// folder outside every drive; E:\ is selected.
class DriveUnlockTest : public ::testing::Test {
protected:
    // Each entry is letter=folder:type. The temporary folders are members declared before
    // m_drives, so they exist when the table is built. m_list comes before m_unlock, which is
    // given it.
    DriveUnlockTest()
        : m_drives(QStringLiteral("A=%1:2;C=%2:3;D=%3:5;E=%4:2").arg(m_a.path(), m_c.path(), m_d.path(), m_e.path()))
    {
        m_list.selected = QStringLiteral("E:\\");
    }

    QString onE(const QString& name) const { return m_e.filePath(name); }
    std::vector<test::ShownMessage>& shown() { return m_services.messageBox.shown; }
    std::vector<test::LaunchedCommand>& launched() { return m_services.launcher.launched; }

    test::ScopedServices m_services;
    QTemporaryDir m_a, m_c, m_d, m_e, m_outside;
    test::ScopedDrives m_drives;
    RecordingList m_list;
    DriveUnlock m_unlock {m_list};
};

// Load sets the colour and clears before adding. The stale entry goes, A is left out although it
// is mapped, and letters without a folder do not appear.
TEST_F(DriveUnlockTest, LoadListsTheRootsOfLettersInUseExceptA)
{
    m_list.entries = QStringList {QStringLiteral("old")};
    m_unlock.Load();
    EXPECT_EQ(m_list.steps, (QStringList {QStringLiteral("colour 13408563"), QStringLiteral("clear")}));
    EXPECT_EQ(m_list.entries, (QStringList {QStringLiteral("C:\\"), QStringLiteral("D:\\"), QStringLiteral("E:\\")}));
    // After loading the variables hold the last letter enumerated.
    EXPECT_EQ(m_unlock.unidad, QStringLiteral("Z:\\"));
    EXPECT_EQ(m_unlock.tipo, 1);
    // Load alone leaves existe unset.
    EXPECT_FALSE(m_unlock.existe.has_value());
}

TEST_F(DriveUnlockTest, LoadListsEveryTypeButLetterNotInUse)
{
    // Types 0, 4, 5 and 6 are listed; a letter given type 1, and A whatever its type, are not.
    qputenv("VANTREL_DRIVES", QStringLiteral("A=%1:3;B=%1:0;F=%1:4;G=%1:1;H=%1:6;Y=%1:5").arg(m_e.path()).toUtf8());
    m_unlock.Load();
    EXPECT_EQ(
        m_list.entries,
        (QStringList {QStringLiteral("B:\\"), QStringLiteral("F:\\"), QStringLiteral("H:\\"), QStringLiteral("Y:\\")}));
}

// Each spelling is written as a new file with its own mode, including read-only 0444 and 0400. One
// press must remove it and show exactly the result message.
TEST_F(DriveUnlockTest, RemovesAutorunWhateverItsCaseAndModeAndShowsTheResult)
{
    struct Case {
        const char* name;
        mode_t mode;
    };
    for (const Case& c : {Case {"autorun.inf", 0444}, Case {"AUTORUN.INF", 0644}, Case {"AutoRun.Inf", 0400}}) {
        const QString path = onE(QString::fromUtf8(c.name));
        writeFile(path, "[autorun]\r\nopen=virus.exe\r\n", c.mode);
        shown().clear();
        m_unlock.unlockClicked();
        EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
        // existe reads 1 after a press that removed a file; a press that finds none sets it to 0.
        EXPECT_EQ(m_unlock.existe, std::optional<std::int16_t>(1)) << c.name;
        ASSERT_EQ(shown().size(), 1u) << c.name;
        EXPECT_EQ(shown()[0].text, kResultMessage);
        EXPECT_EQ(shown()[0].style, 68);
        EXPECT_TRUE(shown()[0].title.isEmpty());
    }
    EXPECT_TRUE(launched().empty()); // the double answers No
}

#if !defined(_WIN32) // Unix file kinds and calls
// The first press removes autorun.inf, so the second finds nothing yet still shows the result
// message; the unrelated file keeps its content and mode.
TEST_F(DriveUnlockTest, ASecondPressFindsNothingAndShowsTheSameMessage)
{
    writeFile(onE(QStringLiteral("autorun.inf")), "x");
    writeFile(onE(QStringLiteral("keep.txt")), "keep");
    m_unlock.unlockClicked();
    m_unlock.unlockClicked();
    EXPECT_EQ(m_unlock.existe, std::optional<std::int16_t>(0));
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].text, kResultMessage);
    EXPECT_EQ(shown()[1].style, 68);
    EXPECT_TRUE(QFileInfo::exists(onE(QStringLiteral("keep.txt"))));
    EXPECT_EQ(modeOf(onE(QStringLiteral("keep.txt"))), mode_t(0644));
}
#endif

TEST_F(DriveUnlockTest, YesOpensTheBrenvaxSiteOnceAndNoOpensNothing)
{
    // With No the unit launches nothing; with Yes it launches exactly one command, and windowStyle
    // 3 is what that launch asks for.
    m_services.messageBox.answer = MessageBoxService::No;
    m_unlock.unlockClicked();
    EXPECT_TRUE(launched().empty());

    m_services.messageBox.answer = MessageBoxService::Yes;
    m_unlock.unlockClicked();
    ASSERT_EQ(launched().size(), 1u);
    EXPECT_EQ(launched()[0].commandLine, QStringLiteral("explorer.exe https://www.brenvax.com/"));
    EXPECT_EQ(launched()[0].windowStyle, 3);
}

// When the launcher fails after Yes, the result message is followed by a second one, with style
// 16, that carries the failure.
TEST_F(DriveUnlockTest, ABrowserThatCannotStartIsReported)
{
    m_services.messageBox.answer = MessageBoxService::Yes;
    m_services.launcher.fail = true;
    m_unlock.unlockClicked();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].style, 16);
    // Whole in Spanish, the address never broken across lines.
    EXPECT_EQ(test::readable(shown()[1].text),
              QStringLiteral("No se pudo abrir el sitio de Brenvax (https://www.brenvax.com/) en el navegador.\r\n\r\n"
                             "Detalle: No se pudo iniciar explorer.exe https://www.brenvax.com/"));
    // The text as shown must not break inside the address, while its readable form can: the
    // joiners that readable() removes are what hold the address together.
    EXPECT_FALSE(test::breaksInside(shown()[1].text, QStringLiteral("https://www.brenvax.com/")));
    EXPECT_TRUE(test::breaksInside(test::readable(shown()[1].text), QStringLiteral("https://www.brenvax.com/")))
        << "without the joiners the address could break";
}

#if !defined(_WIN32) // Unix file kinds and calls
#if !defined(_WIN32) // Unix file kinds and calls
// A symbolic link named autorun.inf must go without any change reaching its target, whether it
// points at a read-only file, a read-only folder or nowhere.
TEST_F(DriveUnlockTest, ALinkNamedAutorunGoesAndItsTargetStaysAsItWas)
{
    const QString file = m_outside.filePath(QStringLiteral("precious.txt"));
    writeFile(file, "keep me", 0444);
    const QString folder = m_outside.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    writeFile(folder + QStringLiteral("/inside.txt"), "inside", 0400);
    ::chmod(QFile::encodeName(folder).constData(), 0555);

    for (const QString& target : {file, folder, m_outside.filePath(QStringLiteral("nowhere"))}) {
        // Creating the link again on each pass also needs the previous pass to have removed it.
        ASSERT_TRUE(QFile::link(target, onE(QStringLiteral("autorun.inf"))));
        shown().clear();
        m_unlock.unlockClicked();
        EXPECT_FALSE(QFileInfo(onE(QStringLiteral("autorun.inf"))).isSymLink()) << target.toStdString();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].style, 68);
    }
    EXPECT_EQ(modeOf(file), mode_t(0444));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    EXPECT_EQ(modeOf(folder), mode_t(0555));
    // After these checks the folder is given 0755 again, so the temporary folder and inside.txt
    // can be deleted.
    EXPECT_EQ(modeOf(folder + QStringLiteral("/inside.txt")), mode_t(0400));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}
#endif
#endif

#if !defined(_WIN32) // Unix file kinds and calls
#if !defined(_WIN32) // Unix file kinds and calls
TEST_F(DriveUnlockTest, AFileWithOtherNamesIsUnlinkedAloneAndKeepsItsMode)
{
    // The read-only attribute of a file outside the drive is its owner write bit; a second name of
    // that file in the root must go without the file being made writable.
    const QString outsideFile = m_outside.filePath(QStringLiteral("ro0444"));
    writeFile(outsideFile, "outside the drive", 0444);
    // ::link makes a hard link, the same file under a second name in E's root, so any chmod
    // through autorun.inf would show in the outside file's mode.
    ASSERT_EQ(::link(QFile::encodeName(outsideFile).constData(),
                     QFile::encodeName(onE(QStringLiteral("autorun.inf"))).constData()),
              0);
    m_unlock.unlockClicked();

    EXPECT_FALSE(QFileInfo::exists(onE(QStringLiteral("autorun.inf"))));
    EXPECT_EQ(modeOf(outsideFile), mode_t(0444));
    QFile kept(outsideFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("outside the drive"));
    // The first message, with style 0, explains that only one name went; the result message
    // follows it.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].style, 0);
    EXPECT_EQ(shown()[0].text,
              QString::fromUtf8("E:\\autorun.inf ten\xc3\xad"
                                "a 2 nombres (enlaces f\xc3\xadsicos): se quit\xc3\xb3 "
                                "solo este nombre, sin cambiar los atributos del archivo, que sigue "
                                "existiendo con los dem\xc3\xa1s."));
    EXPECT_EQ(shown()[1].text, kResultMessage);
    EXPECT_EQ(shown()[1].style, 68);
}
#endif
#endif

#if !defined(_WIN32) // names that differ only in case side by side: not on Windows' volumes
// All three spellings go in one press while autorun.inf.txt stays, since the name must match
// whole. The report lists them in byte order, capitals first.
TEST_F(DriveUnlockTest, EveryCaseVariantGoesInOnePressAndEachIsReported)
{
    for (const char* name : {"autorun.inf", "AUTORUN.INF", "AutoRun.Inf"})
        writeFile(onE(QString::fromUtf8(name)), name, 0444);
    writeFile(onE(QStringLiteral("autorun.inf.txt")), "keep");
    m_unlock.unlockClicked();

    // Hidden files are listed too, so a hidden leftover would fail the test.
    EXPECT_EQ(QDir(m_e.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("autorun.inf.txt")});
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].style, 0);
    EXPECT_EQ(shown()[0].text,
              QString::fromUtf8("De la unidad E:\\ se eliminaron 3 archivos autorun.inf:\r\n\r\n"
                                "Se quitaron los atributos de E:\\AUTORUN.INF y se elimin\xc3\xb3.\r\n"
                                "Se quitaron los atributos de E:\\AutoRun.Inf y se elimin\xc3\xb3.\r\n"
                                "Se quitaron los atributos de E:\\autorun.inf y se elimin\xc3\xb3."));
    EXPECT_EQ(shown()[1].text, kResultMessage);
    EXPECT_EQ(shown()[1].style, 68);
}
#endif

#if !defined(_WIN32) // names that differ only in case side by side: not on Windows' volumes
// The file variant is removed and the folder is reported as left alone, all in one error message
// with style 16, so nothing is launched despite Yes.
TEST_F(DriveUnlockTest, AFolderBesideAFileVariantIsReportedAfterTheFileWent)
{
    ASSERT_TRUE(QDir().mkdir(onE(QStringLiteral("autorun.inf"))));
    writeFile(onE(QStringLiteral("AUTORUN.INF")), "x", 0444);
    m_services.messageBox.answer = MessageBoxService::Yes;
    m_unlock.unlockClicked();

    EXPECT_TRUE(QFileInfo(onE(QStringLiteral("autorun.inf"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(onE(QStringLiteral("AUTORUN.INF"))));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].style, 16);
    EXPECT_EQ(shown()[0].text,
              QString::fromUtf8("No se pudo desbloquear la unidad E:\\\r\n\r\n"
                                "E:\\autorun.inf es una carpeta, no un archivo; se dej\xc3\xb3 sin cambios.\r\n\r\n"
                                "Se quitaron los atributos de E:\\AUTORUN.INF y se elimin\xc3\xb3."));
    EXPECT_TRUE(launched().empty());
}
#endif

#if !defined(_WIN32) // Unix file kinds and calls
// A read-only folder named Autorun.inf stays with its mode; the message names it autorun.inf, not
// as the folder is spelled.
TEST_F(DriveUnlockTest, AFolderNamedAutorunIsReportedAndLeftAlone)
{
    const QString folder = onE(QStringLiteral("Autorun.inf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    m_services.messageBox.answer = MessageBoxService::Yes;
    m_unlock.unlockClicked();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), mode_t(0555));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].style, 16);
    EXPECT_EQ(shown()[0].text,
              QString::fromUtf8("No se pudo desbloquear la unidad E:\\\r\n\r\n"
                                "E:\\autorun.inf es una carpeta, no un archivo; se dej\xc3\xb3 sin cambios."));
    EXPECT_TRUE(launched().empty());
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}
#endif

#if !defined(_WIN32) // Unix file kinds and calls
TEST_F(DriveUnlockTest, WithoutASelectionNothingIsTouchedAndTheUserIsAsked)
{
    // autorun.inf waits both on E: and in the current folder, which an empty selection would name.
    writeFile(onE(QStringLiteral("autorun.inf")), "x", 0444);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_outside.path()));
    writeFile(m_outside.filePath(QStringLiteral("autorun.inf")), "x", 0444);
    m_list.selected.clear();
    m_services.messageBox.answer = MessageBoxService::Yes;
    m_unlock.unlockClicked();
    // The current folder is restored right after the press, before any assertion can return from
    // the test.
    QDir::setCurrent(previous);

    EXPECT_TRUE(QFileInfo::exists(onE(QStringLiteral("autorun.inf"))));
    EXPECT_TRUE(QFileInfo::exists(m_outside.filePath(QStringLiteral("autorun.inf"))));
    EXPECT_EQ(modeOf(m_outside.filePath(QStringLiteral("autorun.inf"))), mode_t(0444));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, QStringLiteral("Seleccione primero una unidad de la lista."));
    EXPECT_EQ(shown()[0].style, 0);
    EXPECT_TRUE(launched().empty());
    // With no drive chosen, the press never sets existe.
    EXPECT_FALSE(m_unlock.existe.has_value());
}
#endif

// E's folder is removed after Load to stand for a drive that is gone. Only the start of the
// message is compared, up to the opening of the system detail.
TEST_F(DriveUnlockTest, ADriveThatIsGoneIsReportedByName)
{
    m_unlock.Load();
    ASSERT_TRUE(m_e.remove()); // the stick was pulled after the list was built
    m_services.messageBox.answer = MessageBoxService::Yes;
    m_unlock.unlockClicked();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].style, 16);
    EXPECT_TRUE(shown()[0].text.startsWith(
        QString::fromUtf8("No se pudo desbloquear la unidad E:\\\r\n\r\n"
                          "No se pudo abrir la unidad E:\\ (la unidad no est\xc3\xa1 lista "
                          "o ya no est\xc3\xa1 disponible).\r\n\r\nDetalle: No existe el archivo o la "
                          "carpeta (E:\\ (")))
        << shown()[0].text.toStdString();
    EXPECT_TRUE(launched().empty());
}

// The native file system, except that one operation of an opened folder fails as a drive in use
// or without permission would make it fail.
class FailingFileSystem final : public FileSystem {
public:
    // Delete fails with an error; Vanish claims to delete but leaves the file; ReadOnly is a
    // read-only volume on which any change fails the test; Unreachable is a volume that keeps
    // attributes but gives no way to reach them, where a reset fails the test.
    enum class Failing { Query, Reset, Delete, Vanish, ReadOnly, Unreachable };
    FailingFileSystem(Failing failing, int code)
        : m_failing(failing)
        , m_code(code)
    {
    }
    // Path calls go straight to the native file system; only folders opened through openFolder can
    // fail.
    QString dir(const QString& p, int m) override { return m_native->dir(p, m); }
    int attributes(const QString& p) override { return m_native->attributes(p); }
    void setAttributes(const QString& p, int a) override { m_native->setAttributes(p, a); }
    void remove(const QString& p) override { m_native->remove(p); }
    std::int64_t length(const QString& p) override { return m_native->length(p); }
    QByteArray readAll(const QString& p) override { return m_native->readAll(p); }
    QString nativePath(const QString& p) override { return m_native->nativePath(p); }
    std::unique_ptr<Folder> openFolder(const QString& path) override;

private:
    Failing m_failing;
    int m_code;
    std::unique_ptr<FileSystem> m_native = makeNativeFileSystem(registeredDriveFolder);
};

class FailingFolder final : public Folder {
public:
    FailingFolder(std::unique_ptr<Folder> native, FailingFileSystem::Failing failing, int code)
        : m_native(std::move(native))
        , m_failing(failing)
        , m_code(code)
    {
    }
    QString path() const override { return m_native->path(); }
    QString dir(const QString& p, int m) override
    {
        // Query fails when the folder is listed.
        failIf(FailingFileSystem::Failing::Query);
        return m_native->dir(p, m);
    }
    // Reading attributes never fails, in any mode.
    int attributes(const QString& n) override { return m_native->attributes(n); }
    void setAttributes(const QString& n, int a) override
    {
        // Reset throws here. ReadOnly and Unreachable let the call through only to fail the test,
        // since the unit must not try it on such volumes.
        failIf(FailingFileSystem::Failing::Reset);
        EXPECT_NE(m_failing, FailingFileSystem::Failing::ReadOnly) << "a change was tried on a read-only volume";
        EXPECT_NE(m_failing, FailingFileSystem::Failing::Unreachable) << "a reset was tried where it cannot be done";
        m_native->setAttributes(n, a);
    }
    void remove(const QString& n) override
    {
        failIf(FailingFileSystem::Failing::Delete);
        EXPECT_NE(m_failing, FailingFileSystem::Failing::ReadOnly) << "a change was tried on a read-only volume";
        // Vanish returns as if the file went but leaves it, so only a check made afterwards can
        // tell.
        if (m_failing != FailingFileSystem::Failing::Vanish)
            m_native->remove(n);
    }
    VolumeFacts volume() override
    {
        VolumeFacts facts = m_native->volume();
        // readOnly is true only for ReadOnly. Unreachable also names the file system, and the
        // report quotes that name.
        facts.readOnly = m_failing == FailingFileSystem::Failing::ReadOnly;
        if (m_failing == FailingFileSystem::Failing::Unreachable) {
            facts.fileSystem = QStringLiteral("exfat-fuse");
            facts.store = AttributeStore::Unreachable;
        }
        return facts;
    }
    std::int64_t length(const QString& n) override { return m_native->length(n); }
    QByteArray readAll(const QString& n) override { return m_native->readAll(n); }

private:
    // Throws only at the chosen step, with the case's code and EBUSY as the system error, which
    // the report gives as its detail line.
    void failIf(FailingFileSystem::Failing step)
    {
        if (step == m_failing)
            throw RuntimeError(m_code, QStringLiteral("Cannot do it to %1: Device or resource busy").arg(path()))
                .fromSystem(EBUSY, path());
    }
    std::unique_ptr<Folder> m_native;
    FailingFileSystem::Failing m_failing;
    int m_code;
};

// Every folder opened through this file system is wrapped with the same failing step and code.
std::unique_ptr<Folder> FailingFileSystem::openFolder(const QString& path)
{
    return std::make_unique<FailingFolder>(m_native->openFolder(path), m_failing, m_code);
}

#if !defined(_WIN32) // Unix file kinds and calls
// Each case fails one step on a read-only autorun.inf and expects a single message with style 16:
// a heading, the case's sentence, and a detail line only where the case has a code, since Vanish
// and ReadOnly throw nothing.
TEST_F(DriveUnlockTest, AFailedStepIsReportedInsteadOfTheResult)
{
    struct Case {
        FailingFileSystem::Failing failing;
        int code;
        const char* sentence;
        bool fileStays;
        mode_t modeAfter; // a file that stays keeps its read-only mode
    };
    const Case cases[] = {
        {FailingFileSystem::Failing::Query, RuntimeError::PermissionDenied,
         "No se pudo buscar autorun.inf en la unidad E:\\ (acceso denegado).", true, 0444},
        {FailingFileSystem::Failing::Reset, RuntimeError::PathFileAccess,
         "No se pudieron quitar los atributos de E:\\autorun.inf: la unidad o el archivo no se pudieron usar "
         "(puede estar en uso o da\xc3\xb1"
         "ado).",
         true, 0444},
        {FailingFileSystem::Failing::Delete, RuntimeError::PermissionDenied,
         "No se pudo eliminar E:\\autorun.inf: acceso denegado.", true, 0444},
        {FailingFileSystem::Failing::Delete, RuntimeError::FileNotFound,
         "No se pudo eliminar E:\\autorun.inf: el archivo ya no existe.", true, 0444},
        // A deletion that reports success but leaves the file is no success.
        {FailingFileSystem::Failing::Vanish, 0, "E:\\autorun.inf sigue en la unidad.", true, 0444},
        {FailingFileSystem::Failing::ReadOnly, 0,
         "La unidad E:\\ est\xc3\xa1 montada solo para lectura; no se cambi\xc3\xb3 nada.", true, 0444},
    };
    m_services.messageBox.answer = MessageBoxService::Yes;
    for (const Case& c : cases) {
        writeFile(onE(QStringLiteral("autorun.inf")), "x", 0444);
        shown().clear();
        {
            // The failing file system is in place only inside this block, so the file checks after
            // it use the native one.
            const ScopedService<FailingFileSystem> failing(c.failing, c.code);
            m_unlock.unlockClicked();
        }
        ASSERT_EQ(shown().size(), 1u) << c.sentence;
        EXPECT_EQ(shown()[0].style, 16);
        const QString detail
            = c.code == 0 ? QString() : QStringLiteral("\r\n\r\nDetalle: Dispositivo o recurso ocupado (E:\\)");
        EXPECT_EQ(shown()[0].text,
                  QString::fromUtf8("No se pudo desbloquear la unidad E:\\\r\n\r\n") + QString::fromUtf8(c.sentence)
                      + detail);
        EXPECT_EQ(QFileInfo::exists(onE(QStringLiteral("autorun.inf"))), c.fileStays) << c.sentence;
        EXPECT_EQ(modeOf(onE(QStringLiteral("autorun.inf"))), c.modeAfter) << c.sentence;
    }
    EXPECT_TRUE(launched().empty());
}
#endif

// On a volume whose attributes cannot be reached, the file is removed without a reset. A style 0
// message names the file system, and the result message follows.
TEST_F(DriveUnlockTest, WhereAttributesCannotBeReadTheFileGoesAndTheResultSaysSo)
{
    writeFile(onE(QStringLiteral("AUTORUN.INF")), "x");
    {
        const ScopedService<FailingFileSystem> failing(FailingFileSystem::Failing::Unreachable, 0);
        m_unlock.unlockClicked();
    }

    EXPECT_FALSE(QFileInfo::exists(onE(QStringLiteral("AUTORUN.INF"))));
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].style, 0);
    EXPECT_EQ(shown()[0].text,
              QString::fromUtf8("E:\\AUTORUN.INF se elimin\xc3\xb3 sin quitar sus atributos: esta unidad "
                                "(exfat-fuse) no permite leerlos."));
    EXPECT_EQ(shown()[1].text, kResultMessage);
    EXPECT_EQ(shown()[1].style, 68);
}

} // namespace
} // namespace vt
