#pragma once

#include <QImage>

namespace vt::repair {

// Whether an icon looks like Windows' own folder icon, from its pixels alone.
//
// Windows has drawn its folders as a yellow or manila folder lying on its side in every version:
// 16-colour yellow with olive shading in 95 to 2000, a manila-to-amber gradient in XP, Vista and
// 7, flat yellow-amber faces in 10 and 11. Worms that dress their program as a folder copy that
// icon, so the rule asks for both its colour and its shape:
// - of the opaque pixels (alpha of 128 or more), at least half are folder-coloured: a hue from
//   30° to 65° (amber to yellow), a saturation of at least 0.35 and a value of at least 0.5;
// - those pixels cover at least a quarter of the whole picture;
// - the box around them is wider than tall, 1.05 to 2.2 times, and they fill at least half of it.
//
// Limits: a folder drawn in other colours (a blue folder, as macOS draws it) is not told; a
// program whose own icon is a yellow block lying on its side (a yellow envelope, a file manager
// that takes a folder for its icon) is taken for a folder. A yellow round face, star or sun fails
// the shape, and most programs' icons fail the colour.
bool looksLikeFolder(const QImage& icon);

} // namespace vt::repair
