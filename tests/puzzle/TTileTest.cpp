#include "../platform/HeadlessFixture.h"
#include "FakePlayHost.h"
#include "../rules/PuzzleTestUtil.h"

#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"
#include "puzzle/NumberGraphics.h"
#include "puzzle/PuzzleImages.h"
#include "puzzle/TLevel.h"
#include "puzzle/TNumber.h"
#include "puzzle/TTile.h"
#include "rules/ColorTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using puzzletest::picture;

class TTileTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // A fractional green channel of 120.7 shows that drawn channels are truncated to 120.
        colorTable = {{200, 120.7f, 30}, {10, 20, 250}};
        tileGraphics.gridImage = picture(64, 64);
        tileGraphics.xImage = picture(40, 40);
        tileGraphics.errorImage = picture(30, 30);
        for (auto &cover : tileGraphics.coverImages)
            cover = picture(64, 64);
        for (auto &colour : tileGraphics.colorImages)
            colour = picture(60, 60);
        level = puzzletest::makeLevel({
            "AB.",
            "AA.",
        });
    }
    void TearDown() override
    {
        tileGraphics = {};
        numberGraphics = {};
        colorTable.clear();
        ClearPuzzleImages();
        HeadlessTest::TearDown();
    }

    // Level tiles are indexed by layer, then row, then column.
    TTile &at(int layer, int r, int c) { return *level->getTile(layer, r, c); }
    // Updates the tile until its transition ends (at most 10 frames).
    void settle(TTile &tile)
    {
        for (int frame = 0; frame < 10; ++frame)
            tile.update();
    }

    puzzletest::FakePlayHost host;
    std::shared_ptr<TLevel> level;
};

} // namespace

