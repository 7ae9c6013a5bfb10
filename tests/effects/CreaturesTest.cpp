/*
 * Tests the ambient creatures: bubbles, leaves, clouds, fish, water flows, waterfalls and
 * fireflies. Each is stepped a frame at a time on the fixture's fake game clock, and the tests
 * check positions, counts and lifetimes. SetUp empties the global creature lists, sets delta to 1
 * so each update is one nominal frame, and puts the clock at 0; at() then moves the clock forward.
 * Effects that emit particles draw into a fresh package from NewParticlePackage and are judged by
 * countInUse and by the fields of the particles in use.
 */
#include "EffectsFixture.h"

#include "effects/StageScenes.h"
#include "effects/TCreatures.h"
#include "effects/TParticle.h"
#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <cmath>
#include <cstddef>

namespace {

// The creatures one nominal frame (16 ms of game clock) at a time, without
// their pictures: motion does not depend on them.
class CreaturesTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        // The base SetUp has already started the clock and built the particle pictures;
        // ResetCreatures then empties the global lists so that nothing carries over from an
        // earlier test.
        initGlobals();
        ResetCreatures();
        delta = 1;
        at(0);
    }

    void TearDown() override
    {
        // Empties the lists again so that creatures made here do not outlive the test.
        ResetCreatures();
        EffectsFixture::TearDown();
    }
};

TEST_F(CreaturesTest, BubbleDartsSidewaysThenDriftsAndEndsAboveTheTop)
{
    // While x stays at or below 110 (start 100 plus MaxX 10), each step must be exactly 1.5. Once
    // more than 8 frames have passed beyond that point, each step must lie between 0.049 and
    // 0.101.
    TBubble.CreateNew(100, 40, 0);
    TBubbleOne &bubble = TBubble.list.back();
    bubble.ax = 1.5f;
    bubble.MaxX = 10;
    float lastX = bubble.x;
    int frames = 0;
    // The 200-frame cap ends the loop even if the bubble never leaves.
    while (!TBubble.list.empty() && frames < 200) {
        TBubble.DrawAll();
        if (TBubble.list.empty())
            break;
        const float step = TBubble.list.back().x - lastX;
        lastX = TBubble.list.back().x;
        if (lastX <= 110) {
            EXPECT_FLOAT_EQ(step, 1.5f);
        } else if (frames > 8) {
            EXPECT_TRUE(step >= 0.049f && step <= 0.101f) << step;
        }
        ++frames;
    }
    // From y 40 at 2 pixels a frame, gone once above -64: 53 frames.
    EXPECT_TRUE(TBubble.list.empty());
    // frames counts only the frames after which the bubble still existed; the frame that removes
    // it breaks out before the count.
    EXPECT_EQ(frames, 52);
}

TEST_F(CreaturesTest, BubbleWaitsForItsTime)
{
    // With a wait time of 500, the bubble stays at y 300 until the clock reaches 500, then rises 2
    // in the next frame.
    TBubble.CreateNew(0, 300, 500);
    TBubble.DrawAll();
    EXPECT_FLOAT_EQ(TBubble.list.back().y, 300);
    at(500);
    TBubble.DrawAll();
    EXPECT_FLOAT_EQ(TBubble.list.back().y, 298);
}

TEST_F(CreaturesTest, LeafFadesInThenOutAtHalfSpeedAndEnds)
{
    TLisc.interval = 1000000; // no new leaves besides the one made here
    TLisc.nextLeaf = GameMilliSecs() + 1000000;
    // One picture and a single fade speed of 0.01 make the fade fixed, so the frame count can only
    // vary by a few frames.
    TLisc.pictures = {0};
    TLisc.asMin = TLisc.asMax = 0.01f;
    TLisc.createNew();
    int frames = 0;
    float top = 0;
    while (!TLisc.list.empty() && frames < 1000) {
        TLisc.updateAll();
        if (!TLisc.list.empty())
            top = std::max(top, TLisc.list.back().a);
        ++frames;
    }
    EXPECT_FLOAT_EQ(top, 1);
    // About 100 frames in, 200 out.
    EXPECT_NEAR(frames, 300, 3);
}

