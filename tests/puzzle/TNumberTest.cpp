/*
 * Checks the clue numbers of a puzzle line: when a run counts as done, how a line with no runs
 * crosses itself out and fades, and how a number, its strike-through and its hover glow are drawn
 * and loaded. Each test builds a two-row level from a text pattern and drives the lines with
 * update(), which reads the mouse from the fake play host. Drawing reads the global
 * numberGraphics, colorTable and currentColorIndex, so TearDown resets them and the puzzle images
 * before the next test.
 */
#include "../platform/HeadlessFixture.h"
#include "FakePlayHost.h"
#include "../rules/PuzzleTestUtil.h"

#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "puzzle/NumberGraphics.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumber.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "rules/ColorTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using puzzletest::picture;

class TNumberTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Row 0 holds a run of two and a run of one; row 1 has no filled cell, so its row line is
        // a zero line.
        level = puzzletest::makeLevel({
            "AA.A",
            "....",
        });
    }
    void TearDown() override
    {
        // These globals outlive the test, and draw() reads them; a picture left here would change
        // the draw counts of later tests.
        numberGraphics = {};
        colorTable.clear();
        currentColorIndex = 0;
        ClearPuzzleImages();
        HeadlessTest::TearDown();
    }

    // Each update() is one frame of the line's animation, so the count sets how far the stroke and
    // fades have advanced.
    void frames(TNumberLine &line, int n)
    {
        for (int k = 0; k < n; ++k)
            line.update();
    }

    puzzletest::FakePlayHost host;
    std::shared_ptr<TLevel> level;
};

} // namespace

TEST_F(TNumberTest, ARunIsDoneWhenEveryTileIsResolvedEvenByMistakes)
{
    TNumberLine &row = level->rowNumbers[0][0]; // 1 (column 3), then 2 (columns 0-1)
    TNumber &two = row.numbers[1];
    ASSERT_EQ(two.v, 2);
    row.update();
    EXPECT_FALSE(two.Done());
    // One resolved tile of two is not enough: the run waits until both of its tiles are resolved.
    level->getTile(0, 0, 0)->isGood = 1;
    row.update();
    EXPECT_FALSE(two.Done());
    level->getTile(0, 0, 1)->isBad = 1; // crossed by mistake, but resolved
    row.update();
    EXPECT_TRUE(two.Done());
    // Once done, dAlpha is 0.5.
    EXPECT_EQ(two.dAlpha, 0.5f);
    // The run of one in column 3 is still open, so the line as a whole is not done yet.
    EXPECT_FALSE(row.AllNumbersDone());
    level->getTile(0, 0, 3)->isGood = 1;
    row.update();
    EXPECT_TRUE(row.AllNumbersDone());
}

TEST_F(TNumberTest, ZeroLineIsCrossedAtOnceThenFades)
{
    TNumberLine &row = level->rowNumbers[0][1];
    ASSERT_TRUE(row.isZero());
    row.update();
    EXPECT_TRUE(row.AllNumbersDone());
    EXPECT_FALSE(row.isHidden);
    // The stroke grows by 0.05 a frame from the next one; once whole, the line fades to 0.25.
    frames(row, 19);
    EXPECT_FALSE(row.isHidden);
    frames(row, 1);
    EXPECT_EQ(row.numbers[0].cross, 1);
    EXPECT_TRUE(row.isHidden);
    frames(row, 40);
    EXPECT_EQ(row.numbers[0].alpha, 0.25f);
    EXPECT_EQ(row.numbers[0].crossAlpha, 0.25f);

    // A line with no numbers is done, since no number is left open, but it is not a zero line.
    TNumberLine empty;
    EXPECT_TRUE(empty.AllNumbersDone());
    EXPECT_FALSE(empty.isZero());
}

TEST_F(TNumberTest, NumbersAreTintedWithTheSelectedColourLightened)
{
    // Lightening adds 100 to each channel and clamps at 255: 200 becomes 255, 120 becomes 220 and
    // 30 becomes 130.
    colorTable = {{0, 0, 0}, {200, 120, 30}};
    currentColorIndex = 1;
    // Index 4 is the level's size and index 2 the number's value; number is the run of two.
    numberGraphics.numberImages[4][2] = picture(20, 30);
    level->numbersAlpha = 0.5f;
    TNumber &number = level->rowNumbers[0][0].numbers[1];
    number.alpha = 0.8f;
    headless->clearDraws();
    number.draw();
    ASSERT_EQ(headless->draws().size(), 1u);
    const auto &info = headless->draws()[0].info;
    EXPECT_EQ(info.r, 255);
    EXPECT_EQ(info.g, 220);
    EXPECT_EQ(info.b, 130);
    // The alpha is the level's numbersAlpha times the number's own: 0.5 × 0.8 = 0.4.
    EXPECT_FLOAT_EQ(info.alpha, 0.4f);
    EXPECT_FLOAT_EQ(info.x, std::trunc(number.x));
}