TEST_F(TTileTest, ActionsAndTheirEndsOnTheGameClock)
{
    struct Case {
        const char *name;
        int layer, r, c;
        bool reveal;
        int transient, final;
        int mistakes;
    };
    // Each case gives the state right after the click, the settled state and the mistakes it
    // costs, which are 0 or 1, so isGood is 1 - mistakes.
    const Case cases[] = {
        {"reveal a cell of the selected colour", 0, 0, 0, true, TILE_SHOWING_GOOD, TILE_SHOWED_GOOD, 0},
        {"cross an empty cell", 0, 0, 2, false, TILE_MARKING_GOOD, TILE_MARKED_GOOD, 0},
        {"reveal an empty cell", 0, 1, 2, true, TILE_SHOWING_BAD, TILE_SHOWED_BAD, 1},
        {"cross a cell of the selected colour", 0, 1, 1, false, TILE_MARKING_BAD, TILE_MARKED_BAD, 1},
        // Layer 1 while colour 0 is selected: its picture tile is not of the selected colour.
        {"reveal a picture cell of another colour", 1, 0, 1, true, TILE_MARKING_BAD, TILE_MARKED_BAD, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case, so that mistakes and tile states do not carry over.
        level = puzzletest::makeLevel({"AB.", "AA."});
        TTile &tile = at(c.layer, c.r, c.c);
        host.now = 5000;
        c.reveal ? tile.ShowUp(300) : tile.PutX(300);
        // The state changes at once; flags and mistakes wait for the delay.
        EXPECT_EQ(tile.state, c.transient);
        // One millisecond before the 300 ms delay ends, updates leave the tile in its passing
        // state.
        host.now = 5299;
        settle(tile);
        EXPECT_EQ(tile.state, c.transient);
        EXPECT_EQ(level->mistakes, 0);
        EXPECT_EQ(tile.isGood + tile.isBad, 0);

        // At exactly 5000 + 300 the action ends and the flags and the mistake are applied.
        host.now = 5300;
        tile.update();
        EXPECT_EQ(tile.state, c.final);
        EXPECT_EQ(level->mistakes, c.mistakes);
        EXPECT_EQ(tile.isBad, c.mistakes);
        EXPECT_EQ(tile.isGood, 1 - c.mistakes);
        // Nothing undoes a resolved tile, and nothing counts twice.
        tile.ShowUp(0);
        tile.PutX(0);
        tile.PutX2();
        settle(tile);
        EXPECT_EQ(tile.state, c.final);
        EXPECT_EQ(level->mistakes, c.mistakes);
    }
}

// A cross on a cell of the selected colour is a mistake. A mistake already counted during
// zero-length frames must not count again once frames have length.
TEST_F(TTileTest, MistakeCountsOnceWhenFramesHaveNoLength)
{
    // Two frames within the same millisecond give a frame step of 0.
    TTile &tile = at(0, 0, 0);
    tile.PutX(0);
    host.delta = 0;
    settle(tile);
    EXPECT_EQ(level->mistakes, 1);
    host.delta = 1;
    settle(tile);
    EXPECT_EQ(level->mistakes, 1);
    EXPECT_EQ(tile.state, TILE_MARKED_BAD);
}

TEST_F(TTileTest, SoundsAndTheAmuletCharge)
{
    // A good reveal plays a good sound at once and adds one to the amulet charge.
    at(0, 0, 0).ShowUp(0);
    EXPECT_EQ(host.goodSounds, 1);
    EXPECT_EQ(level->Amuleth, 1);
    // A mistake sounds at the click and again when it is counted.
    at(0, 1, 2).ShowUp(0);
    EXPECT_EQ(host.badSounds, 1);
    settle(at(0, 1, 2));
    EXPECT_EQ(host.badSounds, 2);
    // A mistake does not charge the amulet.
    EXPECT_EQ(level->Amuleth, 1);
}

TEST_F(TTileTest, RevealingACellWhoseColourIsAlreadyShownDoesNothing)
{
    // Cell (0, 1) is B, revealed in its own layer; revealing it in layer 0 is free.
    at(1, 0, 1).state = TILE_SHOWED_GOOD;
    at(0, 0, 1).ShowUp(0);
    settle(at(0, 0, 1));
    EXPECT_EQ(at(0, 0, 1).state, TILE_HIDDEN);
    EXPECT_EQ(level->mistakes, 0);
    EXPECT_EQ(host.badSounds, 0);
}

TEST_F(TTileTest, CoinsFromThePlayerAndFromTheAmulet)
{
    // 48-pixel cells at (100, 200): the cell (1, 0) is centred at (124, 272).
    at(0, 1, 0).isCoin = 1;
    // The coin is sent with the same 250 ms delay as the reveal; the second reveal has no coin
    // flag and sends none.
    at(0, 1, 0).ShowUp(250);
    at(0, 0, 0).ShowUp(0);
    ASSERT_EQ(host.coins.size(), 1u);
    EXPECT_EQ(host.coins[0].x, 124);
    EXPECT_EQ(host.coins[0].y, 272);
    EXPECT_EQ(host.coins[0].delay, 250);

    // Lightning: a coin for every struck picture tile, no sound, no charge.
    const int sounds = host.goodSounds;
    const int charge = level->Amuleth;
    at(0, 1, 1).ShowUpNoMatterWhat();
    // The struck tile at (1, 1) gets a coin even without its coin flag being set.
    at(0, 0, 2).ShowUpNoMatterWhat(); // empty cell: nothing
    EXPECT_EQ(host.coins.size(), 2u);
    EXPECT_EQ(at(0, 1, 1).state, TILE_SHOWING_GOOD);
    EXPECT_EQ(at(0, 0, 2).state, TILE_HIDDEN);
    EXPECT_EQ(host.goodSounds, sounds);
    EXPECT_EQ(level->Amuleth, charge);
}

TEST_F(TTileTest, SilentCrossAndHint)
{
    // The silent cross takes an empty cell but leaves a picture cell hidden, and sounds nothing
    // either way.
    at(0, 0, 2).PutX2();
    EXPECT_EQ(at(0, 0, 2).state, TILE_MARKED_GOOD);
    at(0, 0, 0).PutX2();
    EXPECT_EQ(at(0, 0, 0).state, TILE_HIDDEN);
    EXPECT_EQ(host.goodSounds + host.badSounds, 0);
    at(0, 0, 0).JustShowForAMoment();
    EXPECT_EQ(host.showGhosts, 1);
}

TEST_F(TTileTest, MarksFadeAfterTheWinWhileBodiesStay)
{
    TTile &tile = at(0, 0, 0);
    host.now = 1000;
    // Marks start to fade at 1000 + 1500 = 2500.
    tile.ShowColor(1500);
    host.now = 2499;
    tile.update();
    EXPECT_EQ(tile.eAlpha, 1);
    host.now = 2500;
    tile.update();
    // Each update then takes 0.02 off: 0.98 after the first, and 0 after 49 more, so 60 updates
    // end clamped at exactly 0.
    EXPECT_NEAR(tile.eAlpha, 0.98f, 1e-6f);
    for (int frame = 0; frame < 60; ++frame)
        tile.update();
    EXPECT_EQ(tile.eAlpha, 0);
}

TEST_F(TTileTest, GoodOrBadFromLoadedStates)
{
    // Indexed by state: 5 and 6 are good, 7 and 8 are bad, and 0 to 4 are neither.
    const int good[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    const int bad[] = {0, 0, 0, 0, 0, 0, 0, 1, 1};
    for (int state = 0; state < TILE_STATE_COUNT; ++state) {
        TTile tile;
        tile.state = state;
        tile.CheckGoodOrBad();
        EXPECT_EQ(tile.isGood, good[state]) << state;
        EXPECT_EQ(tile.isBad, bad[state]) << state;
    }
}

TEST_F(TTileTest, EveryStateAtEverySize)
{
    // What each state draws after the grid: B body, C cover, X cross, E error mark.
    const char *const drawn[TILE_STATE_COUNT] = {"", "BC", "X", "XE", "BCE", "BC", "X", "XE", "BCE"};
    level->tileAlpha = 0.8f;
    for (int size = 0; size < 12; ++size) {
        for (int state = 0; state < TILE_STATE_COUNT; ++state) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", state " << state);
            level = puzzletest::makeLevel({"AB.", "AA."}, size);
            level->tileAlpha = 0.8f;
            TTile &tile = at(0, 1, 0);
            tile.state = state;
            tile.statePer = 1;
            tile.eAlpha = 0.5f;
            headless->clearDraws();
            tile.Draw(nullptr);

            // Cells shrink by 4 pixels a size, from 64 at size 0 to 20 at size 11, and every
            // picture is scaled by cell / 64.
            const float cell = 64.0f - 4.0f * static_cast<float>(size);
            const float scale = cell / 64;
            const auto &draws = headless->draws();
            ASSERT_EQ(draws.size(), 1 + std::string(drawn[state]).size());
            EXPECT_EQ(draws[0].info.image, tileGraphics.gridImage.get());
            EXPECT_FLOAT_EQ(draws[0].info.x, tile.x);
            EXPECT_FLOAT_EQ(draws[0].info.scaleX, scale);
            // The grid is drawn at tileAlpha times the marks' fade: 0.8 × 0.5.
            EXPECT_FLOAT_EQ(draws[0].info.alpha, 0.8f * 0.5f);
            for (std::size_t k = 1; k < draws.size(); ++k) {
                const auto &info = draws[k].info;
                // All but the grid are drawn centred in the cell; the grid is anchored at its
                // corner.
                EXPECT_FLOAT_EQ(info.x, tile.x + cell / 2);
                EXPECT_FLOAT_EQ(info.scaleX, scale);
                switch (drawn[state][k - 1]) {
                case 'B':
                    EXPECT_EQ(info.image, tileGraphics.colorImages[1].get());
                    EXPECT_EQ(info.r, 200);
                    EXPECT_EQ(info.g, 120); // channels truncated
                    // The body keeps the full tileAlpha, while crosses and error marks fade with
                    // eAlpha to 0.4.
                    EXPECT_FLOAT_EQ(info.alpha, 0.8f);
                    break;
                case 'C':
                    EXPECT_EQ(info.image, tileGraphics.coverImages[3].get()); // water
                    EXPECT_EQ(info.g, 255);
                    break;
                case 'X':
                    EXPECT_EQ(info.image, tileGraphics.xImage.get());
                    EXPECT_FLOAT_EQ(info.alpha, 0.4f);
                    break;
                case 'E':
                    EXPECT_EQ(info.image, tileGraphics.errorImage.get());
                    EXPECT_FLOAT_EQ(info.alpha, 0.4f);
                    break;
                }
            }
        }
    }
}