// While the game's clock stands still (a paused game) the leaves stand still,
// and no new ones come to pile up where they enter.
TEST_F(CreaturesTest, LeavesComeOnTheGamesClock)
{
    // With an interval of 500, each 501 ms step could let a leaf in. While paused, none arrive
    // over ten steps; after resuming, one step adds exactly one leaf.
    TLisc3.interval = 500;
    TLisc3.updateAll();
    const std::size_t leaves = TLisc3.list.size();
    // Both the game clock and delta stop, as they do in a paused game.
    PauseGameTime();
    delta = 0;
    for (int k = 1; k <= 10; ++k) {
        at(k * 501);
        TLisc3.updateAll();
    }
    EXPECT_EQ(TLisc3.list.size(), leaves);
    ResumeGameTime();
    delta = 1;
    at(10 * 501 + 501);
    TLisc3.updateAll();
    EXPECT_EQ(TLisc3.list.size(), leaves + 1);
}

TEST_F(CreaturesTest, LeafSpawnerWithNoPicturesStillDraws)
{
    // With no pictures, n falls back to 0 and drawing must still complete.
    TLisc.pictures.clear();
    TLisc.createNew();
    EXPECT_EQ(TLisc.list.back().n, 0);
    TLisc.drawAll();
}

TEST_F(CreaturesTest, GustBlowsLeavesAwayFromTheBottomRightAndDiesDown)
{
    TLisc3.createNew();
    TLeaf &leaf = TLisc3.list.back();
    leaf.x = 400;
    leaf.y = 200;
    // With ax, ay and rS at 0, the checks below see only what WindBlow and UpdateWind do. A leaf
    // at (400, 200) must get negative Wx and Wy, and both must be exactly 0 after 400 UpdateWind
    // calls.
    leaf.ax = leaf.ay = leaf.rS = 0;
    TLisc3.WindBlow();
    EXPECT_LT(leaf.Wx, 0);
    EXPECT_LT(leaf.Wy, 0);
    for (int k = 0; k < 400; ++k)
        leaf.UpdateWind();
    EXPECT_EQ(leaf.Wx, 0);
    EXPECT_EQ(leaf.Wy, 0);
}

TEST_F(CreaturesTest, SkyFillsAtOnceAndCloudsReenterAtTheOtherSide)
{
    // The first update fills the sky with 30 clouds at once, each between x -200 and 1501 with
    // negative ax.
    TChmura.updateAll();
    ASSERT_EQ(TChmura.list.size(), 30u);
    for (const TCloud &cloud : TChmura.list) {
        EXPECT_TRUE(cloud.x >= -200 && cloud.x <= 1500 + 1) << cloud.x;
        EXPECT_LT(cloud.ax, 0);
    }
    TCloud &first = TChmura.list.front();
    // At x -251 with width 0, the cloud is past the left edge, so the next update moves it to x
    // 1524, keeps y 123, and leaves the count at 30.
    first.x = -251; // no picture: width 0
    first.y = 123;
    TChmura.updateAll();
    EXPECT_FLOAT_EQ(first.x, 1524);
    EXPECT_FLOAT_EQ(first.y, 123);
    EXPECT_EQ(TChmura.list.size(), 30u);
}

TEST_F(CreaturesTest, CloudsWithoutColoursAreWhite)
{
    // The colour list is restored at the end so later tests see the original list.
    const std::vector<TRGB> saved = TChmuraDark.colours;
    TChmuraDark.colours.clear();
    TChmuraDark.updateAll();
    // With no colours, all 100 clouds get r 255.
    EXPECT_EQ(TChmuraDark.list.size(), 100u);
    EXPECT_EQ(TChmuraDark.list.front().rgb.r, 255);
    TChmuraDark.colours = saved;
}

