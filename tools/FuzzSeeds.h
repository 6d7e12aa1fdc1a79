#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Small seed inputs for the fuzz harnesses: theme files that walk the loader's paths (records,
// margins at their limits, a "BM" in a bitmap, a signature near the end) and bitmaps of every
// kind the picture decoder meets (1, 4, 8, 16, 24 and 32 bits, RLE, the old core header,
// top-down rows, the version 5 header).
namespace vt::tools {

using Seed = std::pair<QString, QByteArray>; // file name, bytes

std::vector<Seed> themeSeeds();
std::vector<Seed> bmpSeeds();

} // namespace vt::tools