TEST_F(TTileTest, GrowingBodyHoverCrossHairAndGhosts)
{
    TTile &tile = at(0, 0, 0);
    tile.ShowUp(0);
    tile.statePer = 0.5f;
    headless->clearDraws();
    tile.Draw(&at(0, 0, 2)); // hovering in the same row
    const auto &draws = headless->draws();
    ASSERT_EQ(draws.size(), 4u);
    // A half-grown body is scaled by the cell scale times sin(statePer × 90°): 0.75 × sin 45° ≈
    // 0.530.
    EXPECT_NEAR(draws[1].info.scaleX, 0.75f * std::sin(45 * 3.14159265f / 180), 1e-5f);
    EXPECT_EQ(draws[3].info.kind, platform::DrawKind::Rect);
    // Hovering a tile in the same row or column adds a faint rectangle as the fourth draw.
    EXPECT_FLOAT_EQ(draws[3].info.alpha, 0.15f);

    headless->clearDraws();
    tile.Draw(&at(0, 1, 1)); // another row and column: no cross-hair
    EXPECT_EQ(headless->draws().size(), 3u);

    // While a ghost stands in for the tile, the grid draws nothing of it.
    const auto owner = std::make_shared<int>(0);
    // The aliasing constructor gives _Fantom a non-null value owned by an int.
    tile._Fantom = std::shared_ptr<TTileFantom>(owner, reinterpret_cast<TTileFantom *>(owner.get()));
    headless->clearDraws();
    tile.Draw(nullptr);
    EXPECT_TRUE(headless->draws().empty());
}

