#include "skin/SkinLayout.h"

#include "platform/Numbers.h"

#include <cmath>

namespace vt::basGeneral::detail {

namespace {

std::int32_t sub32(std::int32_t a, std::int32_t b)
{
    std::int32_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        num::throwOverflow();
    return r;
}

std::int32_t add32(std::int32_t a, std::int32_t b)
{
    std::int32_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        num::throwOverflow();
    return r;
}

} // namespace

std::int32_t fitMargin(std::int32_t margin, std::int32_t pictureSize, int twipsPerPixel)
{
    const auto tooWide = [&](std::int32_t m) {
        return static_cast<double>(pictureSize) / 5 / twipsPerPixel
            >= static_cast<double>(sub32(pictureSize, num::mul32(2, m))) / twipsPerPixel;
    };
    // With a positive twips per pixel the test holds for every margin from some threshold near two
    // fifths of the picture upward, so a large margin may start its steps just above that threshold
    // and still stop where one-twip steps from its own value would.
    if (twipsPerPixel > 0 && tooWide(margin)) {
        const auto nearThreshold = static_cast<std::int32_t>(std::ceil(pictureSize * 0.4)) + 2;
        if (margin > nearThreshold && tooWide(nearThreshold))
            margin = nearThreshold;
    }
    while (tooWide(margin))
        --margin;
    return margin;
}

void resolveSkin(std::int32_t& width, std::int32_t& height, std::int32_t& mx, std::int32_t& my, std::int32_t pw,
                 std::int32_t ph, int tx, int ty)
{
    if (width < 1) {
        width = kDefaultSkinWidth;
        height = kDefaultSkinHeight;
    }
    if (mx < 1) {
        mx = kDefaultMargin;
        my = kDefaultMargin;
    }
    mx = fitMargin(mx, pw, tx);
    my = fitMargin(my, ph, ty);
}

SkinLayout layoutSkin(std::int32_t w, std::int32_t h, std::int32_t mx, std::int32_t my, std::int32_t pw,
                      std::int32_t ph, int tx, int ty)
{
    const auto px = [tx](std::int32_t twips) { return num::twipsToPixels(twips, tx); };
    const auto py = [ty](std::int32_t twips) { return num::twipsToPixels(twips, ty); };
    const std::int32_t cornerW = px(mx);
    const std::int32_t cornerH = py(my);
    const std::int32_t rightX = px(sub32(w, mx));
    const std::int32_t bottomY = py(sub32(h, my));
    const std::int32_t srcRightX = px(sub32(pw, mx));
    const std::int32_t srcBottomY = py(sub32(ph, my));
    // Stretched destination extents carry five extra twips, so that a middle slice reaches the far
    // corner where rounding would otherwise leave a column or row uncovered.
    const std::int32_t middleW = px(add32(sub32(w, num::mul32(2, mx)), 5));
    const std::int32_t middleH = py(add32(sub32(h, num::mul32(2, my)), 5));
    const std::int32_t srcMiddleW = px(sub32(pw, num::mul32(2, mx)));
    const std::int32_t srcMiddleH = py(sub32(ph, num::mul32(2, my)));

    using gdi::Rect;
    const gdi::Size corner {cornerW, cornerH};
    const gdi::Size edgeAlong {middleW, cornerH}; // top and bottom edges, stretched across
    const gdi::Size srcEdgeAlong {srcMiddleW, cornerH};
    const gdi::Size edgeDown {cornerW, middleH}; // left and right edges, stretched down
    const gdi::Size srcEdgeDown {cornerW, srcMiddleH};

    SkinLayout layout;
    // Corners, then edges, then the centre: where slices overlap the later one wins.
    layout.slices = {{
        {Rect({0, 0}, corner), Rect({0, 0}, corner)},
        {Rect({rightX, 0}, corner), Rect({srcRightX, 0}, corner)},
        {Rect({0, bottomY}, corner), Rect({0, srcBottomY}, corner)},
        {Rect({rightX, bottomY}, corner), Rect({srcRightX, srcBottomY}, corner)},
        {Rect({cornerW, 0}, edgeAlong), Rect({cornerW, 0}, srcEdgeAlong)},
        {Rect({cornerW, bottomY}, edgeAlong), Rect({cornerW, srcBottomY}, srcEdgeAlong)},
        {Rect({0, cornerH}, edgeDown), Rect({0, cornerH}, srcEdgeDown)},
        {Rect({rightX, cornerH}, edgeDown), Rect({srcRightX, cornerH}, srcEdgeDown)},
        {Rect(cornerW, cornerH, middleW, middleH), Rect(cornerW, cornerH, srcMiddleW, srcMiddleH)},
    }};
    layout.outW = px(w);
    layout.outH = py(h);
    return layout;
}

} // namespace vt::basGeneral::detail
