// Writes the icon harness's seed corpus: programs carrying the shell's folder icon in each look and
// form the folder-imitating worms use, programs with icons of their own, and programs whose
// resource tables are cut or lead back to themselves. Usage: gen_icon_seeds <folder>
#include "platform/LittleEndian.h"
#include "support/ProgramFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

using vt::test::IconArt;
using vt::test::IconForm;

bool save(const QDir& folder, const char* name, const QByteArray& bytes)
{
    QFile file(folder.filePath(QString::fromUtf8(name)));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_icon_seeds <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    QByteArray looping = vt::test::programWithIcon(IconArt::FlatFolder);
    QByteArray backToRoot;
    vt::appendLittleEndian32(backToRoot, 0x80000000u); // RT_ICON's directory is the type directory
    looping.replace(vt::test::kProgramResourceOffset + 20, 4, backToRoot);
    const QByteArray flat = vt::test::programWithIcon(IconArt::FlatFolder);
    const bool written = save(folder, "new_folder_flat_dib32.exe", flat)
        && save(folder, "new_folder_flat_png.exe", vt::test::programWithIcon(IconArt::FlatFolder, IconForm::Png))
        && save(folder, "manila_dib24.exe", vt::test::programWithIcon(IconArt::ManilaFolder, IconForm::Dib24))
        && save(folder, "manila_named_group_dib8.exe",
                vt::test::programWithIcon({{vt::test::drawIcon(IconArt::ManilaFolder, 32), IconForm::Dib8}}, true))
        && save(folder, "classic_dib4.exe", vt::test::programWithIcon(IconArt::ClassicFolder, IconForm::Dib4))
        && save(folder, "program_window.exe", vt::test::programWithIcon(IconArt::ProgramWindow))
        && save(folder, "yellow_face_dib8.exe", vt::test::programWithIcon(IconArt::YellowFace, IconForm::Dib8))
        && save(folder, "looping_type_directory.exe", looping)
        && save(folder, "cut_in_resources.exe", flat.left(vt::test::kProgramResourceOffset + 0x90))
        && save(folder, "headers_only.exe", flat.left(0x200));
    if (!written) {
        std::fprintf(stderr, "gen_icon_seeds: cannot write the seeds\n");
        return 1;
    }
    return 0;
}