TEST_F(CreaturesTest, BubbleColumnsComeOnlyFromListedVents)
{
    struct Case {
        std::vector<TDim> vents;
        bool bubbles;
    };
    // No vents give no bubbles. One vent at (-50, 700) gives a column of 8 to 16 bubbles starting
    // at x -50, waiting 100, 200, 300 ms and so on past the current game time.
    const Case cases[] = {{{}, false}, {{CreateDim(-50, 700)}, true}};
    for (const Case &c : cases) {
        TBubble.Clear();
        TWater2Background scene;
        scene.bubbleDim = c.vents;
        scene.GenerateBubbles();
        if (!c.bubbles) {
            EXPECT_TRUE(TBubble.list.empty());
            continue;
        }
        EXPECT_GE(TBubble.list.size(), 8u);
        EXPECT_LE(TBubble.list.size(), 16u);
        int wait = 0;
        for (const TBubbleOne &bubble : TBubble.list) {
            EXPECT_FLOAT_EQ(bubble.StartX, -50);
            wait += 100;
            EXPECT_EQ(bubble.waitTime, GameMilliSecs() + wait); // 100 ms apart
        }
    }
}

TEST_F(CreaturesTest, ShoalSwimsTogetherAcrossAndEnds)
{
    // Six shoals are drawn, and each time all 10 fish must share MoveSgn and FuncType. They start
    // between x -500 and -268 when heading right, or between 1334 and 1566 when heading left.
    for (int shoal = 0; shoal < 6; ++shoal) {
        TFish.Clear();
        TFish.GenerateLawica();
        ASSERT_EQ(TFish.list.size(), 10u);
        const TFishOne &first = TFish.list.front();
        for (const TFishOne &fish : TFish.list) {
            EXPECT_EQ(fish.MoveSgn, first.MoveSgn);
            EXPECT_EQ(fish.FuncType, first.FuncType);
            if (fish.MoveSgn > 0)
                EXPECT_TRUE(fish.x >= -500 && fish.x <= -268) << fish.x;
            else
                EXPECT_TRUE(fish.x >= 1334 && fish.x <= 1566) << fish.x;
        }
        // With a progress of 1/250 a frame (0.3 of the fish's speed) the swim takes
        // 250 frames and covers 1760 pixels.
        for (TFishOne &fish : TFish.list)
            fish.speed = 1.0f / 75;
        // 240 frames stop short of the 250 the swim takes, so all 10 fish remain; 12 more frames
        // pass 250 and empty the list.
        for (int k = 0; k < 240; ++k)
            TFish.DrawAll();
        ASSERT_EQ(TFish.list.size(), 10u);
        for (const TFishOne &fish : TFish.list)
            EXPECT_NEAR(fish.x, fish.startX + 1760 * first.MoveSgn * fish.p, 0.01f);
        for (int k = 0; k < 12; ++k)
            TFish.DrawAll();
        EXPECT_TRUE(TFish.list.empty());
    }
}

TEST_F(CreaturesTest, LargeFishWavesOnceAcrossAndRises)
{
    // DrawAll leaves this fish's p at 0, and only DrawAll2 moves it.
    TFish.AddSecondFish();
    TFishOne &fish = TFish.list.back();
    fish.speed = 0.01f;
    const float startY = fish.startY;
    TFish.DrawAll(); // the shoals' pass leaves it alone
    EXPECT_EQ(fish.p, 0);
    // With speed 0.01, 25 frames reach a quarter of the way; at most 100 more frames must remove
    // the fish.
    for (int k = 0; k < 25; ++k)
        TFish.DrawAll2();
    // A quarter through: the top of its one wave, and already a little higher.
    EXPECT_NEAR(fish.y, fish.startY + fish.H, 0.5f);
    EXPECT_LT(fish.startY, startY);
    EXPECT_LT(fish.x, fish.startX);
    for (int k = 0; k < 100 && !TFish.list.empty(); ++k)
        TFish.DrawAll2();
    EXPECT_TRUE(TFish.list.empty());
}

