#include "platform/DamageGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::DamageGrid;
using platform::PixelRect;

constexpr int W = 320, H = 200, TILE = DamageGrid::TILE;

struct Shape {
    PixelRect at;
    std::uint64_t look;
};

std::vector<PixelRect> frame(DamageGrid &grid, const std::vector<Shape> &shapes, int maxRects = 8)
{
    grid.begin(W, H);
    for (const Shape &s : shapes)
        grid.add(s.at, s.look);
    return grid.finish(maxRects);
}

bool covers(const std::vector<PixelRect> &rects, int x, int y)
{
    for (const PixelRect &r : rects)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1)
            return true;
    return false;
}

long long area(const std::vector<PixelRect> &rects)
{
    long long sum = 0;
    for (const PixelRect &r : rects)
        sum += r.area();
    return sum;
}

const std::vector<Shape> SCENE = {{{0, 0, W, H}, 1}, {{40, 40, 80, 70}, 2}, {{200, 100, 260, 150}, 3}};

TEST(DamageGridTest, OnlyWhatChangedSinceTheLastFrameIsRedrawn)
{
    DamageGrid grid;
    const std::vector<PixelRect> first = frame(grid, SCENE);
    ASSERT_EQ(first.size(), 1u) << "the first frame is drawn whole";
    EXPECT_EQ(first[0].area(), W * H);
    EXPECT_TRUE(frame(grid, SCENE).empty()) << "the same shapes again: nothing";

    // A shape moved: its old and new places, nothing far from them.
    std::vector<Shape> moved = SCENE;
    moved[1].at = {100, 40, 140, 70};
    const std::vector<PixelRect> rects = frame(grid, moved);
    for (int x : {40, 79, 100, 139})
        EXPECT_TRUE(covers(rects, x, 50)) << x;
    EXPECT_FALSE(covers(rects, 230, 120));
    EXPECT_LE(area(rects), (140 - 32) * TILE * 3);

    // Drawn in another order: where they overlap another shape is on top.
    frame(grid, SCENE);
    const std::vector<Shape> reordered = {SCENE[1], SCENE[0], SCENE[2]};
    const std::vector<PixelRect> overlap = frame(grid, reordered);
    EXPECT_TRUE(covers(overlap, 50, 50));
    EXPECT_FALSE(covers(overlap, 230, 120));

    // A picture a still shape shows changed: the part the caller marks.
    frame(grid, SCENE);
    grid.begin(W, H);
    for (const Shape &s : SCENE)
        grid.add(s.at, s.look);
    grid.damage({210, 110, 220, 120});
    const std::vector<PixelRect> marked = grid.finish(8);
    EXPECT_TRUE(covers(marked, 215, 115));
    EXPECT_EQ(area(marked), TILE * TILE);

    // Drawn over since by something else: the part forgotten is redrawn
    // though the shapes are the same.
    frame(grid, SCENE);
    grid.forget({200, 100, 230, 130});
    const std::vector<PixelRect> forgotten = frame(grid, SCENE);
    EXPECT_TRUE(covers(forgotten, 215, 115));
    EXPECT_FALSE(covers(forgotten, 50, 50));

    // Beneath an unblended shape that hides whole tiles, neither a shape
    // moving nor a picture changing shows.
    const PixelRect panel{64, 64, 192, 160};
    const auto hidden = [&](int x, bool mark) {
        grid.begin(W, H);
        grid.add({0, 0, W, H}, 1);
        const int order = grid.add({x, 80, x + 40, 110}, 2);
        grid.add(panel, 3, panel);
        if (mark)
            grid.damage({x, 80, x + 40, 110}, order);
        return grid.finish(8);
    };
    hidden(70, false);
    EXPECT_TRUE(hidden(100, true).empty());
    const std::vector<PixelRect> peeking = hidden(180, false);
    EXPECT_TRUE(covers(peeking, 200, 90)) << "the part outside the panel";
    EXPECT_FALSE(covers(peeking, 100, 90));

    // A new size or a lost drawable: whole again.
    grid.invalidate();
    EXPECT_EQ(area(frame(grid, SCENE)), W * H);
}

TEST(DamageGridTest, ScatteredChangesBecomeFewDisjointRectangles)
{
    DamageGrid grid;
    std::vector<Shape> shapes = SCENE;
    frame(grid, shapes);
    // A small shape in every other tile row, at alternating ends.
    std::vector<Shape> sparks = shapes;
    for (int row = 0; row < H / TILE; row += 2)
        sparks.push_back({{row % 4 ? 8 : W - 16, row * TILE + 4, row % 4 ? 16 : W - 8, row * TILE + 12}, 9});
    const std::vector<PixelRect> rects = frame(grid, sparks, 2);
    ASSERT_LE(rects.size(), 2u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << "a pixel drawn twice blends twice";
    }
    for (const Shape &s : sparks)
        EXPECT_TRUE(s.look != 9 || covers(rects, s.at.x0, s.at.y0));

    // Two shapes changing at either side of the same rows: not all between.
    frame(grid, shapes);
    std::vector<Shape> sides = shapes;
    sides.push_back({{0, 0, 40, H}, 5});
    sides.push_back({{W - 40, 0, W, H}, 6});
    const std::vector<PixelRect> apart = frame(grid, sides);
    EXPECT_TRUE(covers(apart, 10, 100) && covers(apart, W - 10, 100));
    EXPECT_FALSE(covers(apart, W / 2, 100));
}

} // namespace