TEST_F(TNumberTest, StrikeThroughCrossesTheNumberDiagonally)
{
    numberGraphics.numberImages[4][2] = picture(20, 30);
    numberGraphics.numberLineImage = picture(60, 10);
    SetPivot(numberGraphics.numberLineImage, 3, 5);
    TNumber &number = level->rowNumbers[0][0].numbers[1];
    number.cross = 0.5f;
    headless->clearDraws();
    number.draw();
    // The number picture is the first draw and the stroke the second.
    ASSERT_EQ(headless->draws().size(), 2u);
    const auto &stroke = headless->draws()[1].info;
    EXPECT_EQ(stroke.r, 255);
    EXPECT_EQ(stroke.g, 0);
    // The stroke runs along the picture's diagonal: atan2(30, 20) is about 56.3 degrees.
    EXPECT_NEAR(stroke.rotation, std::atan2(30.0f, 20.0f) * 180 / 3.14159265f, 1e-3f);
    // The line picture is scaled from its own diagonal to the number's: sqrt(1300) / sqrt(3700),
    // about 36.06 / 60.83 ≈ 0.593.
    EXPECT_NEAR(stroke.scaleX, std::sqrt(20.0f * 20 + 30 * 30) / std::sqrt(60.0f * 60 + 10 * 10), 1e-5f);
    // draw() puts the rotation back, so later draws are not turned.
    EXPECT_FLOAT_EQ(GetRotation(), 0);

    // A stroke picture that is missing or empty has no diagonal to scale by: the
    // number is drawn without its stroke, and nothing divides by zero.
    for (const TImagePtr &broken : {TImagePtr(), picture(0, 0)}) {
        numberGraphics.numberLineImage = broken;
        headless->clearDraws();
        number.draw();
        EXPECT_EQ(headless->draws().size(), 1u);
        float sx = 0, sy = 0;
        GetScale(sx, sy);
        EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
    }
}

TEST_F(TNumberTest, HoverGlowsOverTheNumberPicture)
{
    numberGraphics.numberImages[4][1] = picture(20, 30);
    TNumberLine &row = level->rowNumbers[0][0];
    TNumber &one = row.numbers[0];
    host.mouseX = one.x + 9;
    host.mouseY = one.y - 14;
    row.update();
    EXPECT_TRUE(one.isOver);
    headless->clearDraws();
    one.draw();
    ASSERT_EQ(headless->draws().size(), 2u);
    // The glow is a second draw of the number in light blending, and the blend goes back to alpha
    // afterwards.
    EXPECT_EQ(headless->draws()[1].info.blend, BLEND_LIGHT);
    EXPECT_EQ(GetBlend(), BLEND_ALPHA);
    host.mouseX = one.x + 11;
    row.update();
    EXPECT_FALSE(one.isOver);
}

TEST_F(TNumberTest, LoadsTheNumberPicturesOfTheDataFolder)
{
    // Reads the pictures shipped with the game data, so every size and every value must have a
    // file.
    LoadNumberGraphics(FromUtf8(TEST_GAME_DIR "/Game/"));
    for (int size = 0; size < 12; ++size) {
        for (int n = 0; n < NUMBER_VALUES; ++n) {
            const TImagePtr &image = numberGraphics.numberImages[size][n];
            ASSERT_TRUE(image) << size << " " << n;
            EXPECT_EQ(image->handleX, static_cast<float>(image->width / 2));
        }
    }
    // Sizes 0 and 1 share the 64-pixel set.
    EXPECT_EQ(numberGraphics.numberImages[0][7], numberGraphics.numberImages[1][7]);
    // Row and column steps come from the loaded sets: 57.6 for the largest size and 18 for the
    // smallest.
    EXPECT_FLOAT_EQ(numberGraphics.rowStep[0], 57.6f);
    EXPECT_FLOAT_EQ(numberGraphics.colStep[11], 18);
    ASSERT_TRUE(numberGraphics.numberLineImage);
    EXPECT_EQ(numberGraphics.numberLineImage->handleX, 3);
    EXPECT_EQ(numberGraphics.numberLineImage->handleY, 5);
    // A value or size past the loaded tables gives a null picture instead of an index out of
    // range.
    EXPECT_EQ(numberImageOf(4, 31), nullptr);
    EXPECT_EQ(numberImageOf(12, 1), nullptr);
}