TEST_F(CreaturesTest, WaterFlowBurstsSpreadAlongItsLine)
{
    // Fifteen points 1000 apart make 14 segments. A draw at 10 emits 50 particles, a draw at 1000
    // emits none, and a draw at 1511 emits another 50.
    auto package = NewParticlePackage(1500);
    std::vector<TDim> line;
    for (int k = 0; k < 15; ++k)
        line.push_back(CreateDim(static_cast<float>(1000 * k), 100));
    TWaterFlow flow = CreateWaterFlow(line, {13}, 1500, 50, 2000, package.get(), 0);
    at(10);
    flow.Draw();
    EXPECT_EQ(package->countInUse(), 50);
    at(1000);
    flow.Draw(); // within the step: no burst
    EXPECT_EQ(package->countInUse(), 50);
    at(1511);
    flow.Draw();
    EXPECT_EQ(package->countInUse(), 100);
    for (const TParticlePtr &p : package->lightBlend_particles) {
        if (!p || !p->isOnUse)
            continue;
        // Segment k: scale 0.7 f and offsets of at most 10 f, f = 0.5 + 0.5 k / 14.
        const int k = static_cast<int>(std::lround(p->x1 / 1000));
        const float f = 0.5f + 0.5f * static_cast<float>(k) / 14;
        EXPECT_NEAR(p->sx1, 0.7f * f, 1e-5f);
        EXPECT_LE(std::fabs(p->x1 - 1000.0f * static_cast<float>(k)), 10 * f);
        EXPECT_LE(std::fabs(p->x2 - 1000.0f * static_cast<float>(k + 1)), 10 * f);
        EXPECT_EQ(p->n, 13);
        EXPECT_EQ(p->isAlphaBack, 1);
    }
}

// Numbers a damaged point file may hold, read into range: water flows, bubble
// vents and light points then emit for a few seconds with every coordinate an
// int can hold (the sanitizer build checks each conversion).
TEST_F(CreaturesTest, DamagedPointFilesEmitWithinRange)
{
    writeFile("Game/data/effects/damaged.txt",
              "dims {\n\ti = 4\n\td0 = 3e9, -3e9\n\td1 = nan, inf\n\td2 = -inf, 1e38\n"
              "\td3 = 100, 200\n}\n");
    const std::vector<TDim> points = LoadDimsXY(u"Game/data/effects/damaged.txt");
    ASSERT_EQ(points.size(), 4u);
    // Finite values beyond ±100000 are clamped to that bound, and NaN and infinities become 0, so
    // d1 reads as (0, 0) and d2 as (0, 100000).
    const float expected[4][2] = {{100000, -100000}, {0, 0}, {0, 100000}, {100, 200}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(points[k].x, expected[k][0]);
        EXPECT_EQ(points[k].y, expected[k][1]);
    }

    auto package = NewParticlePackage(1500);
    std::vector<TWaterFlow> flows;
    // All five variants run over the same damaged points.
    for (int variant = 0; variant <= 4; ++variant)
        flows.push_back(CreateWaterFlow(points, {12}, 200, 10, 600, package.get(), variant));
    TEarth2Background earth;
    earth.Lights = points;
    TWater2Background water;
    water.bubbleDim = points;
    // Steps of 16 ms hit a multiple of 400 only at 400, 800 and so on up to 2800, so bubble
    // columns start seven times.
    for (int ms = 16; ms < 3000; ms += 16) {
        at(ms);
        for (TWaterFlow &flow : flows)
            flow.Draw();
        earth.DrawLights();
        if (ms % 400 == 0)
            water.GenerateBubbles();
        TBubble.DrawAll();
    }
    EXPECT_GT(package->countInUse(), 0);
    for (const TParticlePtr &p : package->lightBlend_particles)
        if (p && p->isOnUse) {
            // Particles in use must stay within 100 of the ±100000 bound.
            EXPECT_LE(std::fabs(p->x1), 100100.0f);
            EXPECT_LE(std::fabs(p->y2), 100100.0f);
        }
}

TEST_F(CreaturesTest, ShortOrPicturelessFlowsEmitNothing)
{
    struct Case {
        int points;
        std::vector<int> pictures;
        int emitted;
    };
    // Fewer than two points, or no pictures, emit nothing in every variant; two points with a
    // picture emit all 30.
    const Case cases[] = {{0, {12}, 0}, {1, {12}, 0}, {2, {}, 0}, {2, {12}, 30}};
    for (int variant = 0; variant <= 4; ++variant) {
        for (const Case &c : cases) {
            auto package = NewParticlePackage(100);
            std::vector<TDim> line;
            for (int k = 0; k < c.points; ++k)
                line.push_back(CreateDim(static_cast<float>(10 * k), 0));
            TWaterFlow flow = CreateWaterFlow(line, c.pictures, 200, 30, 600, package.get(), variant);
            flow.CurrTime = -1;
            flow.Draw();
            EXPECT_EQ(package->countInUse(), c.emitted) << variant << " " << c.points;
        }
    }
}

