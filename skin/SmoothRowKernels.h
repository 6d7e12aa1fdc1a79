#pragma once

#include "skin/PixelRect.h"

#include <cstdint>
#include <vector>

// The blends of SmoothSpansByRow, several destination pixels at a time, with SSE2
// (SmoothRowsSse2.cpp) or AVX2 (SmoothRowsAvx2.cpp). Both round exactly as SmoothStretch does,
// operation for operation: their files are compiled with -ffp-contract=off (skin/CMakeLists.txt)
// so that no multiply-add is fused, and the AVX2 code runs only where the processor has AVX2.
namespace vt::basGeneral::detail {

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

// One source column's edge: its channels (blue, green, red, 0) at the top of the block row and
// their step per destination row (kept for block rows more than one destination row high).
struct alignas(32) SmoothEdge {
    double top[4];
    double step[4];
};

// An edge's channels at one destination row, rounded.
struct alignas(32) SmoothQuad {
    double v[4];
};

// One visible block of a block row: the destination column of its first pixel, its width, and
// which of its columns lie on the destination.
struct SmoothBlock {
    int column; // its source column from xSrc while prepared, then the index of its left edge
    int x;
    int width;
    int first;
    int last;
};

// The edges of source row ys at columns xs + columns[n]: for one destination row per source row
// (sh = 1), their channels into `tops`, which is then that row's blend (row 0 of a block is its top
// edge); otherwise their channels and their steps toward the row below into `edges`. A pixel outside
// the picture reads as the invalid colour (red -1, green 0, blue 0).
void readEdgesSse2(const PixelRect& src, const int* columns, int xs, int ys, int sh, SmoothEdge* edges,
                   SmoothQuad* tops, int count);
void readEdgesAvx2(const PixelRect& src, const int* columns, int xs, int ys, int sh, SmoothEdge* edges,
                   SmoothQuad* tops, int count);

// Blends every edge down to row k of its block row, rounded.
void blendEdgesSse2(const SmoothEdge* edges, SmoothQuad* blended, int count, double k);
void blendEdgesAvx2(const SmoothEdge* edges, SmoothQuad* blended, int count, double k);

// Draws the blocks of one destination row between their blended edges into `row`.
void drawBlocksSse2(const std::vector<SmoothBlock>& blocks, const SmoothQuad* blended, std::uint32_t* row);
void drawBlocksAvx2(const std::vector<SmoothBlock>& blocks, const SmoothQuad* blended, std::uint32_t* row);

// Draws the blocks between the blended edges: one column as its left edge, a narrow block pixel by
// pixel, a wider one four pixels at a time. Kernel is one instruction set's blends.
template <class Kernel>
inline void drawBlocks(const std::vector<SmoothBlock>& blocks, const SmoothQuad* blended, std::uint32_t* row)
{
    // The blocks tile the slice's columns up to the last block's end, and are drawn left to right.
    const int end = blocks.empty() ? 0 : blocks.back().x + blocks.back().last;
    for (const SmoothBlock& b : blocks) {
        const SmoothQuad& l = blended[b.column];
        if (b.width == 1) // one column: the block's left edge
            row[b.x] = Kernel::packOne(l);
        else if (b.last - b.first < 4)
            Kernel::blendNarrow(l, blended[b.column + 1], b, row + b.x);
        else
            Kernel::blendBlock(l, blended[b.column + 1], b, end - b.x, row + b.x);
    }
}

} // namespace vt::basGeneral::detail
