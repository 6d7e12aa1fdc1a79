#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// Windows programs for test drives, made by our own code: icons drawn pixel by pixel in the looks
// the shell's folder has had (and in looks that are no folder), stored as an icon resource in the
// forms programs carry them, in a minimal PE file that holds nothing else worth running.
namespace vt::test {

// The drawn icons, each `side` pixels square (drawn for 32 and scaled by whole rectangles).
enum class IconArt {
    FlatFolder,    // amber back and tab, a yellow front, as Windows 10 and 11 draw folders
    ManilaFolder,  // a manila-to-amber front with a white sheet showing above, as XP and 7
    ClassicFolder, // 16 colours: black outline, yellow face, olive tab, as Windows 95 to 2000
    BlueFolder,    // the flat folder's shape in blue, as another system draws folders
    ProgramWindow, // a grey window with a blue title bar: an ordinary program's icon
    YellowFace,    // a round yellow face: the folder's colour, not its shape
};
QImage drawIcon(IconArt art, int side);

// How a picture is stored in its RT_ICON resource.
enum class IconForm { Dib32, Dib24, Dib8, Dib4, Png };

struct IconPicture {
    IconPicture(QImage picture, IconForm how = IconForm::Dib32, QByteArray bytes = {})
        : image(std::move(picture))
        , form(how)
        , stored(std::move(bytes))
    {
    }
    QImage image;
    IconForm form;
    QByteArray stored; // when not empty, the resource's bytes as they are, with the image's size
};

// The bytes of one RT_ICON resource: a DIB (header with twice the height, colour table, colour
// rows bottom up, AND mask set where alpha is below 128) or a PNG file.
QByteArray iconResource(const QImage& image, IconForm form);

// Where the writer puts things, for tests that damage a program on purpose.
inline constexpr int kProgramResourceOffset = 0x400; // the file offset of the resource section
inline constexpr int kProgramResourceAddress = 0x2000;

// A PE32 program ("MZ", "PE", a one-byte .text and a .rsrc section) whose one icon group holds
// the pictures in the order given. `namedGroup` names the group "MAINICON", as some compilers
// do, instead of numbering it 1.
QByteArray programWithIcon(const std::vector<IconPicture>& pictures, bool namedGroup = false);

// A program with the art at 16 and 32 pixels in one form.
QByteArray programWithIcon(IconArt art, IconForm form = IconForm::Dib32);

} // namespace vt::test