TEST_F(CreaturesTest, WaterFallDropsComeInBurstsFromAPoolOf32)
{
    // The first draw at 1 ms starts a burst of 3 drops, and a draw at 50 adds none.
    auto fall = CreateWaterFall(100, 700, 16, 200, 4, 0.005f, -0.001f, 100, 3, 0.5f, 1);
    auto used = [&] {
        int n = 0;
        for (const auto &part : fall->Parts)
            n += part && part->isUsed;
        return n;
    };
    at(1);
    fall->Draw();
    EXPECT_EQ(used(), 3);
    at(50);
    fall->Draw();
    EXPECT_EQ(used(), 3);
    // A drop leaves below y 800, freed in the frame it passes and drawn in it.
    TWaterPart &first = *fall->Parts[0];
    // A drop at y 799 moving 2 down passes 800 during this draw; it is freed and is still drawn
    // once when dropImage is loaded.
    first.y = 799;
    first.ay = 2;
    headless->clearDraws();
    first.draw();
    EXPECT_EQ(first.isUsed, 0);
    EXPECT_EQ(headless->draws().size(), TWaterFall::dropImage ? 1u : 0u);
    // Bursts keep coming until all 32 fall.
    for (int t = 200; t < 5000; t += 101) {
        at(t);
        fall->Generate();
    }
    EXPECT_EQ(used(), 32);
    EXPECT_EQ(fall->GetFreePart(), nullptr);
}

TEST_F(CreaturesTest, FireflyFollowsItsCurvesAndClosesItsLoop)
{
    // A closed route of four curves; each point's (w, h) is the control of the
    // curve arriving at it.
    std::vector<TDim> route = {CreateDim4(0, 0, 0, 0), CreateDim4(100, 0, 50, -40),
                               CreateDim4(100, 100, 140, 50), CreateDim4(0, 100, 50, 140),
                               CreateDim4(0, 0, -40, 50)};
    // Five points split the route into four equal stretches, so the points get positions 0, 0.25,
    // 0.5, 0.75 and 1.
    TFireFly.AddFireFly(route, 0.01f, 1, 255, 0, 0);
    TFireFly.AddFireFly(route, 0.02f, 1, 255, 0, 0);
    ASSERT_EQ(TFireFly.list.size(), 2u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(route[static_cast<std::size_t>(i)].position, 0.25f * static_cast<float>(i));
    TFireFlyOne &fly = TFireFly.list.front();
    // p 0.6: on the curve from point 2 to point 3 with t = 0.4.
    fly.p = 0.59f;
    fly.update();
    const float t = 0.4f;
    // The quadratic Bezier at t 0.4 gives bx = 36 + 24 + 0 = 60 and by = 36 + 67.2 + 16 = 119.2.
    const float bx = (1 - t) * (1 - t) * 100 + 2 * t * (1 - t) * 50 + t * t * 0;
    const float by = (1 - t) * (1 - t) * 100 + 2 * t * (1 - t) * 140 + t * t * 100;
    EXPECT_NEAR(fly.x, bx, 1e-3f);
    EXPECT_NEAR(fly.y, by, 1e-3f);
    // A whole lap brings it back to where it started.
    fly.p = 0;
    fly.update();
    const float x0 = fly.x, y0 = fly.y;
    // 100 updates at speed 0.01 make one lap, so the fly must return to within 0.5 of its start.
    for (int k = 0; k < 100; ++k)
        fly.update();
    EXPECT_NEAR(fly.x, x0, 0.5f);
    EXPECT_NEAR(fly.y, y0, 0.5f);
}

TEST_F(CreaturesTest, RoutesOfFewerThanTwoPointsAddNoFirefly)
{
    // Routes of 0 or 1 point add no firefly, and DrawAll on the empty list must still run.
    for (std::size_t n : {0u, 1u}) {
        std::vector<TDim> route(n, CreateDim(5, 5));
        TFireFly.AddFireFly(route, 0.001f, 0.75f, 255, 0, 0);
        EXPECT_TRUE(TFireFly.list.empty()) << n;
    }
    TFireFly.DrawAll();
}

} // namespace
