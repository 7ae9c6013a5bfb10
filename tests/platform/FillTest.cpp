#include "HeadlessFixture.h"

#include "platform/FillMeter.h"
#include "platform/Footprint.h"
#include "platform/Platform.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/SceneCache.h"
#include "screen/TDeltaTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

// The pixel count the benchmarks report, where large pictures have visible
// pixels, and how often a cached scene is repainted.
namespace {

platform::Vertex at(float x, float y)
{
    platform::Vertex v;
    v.x = x;
    v.y = y;
    return v;
}

TEST(FillMeterTest, CountsTheVisiblePartOfEveryShape)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char *name;
        platform::Vertex corners[4];
        double area;
    } cases[] = {
        {"inside", {at(10, 10), at(30, 10), at(30, 20), at(10, 20)}, 200},
        {"half off the left edge", {at(-10, 0), at(10, 0), at(10, 10), at(-10, 10)}, 100},
        {"covering the view", {at(-50, -50), at(150, -50), at(150, 150), at(-50, 150)}, 100 * 100},
        {"outside", {at(200, 0), at(300, 0), at(300, 10), at(200, 10)}, 0},
        // A square turned 45 degrees about the view's corner: a quarter shows.
        {"turned over a corner", {at(0, -10), at(10, 0), at(0, 10), at(-10, 0)}, 50},
        {"corners not a number", {at(nan, 0), at(10, 0), at(10, 10), at(0, 10)}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(platform::FillMeter::clippedArea(c.corners, 4, 0, 0, 100, 100), c.area, 1e-3);
    }
}

class FillTest : public HeadlessTest {};

TEST_F(FillTest, TheMeterCountsRealPixelsOfWhatIsDrawnInto)
{
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60, 0));
    platform::fillMeter().reset();
    DrawRect(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(platform::fillMeter().pixels(), 10000);
    // A virtual space half the window's size: each virtual pixel covers four.
    SetVirtualSize(400, 300);
    platform::fillMeter().reset();
    DrawRect(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(platform::fillMeter().pixels(), 40000);
    // In a canvas of a quarter of the window, the same rectangle is a quarter.
    const TImagePtr canvas = CreateCanvas(200, 150);
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(BeginCanvas(canvas, 400, 300));
    platform::fillMeter().reset();
    DrawRect(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(platform::fillMeter().pixels(), 2500);
    EndCanvas();
    platform::fillMeter().reset();
    DrawRect(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(platform::fillMeter().pixels(), 40000);
}

// A picture of 100 x 70 pixels: transparent but for an opaque block of 60 x 60
// and a translucent pixel in the far corner; cells of 32 pixels, judged with
// their margins of 2.
TPixmap sparse()
{
    TPixmap pixmap;
    pixmap.width = 100;
    pixmap.height = 70;
    pixmap.pixels.assign(100 * 70 * 4, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            pixmap.pixels[(static_cast<std::size_t>(y) * 100 + x) * 4 + 3] = 255;
    pixmap.pixels[(static_cast<std::size_t>(69) * 100 + 99) * 4 + 3] = 40;
    return pixmap;
}

TEST(FootprintTest, KeepsEveryVisiblePixelAndMarksOnlyOpaqueCellsOpaque)
{
    const platform::Footprint footprint = platform::measureFootprint(sparse());
    ASSERT_TRUE(footprint.ready);
    EXPECT_FALSE(footprint.fullyOpaque);
    EXPECT_TRUE(footprint.isUseful);
    auto covers = [&](int x, int y, bool *opaque = nullptr) {
        for (const platform::FootprintRect &r : footprint.rects)
            if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) {
                if (opaque)
                    *opaque = r.opaque;
                return true;
            }
        return false;
    };
    const TPixmap pixmap = sparse();
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (pixmap.pixels[(static_cast<std::size_t>(y) * 100 + x) * 4 + 3] != 0) {
                ASSERT_TRUE(covers(x, y)) << x << ", " << y;
            }
        }
    }
    // The block's cells that touch its transparent border within the margin
    // are blended; the one inside it goes without.
    bool opaque = false;
    ASSERT_TRUE(covers(10, 10, &opaque));
    EXPECT_TRUE(opaque);
    ASSERT_TRUE(covers(40, 40, &opaque));
    EXPECT_FALSE(opaque);
    // The empty middle of the right side is left out.
    EXPECT_FALSE(covers(80, 10));
    // Rectangles never overlap: no pixel is drawn twice.
    int area = 0;
    for (const platform::FootprintRect &r : footprint.rects)
        area += (r.x1 - r.x0) * (r.y1 - r.y0);
    int covered = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            covered += covers(x, y);
    EXPECT_EQ(area, covered);
}

TEST(FootprintTest, AnOpaquePictureIsOneOpaqueRectangle)
{
    TPixmap pixmap;
    pixmap.width = 70;
    pixmap.height = 40;
    pixmap.pixels.assign(70 * 40 * 4, 255);
    const platform::Footprint footprint = platform::measureFootprint(pixmap);
    EXPECT_TRUE(footprint.fullyOpaque);
    ASSERT_EQ(footprint.rects.size(), 1u);
    EXPECT_EQ(footprint.rects[0].x1, 70);
    EXPECT_EQ(footprint.rects[0].y1, 40);
}

class SceneCacheTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_TRUE(OpenDisplay(800, 600, 0, 60, 0));
        headless->setClock(1000);
        ResetGameTime();
        detailLevel = DETAIL_LIGHT;
    }
    void TearDown() override
    {
        detailLevel = DETAIL_FULL;
        HeadlessTest::TearDown();
    }
};

