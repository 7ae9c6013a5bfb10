/*
 * Tests the stage background scenes against the game's content on the fixture's fake clock. It
 * checks that scenes 1 to 8 are of the right type and load and draw without output, and which
 * scene each stage and level picks. It also covers a repeat Load restarting the visit, the sky
 * wrapping, tolerance of missing, empty or one-point point files, firefly routes, per-flower
 * pulsars and the points editor over two scenes. The fixture clears cached puzzle pictures and the
 * shared creature lists around each test. run() advances 16 ms per frame and counts only the last
 * frame's draw records.
 */
#include "../play/PlayFixture.h"

#include "effects/RouteEditors.h"
#include "effects/StageScenes.h"
#include "effects/TBackground.h"
#include "effects/TCreatures.h"
#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

#include <fstream>
#include <string>
#include <typeinfo>

namespace {

// The eight scenes over the game's real content, on the fake clock.
class StageScenesTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // Drops pictures cached for an earlier test's window so none of them is reused here.
        ClearPuzzleImages(); // pictures of an earlier test's window
    }

    void TearDown() override
    {
        ClearPuzzleImages();
        ResetCreatures();
        // A test sets cheats to 1 to reach the points editor, and resetting it keeps the next test
        // from starting with the editor on.
        cheats = 0;
        PlayFixture::TearDown();
    }

    // Runs frames of a scene, 16 ms apart; returns the pictures drawn in the last.
    std::size_t run(TBackground &scene, int frames)
    {
        delta = 1;
        for (int k = 0; k < frames; ++k) {
            tick(16);
            // Clearing before each draw means the returned count covers the last frame only.
            headless->clearDraws();
            scene.draw();
        }
        return headless->draws().size();
    }

    void writePoints(const std::string &name, const std::string &content)
    {
        writeFile("Game/data/effects/" + name, content);
    }
};

TEST_F(StageScenesTest, EverySceneLoadsAndDrawsWithAllItsPictures)
{
    struct Case {
        int scene;
        const char *type;
    };
    // Scene numbers index backgrounds directly, from 1 to 8.
    const Case cases[] = {
        {1, typeid(TAir1Background).name()},   {2, typeid(TAir2Background).name()},
        {3, typeid(TEarth1Background).name()}, {4, typeid(TEarth2Background).name()},
        {5, typeid(TFire1Background).name()},  {6, typeid(TFire2Background).name()},
        {7, typeid(TWater1Background).name()}, {8, typeid(TWater2Background).name()},
    };
    for (const Case &c : cases) {
        TBackground &scene = *backgrounds[static_cast<std::size_t>(c.scene)];
        EXPECT_STREQ(typeid(scene).name(), c.type) << c.scene;
        // Anything printed during Load or drawing, such as a reported missing file, fails the
        // case.
        testing::internal::CaptureStdout();
        scene.Load();
        const std::size_t drawn = run(scene, 120);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "") << "scene " << c.scene;
        EXPECT_EQ(scene.isLoaded, 1);
        // The back picture at least, and the layers and creatures over it.
        EXPECT_GE(drawn, 3u) << "scene " << c.scene;
    }
}

TEST_F(StageScenesTest, LevelsChooseTheirElementsScene)
{
    // Stage 0 water, 1 air, 2 fire, 3 earth; odd levels on the first scene.
    EXPECT_TRUE(dynamic_cast<TWater1Background *>(backgrounds[StageScene(0, 3)].get()));
    EXPECT_TRUE(dynamic_cast<TWater2Background *>(backgrounds[StageScene(0, 4)].get()));
    EXPECT_TRUE(dynamic_cast<TEarth1Background *>(backgrounds[StageScene(3, 1)].get()));
    EXPECT_TRUE(dynamic_cast<TAir2Background *>(backgrounds[StageScene(1, 20)].get()));
    EXPECT_TRUE(dynamic_cast<TFire1Background *>(backgrounds[StageScene(2, 7)].get()));
}

TEST_F(StageScenesTest, SecondVisitRestartsTheVisitButKeepsThePictures)
{
    // Index 7 is the first water scene, as in the table of the first test.
    TWater1Background &scene = dynamic_cast<TWater1Background &>(*backgrounds[7]);
    scene.Load();
    const TImagePtr back = scene.Back;
    // 400 frames of 16 ms is 6.4 s, past the 4 s longest wait for a bubble column, so at least one
    // exists.
    run(scene, 400); // bubble columns start every 2 to 4 s
    ASSERT_FALSE(TBubble.list.empty());
    // The repeat Load keeps the same Back picture object, but it empties the bubbles, sets currC
    // back to 1 and schedules the next shoal 4000 ms from now.
    scene.Load();
    EXPECT_EQ(scene.Back, back);
    EXPECT_TRUE(TBubble.list.empty());
    EXPECT_EQ(scene.currC, 1);
    EXPECT_EQ(scene.nextShoal, GameMilliSecs() + 4000);
}

