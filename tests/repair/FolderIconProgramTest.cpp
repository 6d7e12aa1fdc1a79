// Programs dressed as folders by their icon: the folder-imitating worms copy the shell's folder
// icon into their program and leave it at the root of the stick, under the name they were run as
// ("New Folder.exe") or the name of a folder beside it, so that with extensions hidden it looks
// like one more folder. Programs with icons of their own are the user's business.
#include "repair/DriveInspector.h"
#include "repair/DriveRepair.h"
#include "repair/DriveUndo.h"
#include "repair/VolumeRoot.h"

#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"
#include "support/ProgramFixture.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace vt::repair {
namespace {

using test::IconArt;
using test::IconForm;
using test::infected::A;
using test::infected::put;

const QDateTime kNow(QDate(2026, 12, 13), QTime(19, 5, 0), Qt::UTC);

class FolderIconProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What the user keeps: visible folders and files, and two programs of their own.
        put(at("School/essay.docx"), QByteArray("PK\x03\x04", 4));
        put(at("Photos/2026/beach.jpg"), QByteArray("\xFF\xD8\xFF\xE0", 4));
        put(at("PortableNotes.exe"), test::programWithIcon(IconArt::ProgramWindow));
        put(at("Smile.exe"), test::programWithIcon(IconArt::YellowFace, IconForm::Dib8));
        for (const char* path : {"School/essay.docx", "Photos/2026/beach.jpg", "PortableNotes.exe", "Smile.exe"})
            m_attributes.set(at(path), A);
        m_root = VolumeRoot::open(m_dir.path(), QStringLiteral("E:\\"), m_attributes);
    }
    QString at(const QString& path) const { return m_dir.path() + QLatin1Char('/') + path; }
    QString at(const char* path) const { return at(QString::fromUtf8(path)); }
    void plant(const QString& name, IconArt art, IconForm form)
    {
        put(at(name), test::programWithIcon(art, form));
        m_attributes.set(at(name), A);
    }
    // path -> "kind verdict action" of every finding that is not harmless.
    std::map<QString, QString> problems()
    {
        std::map<QString, QString> lines;
        for (const Finding& f : DriveInspector(*m_root).inspect().findings)
            if (f.verdict != Verdict::Harmless)
                lines[f.shown] = QStringLiteral("%1 %2 %3 | %4")
                                     .arg(kindName(f.kind), verdictName(f.verdict), actionName(f.action), f.reason);
        return lines;
    }
    std::map<QString, QString> snapshot() const
    {
        std::map<QString, QString> entries;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            entries[QDir(m_dir.path()).relativeFilePath(path)] = QString::number(m_attributes.get(path))
                + (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QString());
        }
        return entries;
    }

    QTemporaryDir m_dir;
    test::FakeEntryAttributes m_attributes;
    std::unique_ptr<VolumeRoot> m_root;
};

const QString kReason = QStringLiteral(
    "program malicious quarantine | a Windows program that carries a folder's icon, to be opened as if it were a "
    "folder");

TEST_F(FolderIconProgramTest, AProgramShowingAFoldersIconAtTheRootIsAPayloadInEveryLookAndForm)
{
    const struct Case {
        const char* name;
        IconArt art;
        IconForm form;
    } cases[] = {
        {"New Folder.exe", IconArt::FlatFolder, IconForm::Dib32},
        {"New Folder.exe", IconArt::FlatFolder, IconForm::Png},
        {"School.exe", IconArt::ManilaFolder, IconForm::Dib24}, // named after a folder that stays visible
        {"Photos.scr", IconArt::ManilaFolder, IconForm::Dib8},
        {"DATA.EXE", IconArt::ClassicFolder, IconForm::Dib4},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        plant(name, c.art, c.form);
        EXPECT_EQ(problems(), (std::map<QString, QString> {{name, kReason}})) << c.name << " " << int(c.form);
        QFile::remove(at(name));
    }
    // Programs with icons of their own, a folder drawn blue among them, are not judged by their icon.
    plant(QStringLiteral("Blue Folder.exe"), IconArt::BlueFolder, IconForm::Dib32);
    EXPECT_EQ(problems(), (std::map<QString, QString> {}));
}

TEST_F(FolderIconProgramTest, OnlyTheRootsProgramsAreJudgedByTheirIcon)
{
    plant(QStringLiteral("Photos/Albums.exe"), IconArt::FlatFolder, IconForm::Dib32);
    // A file whose content is no program is never a program by its icon, whatever its name.
    put(at("Folder.exe"), QByteArray("just text that someone named .exe\r\n"));
    EXPECT_EQ(problems(), (std::map<QString, QString> {}));
}

TEST_F(FolderIconProgramTest, RepairQuarantinesTheDressedProgramsAndUndoPutsThemBack)
{
    plant(QStringLiteral("New Folder.exe"), IconArt::ClassicFolder, IconForm::Dib4);
    plant(QStringLiteral("School.exe"), IconArt::FlatFolder, IconForm::Png);
    const auto before = snapshot();

    const InspectionReport report = DriveInspector(*m_root).inspect();
    RepairJournal journal = DriveRepair(*m_root).plan(report, false, kNow);
    DriveRepair(*m_root).run(journal);

    const QString quarantine = QStringLiteral("VANTREL.QUARANTINE/20261213-190500/");
    for (const char* name : {"New Folder.exe", "School.exe"}) {
        EXPECT_FALSE(QFileInfo::exists(at(name))) << name;
        EXPECT_TRUE(QFileInfo::exists(at(quarantine + name + QStringLiteral(".quarantined")))) << name;
    }
    for (const char* kept : {"PortableNotes.exe", "Smile.exe", "School/essay.docx"})
        EXPECT_TRUE(QFileInfo::exists(at(kept))) << kept;
    EXPECT_EQ(problems(), (std::map<QString, QString> {}));

    const UndoOutcome undone = DriveUndo(*m_root).undo();
    EXPECT_TRUE(undone.complete()) << undone.problems.join('\n').toStdString();
    EXPECT_EQ(snapshot(), before);
}

} // namespace
} // namespace vt::repair