TEST_F(SceneCacheTest, RepaintsAtItsRateWithTheTimeThatPassed)
{
    SceneCache cache;
    float painted = 0; // the frame lengths the paints saw, summed
    int paints = 0;
    for (int frame = 0; frame < 60; ++frame) {
        delta = 1;
        headless->advanceClockMicros(16667);
        cache.draw(
            [&] {
                painted += delta;
                ++paints;
            },
            30, true);
    }
    // Thirty times in a second of sixty frames, and every frame counted once.
    EXPECT_NEAR(paints, 30, 1);
    EXPECT_EQ(cache.paints, paints);
    EXPECT_NEAR(painted, 60, 2.01f);
    // Forgetting repaints at once; the full detail set paints every frame.
    cache.forget();
    cache.draw([&] { ++paints; }, 30, true);
    EXPECT_EQ(cache.paints, 31);
    detailLevel = DETAIL_FULL;
    const int before = paints;
    for (int frame = 0; frame < 4; ++frame)
        cache.draw([&] { ++paints; }, 30, true);
    EXPECT_EQ(paints, before + 4);
}

TEST_F(SceneCacheTest, AStillPictureIsPaintedOnceUntilForgotten)
{
    SceneCache still;
    int paints = 0;
    for (int frame = 0; frame < 120; ++frame) {
        headless->advanceClockMicros(16667);
        still.draw([&] { ++paints; }, 0, true);
    }
    EXPECT_EQ(paints, 1);
    still.forget();
    still.draw([&] { ++paints; }, 0, true);
    EXPECT_EQ(paints, 2);
}

class FrameWatchTest : public testing::Test {
protected:
    void TearDown() override { detailLevel = DETAIL_FULL; }
};

TEST_F(FrameWatchTest, LongFramesForSecondsLowerTheDetailAndHitchesDoNot)
{
    const struct {
        const char *name;
        int pattern[3]; // frame lengths repeated in turn
        int frames;
        int expected;
    } cases[] = {
        {"steady 60 a second", {16, 17, 17}, 2000, DETAIL_FULL},
        {"a long frame among fast ones", {40, 16, 16}, 2000, DETAIL_FULL},
        {"pauses between fast frames", {900, 16, 16}, 2000, DETAIL_FULL},
        {"30 a second for four seconds", {33, 33, 34}, 120, DETAIL_LIGHT},
        {"30 a second for two seconds", {33, 33, 34}, 60, DETAIL_FULL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        detailLevel = DETAIL_LIGHT; // leaving the full set forgets what was counted
        WatchFrameTime(16);
        detailLevel = DETAIL_FULL;
        for (int k = 0; k < c.frames; ++k)
            WatchFrameTime(c.pattern[k % 3]);
        EXPECT_EQ(detailLevel, c.expected);
    }
}

} // namespace
