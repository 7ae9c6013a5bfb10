/*
 * Checks the ghosts that stand in for tiles while the play screen runs, and the amulet charge. A
 * begin ghost keeps its cell blank until its start time, fades in, then clears itself and hands
 * drawing back to the tile. A lose ghost falls away and stays listed until the next level. A show
 * ghost adds 32 stars, which go when it is removed. The amulet test sets the charge past its
 * maximum and counts how often the activation flag changes over 400 frames.
 */
#include "../play/PlayFixture.h"

#include "play/TAmuleth.h"
#include "puzzle/TFantomStar.h"
#include "puzzle/TTileFantom.h"
#include "screen/TDeltaTime.h"

namespace {

// Drawn pictures of the tile grid frame at (x, y).
int gridDrawsAt(platform::HeadlessBackend &headless, float x, float y, float alpha)
{
    // Counts only draws of the grid picture at exactly this position and alpha.
    int count = 0;
    for (const auto &d : headless.draws())
        if (d.info.image == tileGraphics.gridImage.get() && d.info.x == x && d.info.y == y &&
            d.info.alpha == alpha)
            ++count;
    return count;
}

} // namespace

using GhostTest = PlayFixture;

TEST_F(GhostTest, BeginGhostKeepsItsCellEmptyUntilItStartsThenFadesIn)
{
    ASSERT_TRUE(install({"A"}));
    TTile &tile = *tileAt(0, 0, 0);
    StartBeginGhost(tile, 1000);
    ASSERT_EQ(tile._Fantom, ghosts.front());
    headless->clearDraws();
    mainGame->_drawTiles();
    // While the ghost is waiting, the tile must not draw its grid frame, at this position or any
    // other.
    EXPECT_EQ(gridDrawsAt(*headless, tile.x, tile.y, 1.0f), 0);
    for (const auto &d : headless->draws())
        EXPECT_NE(d.info.image, tileGraphics.gridImage.get());

    tick(1001);
    // The loop is capped at 100 frames so that a ghost which never leaves fails the test instead
    // of hanging it.
    for (int k = 0; k < 100 && !ghosts.empty(); ++k) {
        tick(16);
        FrameTick();
        UpdateGhosts();
    }
    EXPECT_TRUE(ghosts.empty()); // gone one update after full opacity
    EXPECT_EQ(tile._Fantom, nullptr);
    headless->clearDraws();
    mainGame->_drawTiles();
    EXPECT_EQ(gridDrawsAt(*headless, tile.x, tile.y, 1.0f), 1); // the tile draws itself again
}

TEST_F(GhostTest, LoseGhostShowsTheTileInPlaceBeforeItFalls)
{
    ASSERT_TRUE(install({"A"}));
    TTile &tile = *tileAt(0, 0, 0);
    StartLoseGhost(tile, 500);
    headless->clearDraws();
    DrawGhosts();
    // At its start the lose ghost draws the grid frame where the tile sits, at full alpha.
    EXPECT_EQ(gridDrawsAt(*headless, tile.x, tile.y, 1.0f), 1);
    tick(600);
    for (int k = 0; k < 150; ++k) {
        tick(16);
        FrameTick();
        UpdateGhosts();
    }
    ASSERT_EQ(ghosts.size(), 1u); // fallen and invisible, kept until the next level
    // After 150 frames of 16 ms the ghost has dropped more than 500 pixels below the tile.
    EXPECT_GT(ghosts.front()->y, tile.y + 500);
    EXPECT_FLOAT_EQ(ghosts.front()->alpha, 0.0f);
}

TEST_F(GhostTest, RemovingShowGhostsTakesTheirStarsAlong)
{
    ASSERT_TRUE(install({"A"}));
    TTile &tile = *tileAt(0, 0, 0);
    StartShowGhost(tile);
    EXPECT_EQ(tile._Fantom, nullptr); // the hinted tile keeps drawing itself
    // Each show ghost makes 32 stars, and DrawGhosts draws each of them once.
    EXPECT_EQ(fantomStars.size(), 32u);
    headless->clearDraws();
    DrawGhosts();
    int stars = 0;
    for (const auto &d : headless->draws())
        stars += d.info.image == starImage.get();
    EXPECT_EQ(stars, 32);
    RemoveShowGhosts();
    EXPECT_TRUE(ghosts.empty());
    headless->clearDraws();
    DrawGhosts();
    EXPECT_TRUE(headless->draws().empty());
}

TEST_F(GhostTest, AmuletActivatesOnceWhenTheLiquidArrives)
{
    ASSERT_TRUE(install({"AA"}));
    startPlay();
    mainGame->level->Amuleth = 250; // from a file: cut to the maximum
    int activations = 0;
    for (int k = 0; k < 400; ++k) {
        const int before = TAmuleth::isActivated;
        frame();
        // Counts changes of the flag, so a flag that stayed on would still count only once.
        activations += TAmuleth::isActivated != before;
    }
    EXPECT_EQ(mainGame->level->Amuleth, amulethMax);
    EXPECT_FLOAT_EQ(TAmuleth::fill, 1.0f);
    EXPECT_EQ(activations, 1);
    // The flash target is back at 0, so the flash has already risen.
    EXPECT_EQ(TAmuleth::flashTarget, 0.0f); // the flash rose and is on its way down
}