TEST_F(TTileTest, DragPreviewColoursFollowTheButtonRoles)
{
    host.hold = picture(64, 64);
    numberGraphics.numberImages[4][3] = picture(20, 30);
    struct Case {
        int tool, mode;
        int r, g; // 0 when nothing is drawn
    };
    // Tool 0 colours the dragged number green for mode 1 and red for mode 2, tool 1 swaps the two,
    // and tool 2 draws nothing.
    const Case cases[] = {{0, 1, 0, 255}, {0, 2, 255, 0}, {1, 1, 255, 0}, {1, 2, 0, 255}, {2, 1, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << ", mode " << c.mode);
        host.tool = c.tool;
        headless->clearDraws();
        at(0, 0, 0).DrawHolded(c.mode, 3);
        const auto &draws = headless->draws();
        if (c.r + c.g == 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].info.image, host.hold.get());
        // The held picture is drawn at the 48-pixel cell's scale of 0.75, and the number at its
        // own size.
        EXPECT_FLOAT_EQ(draws[0].info.scaleX, 0.75f);
        EXPECT_EQ(draws[1].info.image, numberGraphics.numberImages[4][3].get());
        EXPECT_EQ(draws[1].info.r, c.r);
        EXPECT_EQ(draws[1].info.g, c.g);
        EXPECT_FLOAT_EQ(draws[1].info.scaleX, 1);
    }
    // A drag longer than the number pictures draws no number.
    headless->clearDraws();
    host.tool = 0;
    at(0, 0, 0).DrawHolded(1, 99);
    EXPECT_EQ(headless->draws().size(), 1u);
}

TEST_F(TTileTest, DrawnElsewhereWithinTheCallersScale)
{
    TTile &tile = at(0, 0, 0);
    tile.state = TILE_MARKED_BAD;
    SetScale(2, 2);
    headless->clearDraws();
    tile.DrawAtPosition(10, 20, 1);
    const auto &draws = headless->draws();
    ASSERT_EQ(draws.size(), 4u); // grid, body, cover, error
    // The tile's 0.75 is multiplied by the caller's scale of 2, and the caller's scale is left as
    // it was.
    EXPECT_FLOAT_EQ(draws[0].info.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(draws[0].info.x, 10);
    // The error mark is centred half of a 48-pixel cell from the given x.
    EXPECT_FLOAT_EQ(draws[3].info.x, 10 + 24);
    float sx = 0, sy = 0;
    GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 2);

    headless->clearDraws();
    at(0, 0, 2).DrawCheat(); // empty cell: no solution to show
    at(1, 0, 1).DrawCheat();
    ASSERT_EQ(headless->draws().size(), 1u);
    // Only the B cell draws its solution, in the blue of colour 1.
    EXPECT_EQ(headless->draws()[0].info.b, 250);
}

TEST_F(TTileTest, LoadsTheTilePicturesOfTheDataFolder)
{
    LoadTileGraphics(FromUtf8(TEST_GAME_DIR "/Game/"));
    ASSERT_TRUE(tileGraphics.gridImage);
    // The grid picture is anchored at its corner and the cross at its centre, as Draw places them.
    EXPECT_EQ(tileGraphics.gridImage->handleX, 0);
    ASSERT_TRUE(tileGraphics.xImage);
    EXPECT_EQ(tileGraphics.xImage->handleX, tileGraphics.xImage->width * 0.5f);
    EXPECT_TRUE(tileGraphics.errorImage);
    for (const auto &cover : tileGraphics.coverImages)
        EXPECT_TRUE(cover);
    for (const auto &colour : tileGraphics.colorImages) {
        ASSERT_TRUE(colour);
        // Colour pictures are mipmapped, since they are drawn at every cell size down to 20
        // pixels.
        EXPECT_EQ(colour->flags & IMAGE_MIPMAPPED, IMAGE_MIPMAPPED);
    }
}