TEST_F(StageScenesTest, AirSkyScrollsAndWrapsWithoutAGap)
{
    TAir1Background &scene = dynamic_cast<TAir1Background &>(*backgrounds[1]);
    scene.Load();
    const float w = static_cast<float>(ImageWidth(scene.Back));
    ASSERT_EQ(w, 1366);
    // At -1365.95 one frame moves it past -1366. Adding the width 1366 gives -0.05, the same value
    // less the frame's 0.1 scroll, so the seam leaves no gap.
    scene.backPer = -w + 0.05f;
    run(scene, 1);
    // Just below 0 again after gaining the picture's width.
    EXPECT_NEAR(scene.backPer, -0.05f, 1e-3);
}

TEST_F(StageScenesTest, MissingEmptyAndOnePointFilesNeverStopAScene)
{
    struct Case {
        const char *content; // nullptr: no file
        std::size_t points;
    };
    // No file, an empty file and a single-point file: 0, 0 and 1 expected points.
    const Case cases[] = {
        {nullptr, 0},
        {"", 0},
        {"dims {\n\ti = 1\n\td0 = 500, 700\n}\n", 1},
    };
    for (const Case &c : cases) {
        // The same content goes to the point files of all three scenes: water bubbles, earth rays
        // and fire flowers.
        for (const char *name : {"bubles-2.txt", "rays.txt", "Flowers-1.txt"}) {
            std::filesystem::remove(root / "Game/data/effects" / name);
            if (c.content)
                writePoints(name, c.content);
        }
        testing::internal::CaptureStdout();
        TWater2Background water;
        water.Load();
        TEarth2Background earth;
        earth.Load();
        TFire1Background fire;
        fire.Load();
        for (TBackground *scene : {static_cast<TBackground *>(&water),
                                   static_cast<TBackground *>(&earth),
                                   static_cast<TBackground *>(&fire)})
            run(*scene, 200);
        // Output is discarded because a missing file is reported there.
        testing::internal::GetCapturedStdout(); // a missing file is reported
        EXPECT_EQ(water.bubbleDim.size(), c.points);
        EXPECT_EQ(earth.Lights.size(), c.points);
        // The earth's light package has particles in use only when there is a point to light.
        EXPECT_EQ(earth.lightPackage->countInUse() > 0, c.points > 0);
        EXPECT_EQ(fire.FlowerPulsar.size(), c.points);
    }
}

TEST_F(StageScenesTest, FireflyRoutesMissingOrShortAddNoFirefly)
{
    // Route 1 missing, 2 empty, 3 a single point; the other five are the game's.
    std::filesystem::remove(root / "Game/data/effects/ff/ff-1.txt");
    // Route 1 is removed, route 2 is empty and route 3 has one point. None of them adds a firefly,
    // so the five other routes give 5.
    writePoints("ff/ff-2.txt", "");
    writePoints("ff/ff-3.txt", "dims {\n\ti = 1\n\td0 = 10, 10, 10, 10\n}\n");
    testing::internal::CaptureStdout();
    TAir1Background scene;
    scene.Load();
    run(scene, 30);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(TFireFly.list.size(), 5u);
}

TEST_F(StageScenesTest, EveryFlowerGetsItsOwnPulsar)
{
    // Nine flowers at x = 0, 10, …, 80 and y = 700.
    std::string file = "dims {\n\ti = 9\n";
    for (int k = 0; k < 9; ++k)
        file += "\td" + std::to_string(k) + " = " + std::to_string(k * 10) + ", 700\n";
    writePoints("Flowers-1.txt", file + "}\n");
    TFire1Background fire;
    fire.Load();
    ASSERT_EQ(fire.FlowerSpots.size(), 9u);
    EXPECT_EQ(fire.FlowerPulsar.size(), 9u);
    headless->clearDraws();
    fire.DrawFlowers();
    // One draw for each flower.
    EXPECT_EQ(headless->draws().size(), 9u);
}

TEST_F(StageScenesTest, SecondWaterAndEarthScenesCarryThePointsEditor)
{
    cheats = 1; // the editor answers only with the developer flag file
    // Indices 4 and 8 are the second earth and second water scenes.
    for (std::size_t k : {4u, 8u}) {
        TBackground &scene = *backgrounds[k];
        scene.Load();
        // Cleared so each scene's printed list count is 1.
        PointsEditor.Clear();
        mouse->x = 300;
        mouse->y = 400;
        // Q adds a point at the mouse, which is set just above to (300, 400).
        headless->pressKey(81); // Q
        PumpEvents();
        testing::internal::CaptureStdout();
        run(scene, 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "xy = 300, 400\nlist: 1\n") << k;
        // Its point is drawn over the scene, last.
        ASSERT_FALSE(headless->draws().empty());
        // The editor draws after the scene, so the last record is its point's oval.
        EXPECT_EQ(headless->draws().back().info.kind, platform::DrawKind::Oval) << k;
    }
}

} // namespace
