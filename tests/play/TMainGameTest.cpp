#include "PlayFixture.h"

#include "app/TOptions.h"
#include "effects/TBackground.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "play/TAmuleth.h"
#include "play/TGamePanel.h"
#include "play/THint.h"
#include "puzzle/TFantomStar.h"
#include "puzzle/TTileFantom.h"
#include "screen/DetailLevel.h"
#include "screen/TDeltaTime.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

using puzzletest::printedBy;

using MainGameTest = PlayFixture;

TEST_F(MainGameTest, DragFollowsAStraightLineFromItsStart)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    for (const DragCase &c : dragCases) {
        pressAndMove(1, {2, 2}, c.to);
        EXPECT_EQ(cellsOf(mainGame->holdedTiles), c.covered) << c.to.first << "," << c.to.second;
        // Cancel with the other button so nothing is applied.
        frame([](platform::Input &in) { in.mouseDown(2); });
        frame([](platform::Input &in) {
            in.mouseUp(1);
            in.mouseUp(2);
        });
        frame();
    }
    for (const TTile &t : mainGame->level->tile)
        EXPECT_EQ(t.state, TILE_HIDDEN);
}

TEST_F(MainGameTest, ReleaseRevealsOrCrossesByButtonAndTool)
{
    struct Case {
        int tool, button, expected;
    };
    const Case cases[] = {
        {0, 1, TILE_SHOWED_BAD}, // left reveals: the empty cells are mistakes
        {0, 2, TILE_MARKED_GOOD},
        {1, 2, TILE_SHOWED_BAD},
        {1, 1, TILE_MARKED_GOOD},
        {5, 1, TILE_HIDDEN}, // an unknown tool does nothing
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(install(open8, 4));
        currentProfile->PickedTool = c.tool;
        startPlay();
        drag(c.button, {1, 1}, {1, 3});
        settle();
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(tileAt(0, 1, col)->state, c.expected) << "tool " << c.tool << " button " << c.button;
        EXPECT_EQ(tileAt(0, 1, 4)->state, TILE_HIDDEN);
    }
}

TEST_F(MainGameTest, OtherButtonCancelsTheDrag)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    pressAndMove(2, {1, 1}, {1, 6});
    EXPECT_EQ(mainGame->holdedTiles.size(), 6u);
    frame([](platform::Input &in) { in.mouseDown(1); });
    EXPECT_TRUE(mainGame->holdedTiles.empty());
    EXPECT_EQ(mainGame->holded, 0);
    frame([](platform::Input &in) {
        in.mouseUp(1);
        in.mouseUp(2);
    });
    settle(5);
    for (const TTile &t : mainGame->level->tile)
        EXPECT_EQ(t.state, TILE_HIDDEN);
}

TEST_F(MainGameTest, FinishedLineCrossesItsOtherCells)
{
    ASSERT_TRUE(install({"AA.A.", "A...A", ".A.AA"}));
    startPlay();
    EXPECT_EQ(tileAt(0, 1, 2)->state, TILE_MARKED_GOOD); // an empty column is done from the start
    EXPECT_EQ(tileAt(0, 0, 4)->state, TILE_HIDDEN);
    drag(1, {0, 0}, {0, 1});
    settle(3);
    EXPECT_EQ(tileAt(0, 0, 4)->state, TILE_HIDDEN); // the row still misses its second run
    drag(1, {0, 3}, {0, 3});
    settle();
    EXPECT_EQ(tileAt(0, 0, 4)->state, TILE_MARKED_GOOD);
    EXPECT_EQ(tileAt(0, 1, 1)->state, TILE_HIDDEN);
    EXPECT_EQ(mainGame->level->mistakes, 0);
}

TEST_F(MainGameTest, FinishedColourPassesTheSelectionOn)
{
    ASSERT_TRUE(install({"AB", "AB"}));
    startPlay();
    EXPECT_EQ(mainGame->CurrentColor, 0);
    drag(1, {0, 0}, {1, 0});
    settle();
    EXPECT_EQ(mainGame->ColorsFinished[0], 1);
    EXPECT_EQ(mainGame->CurrentColor, 1);
    EXPECT_EQ(currentColorIndex, mainGame->level->Colors[1] - 1);
    EXPECT_EQ(mainGame->state, GAME_NORMAL); // colour B is still to do
}

TEST_F(MainGameTest, FifthMistakeLosesOnce)
{
    ASSERT_TRUE(install(open8, 4));
    startPlay();
    for (int k = 1; k <= 4; ++k) {
        drag(1, {1, k}, {1, k});
        settle(3);
    }
    EXPECT_EQ(mainGame->level->mistakes, 4);
    EXPECT_EQ(mainGame->state, GAME_NORMAL);
    drag(1, {2, 1}, {2, 1});
    settle(3);
    EXPECT_EQ(mainGame->state, GAME_LOSE);
    const int loseTime = mainGame->LoseTime;
    tick(500);
    mainGame->Lose();
    EXPECT_EQ(mainGame->LoseTime, loseTime);
}

TEST_F(MainGameTest, LosingMistakeIsNeverFollowedByAWin)
{
    // Crossing the last picture cell settles every line, but it is the fifth mistake.
    ASSERT_TRUE(install({"AA"}, 4, 4));
    startPlay();
    tileAt(0, 0, 0)->state = TILE_SHOWED_GOOD;
    tileAt(0, 0, 0)->CheckGoodOrBad();
    pressAndMove(2, {0, 1}, {0, 1});
    frame([](platform::Input &in) { in.mouseUp(2); });
    tick(40); // a long frame: the cross settles in the frame its mistake counts
    frame();
    EXPECT_EQ(tileAt(0, 0, 1)->isBad, 1);
    EXPECT_EQ(mainGame->state, GAME_LOSE);
}

TEST_F(MainGameTest, SolvedByScriptedDragsIsWonWithItsTime)
{
    const std::vector<std::string> rows = {"AAB..", "A.BB.", "..BAA", "BB..A"};
    ASSERT_TRUE(install(rows));
    startPlay();
    const int started = ClockMillis();
    // The solution's runs, colour by colour, each one horizontal drag.
    for (int layer = 0; layer < 2; ++layer) {
        const char colour = static_cast<char>('A' + layer);
        mainGame->SetCurrentColor(layer);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                if (rows[r][c] != colour || (c > 0 && rows[r][c - 1] == colour))
                    continue;
                int end = c;
                while (end + 1 < static_cast<int>(rows[r].size()) && rows[r][end + 1] == colour)
                    ++end;
                drag(1, {r, c}, {r, end});
                settle(2);
            }
        settle(60);
    }
    for (int k = 0; k < 200 && mainGame->state == GAME_NORMAL; ++k)
        frame();
    EXPECT_EQ(mainGame->state, GAME_WIN);
    EXPECT_EQ(mainGame->level->mistakes, 0);
    const int seconds = (ClockMillis() - started) / 1000;
    const TLevel &level = *mainGame->level;
    EXPECT_NEAR(level.minutes * 60 + level.seconds, seconds, 1);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%02d:%02d", level.minutes, level.seconds);
    EXPECT_EQ(mainGame->GetTimeString(), FromUtf8(expected));
}

TEST_F(MainGameTest, TimeStringHasTwoDigitsEach)
{
    ASSERT_TRUE(install(open8));
    const std::pair<std::pair<int, int>, std::u16string> cases[] = {
        {{7, 5}, u"07:05"}, {{0, 0}, u"00:00"}, {{12, 34}, u"12:34"}, {{100, 59}, u"100:59"}};
    for (const auto &[time, text] : cases) {
        mainGame->level->minutes = time.first;
        mainGame->level->seconds = time.second;
        EXPECT_EQ(mainGame->GetTimeString(), text);
    }
}

TEST_F(MainGameTest, LevelsBeyondTheHudAreRefusedOrLimited)
{
    // A fifth colour is left out by the loader, so the HUD has an orb for each one kept.
    std::string out = printedBy([&] { EXPECT_TRUE(install({"ABCDE"})); });
    EXPECT_NE(out.find("more than 4 colours"), std::string::npos);
    EXPECT_EQ(mainGame->level->layers(), HUD_COLORS);
    out = printedBy([&] { EXPECT_FALSE(install({"..."})); });
    EXPECT_NE(out.find("No playable level"), std::string::npos);
    EXPECT_EQ(mainGame->level, nullptr);
    EXPECT_EQ(mainGame->mainLoop(), 1); // the flow goes to the menu

    out = printedBy([&] { EXPECT_TRUE(install(open8, 9, 6)); });
    EXPECT_EQ(mainGame->level->maxMistakes, 4);
    EXPECT_EQ(mainGame->level->mistakes, 4);
    EXPECT_NE(out.find("lowered to 4"), std::string::npos);
}

TEST_F(MainGameTest, TutorialCoinOnlyOnAPictureCellThatExists)
{
    currentProfile->CurrLevel = 1;
    ASSERT_TRUE(install({"A."})); // no row 8: nothing happens
    std::vector<std::string> rows(10, "A...");
    ASSERT_TRUE(install(rows));
    EXPECT_EQ(tileAt(0, 8, 3)->isCoin, 0); // an empty cell holds no coin
    rows[8] = "...A";
    ASSERT_TRUE(install(rows));
    EXPECT_EQ(tileAt(0, 8, 3)->isCoin, 1);
    currentProfile->CurrLevel = 2;
    ASSERT_TRUE(install(rows));
    EXPECT_EQ(tileAt(0, 8, 3)->isCoin, 0);
}

TEST_F(MainGameTest, HintNeedsAnUnplayedTileAndAHint)
{
    ASSERT_TRUE(install({"AB", "AB"}));
    startPlay();
    currentProfile->hints = 0;
    mainGame->UseHint();
    EXPECT_EQ(mainGame->state, GAME_NORMAL);

    currentProfile->hints = 2;
    drag(1, {0, 0}, {1, 0}); // colour A is done; B is selected
    settle();
    mainGame->SetCurrentColor(0);
    mainGame->UseHint(); // nothing of A left to point at
    EXPECT_EQ(currentProfile->hints, 2);
    EXPECT_EQ(mainGame->state, GAME_NORMAL);

    mainGame->SetCurrentColor(1);
    mainGame->UseHint();
    EXPECT_EQ(currentProfile->hints, 1);
    EXPECT_EQ(mainGame->state, GAME_AMULETH);
    for (int k = 0; k < 100 && mainGame->state == GAME_AMULETH; ++k)
        frame();
    EXPECT_EQ(mainGame->state, GAME_NORMAL);
    EXPECT_EQ(fantomStars.size(), 32u); // the hinted tile shows its stars
    EXPECT_EQ(tileAt(1, 0, 1)->state, TILE_HIDDEN); // but is not revealed
}

TEST_F(MainGameTest, ColourKeysStayWithinTheLevel)
{
    cheats = 1; // no developer key answers them either
    ASSERT_TRUE(install({"AB"}));
    startPlay();
    frame([](platform::Input &in) { in.keyDown(KEY_0 + 2); });
    frame([](platform::Input &in) { in.keyUp(KEY_0 + 2); });
    EXPECT_EQ(mainGame->CurrentColor, 1);
    frame([](platform::Input &in) { in.keyDown(KEY_0 + 4); });
    frame([](platform::Input &in) { in.keyUp(KEY_0 + 4); });
    EXPECT_EQ(mainGame->CurrentColor, 1);
    EXPECT_EQ(currentColorIndex, mainGame->level->Colors[1] - 1);
}

TEST_F(MainGameTest, AmuletStrikesFourHiddenPictureCells)
{
    struct Case {
        std::vector<std::string> rows;
        int fewest, most; // cells revealed
    };
    // Four hidden cells or more: four different ones. Fewer: the four strikes
    // are drawn with repetition among them, so a cell may be struck twice and
    // another, by chance, not at all.
    const Case cases[] = {{{"AA", "AA"}, 4, 4}, {{"AAA", "AAA"}, 4, 4}, {{"AA", ".."}, 1, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows[0] + "/" + c.rows[1]);
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(install(c.rows));
            startPlay();
            mainGame->level->Amuleth = amulethMax;
            for (int k = 0; k < 250 && TAmuleth::fill < 1; ++k)
                frame();
            ASSERT_EQ(TAmuleth::isActivated, 1);
            mainGame->UseAmuleth();
            ASSERT_TRUE(mainGame->hint);
            EXPECT_EQ(mainGame->hint->list.size(), 4u);
            EXPECT_EQ(mainGame->level->Amuleth, 0);
            settle(120);
            int revealed = 0;
            for (const TTile &tile : mainGame->level->tile)
                revealed += tile.isRevealed();
            EXPECT_GE(revealed, c.fewest);
            EXPECT_LE(revealed, c.most);
            EXPECT_EQ(mainGame->level->mistakes, 0);
            EXPECT_EQ(mainGame->hint, nullptr); // dropped once its bolts are done
        }
    }
}

TEST_F(MainGameTest, TalkGhostDelayHoldsAtTheClocksEnd)
{
    ASSERT_TRUE(install({"A"}));
    headless->setClock(1000);
    ResetGameTime();
    GameMilliSecs();
    headless->setClock(1000 + 2000000000);
    ASSERT_GT(GameMilliSecs(), INT_MAX - 2115098112);
    StartBeginGhost(*tileAt(0, 0, 0), 2115098112);
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts.front()->StartTime, INT_MAX);
    EXPECT_EQ(ghosts.front()->TimeCheck_Start(), 0);
    DestroyAllGhosts();
    EXPECT_EQ(tileAt(0, 0, 0)->_Fantom, nullptr);
}

TEST_F(MainGameTest, MissingClueBackingIsSkipped)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    mainGame->numberBack = nullptr;
    mainGame->numberDiv = nullptr;
    headless->clearDraws();
    frame();
    for (const auto &d : headless->draws())
        for (int k = 0; k < std::min(d.vertexCount, 4); ++k)
            EXPECT_TRUE(std::isfinite(d.quad[k].x) && std::isfinite(d.quad[k].y));
}

TEST_F(MainGameTest, HudShowsMarksAndReactsOnlyOutsideDrags)
{
    ASSERT_TRUE(install({"AB", "AB"}, 4, 2));
    startPlay();
    ASSERT_TRUE(mistakeMarks[0] && mistakeMarks[1]);
    EXPECT_EQ(mistakeMarks[0]->State, 4); // continued mistakes show at once
    EXPECT_EQ(mistakeMarks[2], nullptr);
    drag(2, {0, 0}, {0, 0}); // a mistake: crossing a cell of the picture
    settle(3);
    ASSERT_TRUE(mistakeMarks[2]);
    EXPECT_EQ(mistakeMarks[2]->State, 0); // the new one spins in
    settle(50);
    EXPECT_EQ(mistakeMarks[2]->State, 4);

    // A click on the orb of colour B selects it; during a drag the buttons rest.
    const float ox = panelX + static_cast<float>(TColorsPanel::orbPositions[1][0]) + 10;
    const float oy = panelY + static_cast<float>(TColorsPanel::orbPositions[1][1]) + 10;
    frame([=](platform::Input &in) { in.mouseMove(ox, oy); });
    frame([](platform::Input &in) { in.mouseDown(1); });
    frame([](platform::Input &in) { in.mouseUp(1); });
    EXPECT_EQ(mainGame->CurrentColor, 1);
}

TEST_F(MainGameTest, OrbsWhosePicturesAreLostStillChangeTheColour)
{
    ASSERT_TRUE(install({"AB", "AB", "AC"}));
    startPlay();
    const TImagePtr end = TColorsPanel::endImage, frameImage = TColorsPanel::orbFrameImage;
    TColorsPanel::endImage.reset();
    TColorsPanel::orbFrameImage.reset();
    const auto click = [this](float x, float y) {
        frame([=](platform::Input &in) { in.mouseMove(x, y); });
        frame([](platform::Input &in) { in.mouseDown(1); });
        frame([](platform::Input &in) { in.mouseUp(1); });
    };
    // The colour inside a small orb, then the big orb's glass.
    click(panelX + static_cast<float>(TColorsPanel::orbPositions[2][0]) + 20,
          panelY + static_cast<float>(TColorsPanel::orbPositions[2][1]) + 20);
    EXPECT_EQ(mainGame->CurrentColor, 2);
    click(panelX + 45 + 20, panelY + 490 + 20);
    EXPECT_EQ(mainGame->CurrentColor, 0);
    TColorsPanel::endImage = end;
    TColorsPanel::orbFrameImage = frameImage;
}

TEST_F(MainGameTest, FourOrbsStandApartInAnArcOnThePanel)
{
    ASSERT_TRUE(TColorsPanel::endImage && panelImage);
    const float side = static_cast<float>(ImageWidth(TColorsPanel::endImage));
    const auto &orbs = TColorsPanel::fourOrbPositions;
    for (std::size_t i = 0; i < orbs.size(); ++i) {
        const float x = static_cast<float>(orbs[i][0]), y = static_cast<float>(orbs[i][1]);
        EXPECT_GE(x, 0.0f) << i;
        EXPECT_LE(x + side, static_cast<float>(ImageWidth(panelImage))) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(x - static_cast<float>(orbs[j][0]), y - static_cast<float>(orbs[j][1])), side)
                << i << " and " << j;
        // Left to right, as the keys 1 to 4 count.
        if (i > 0) {
            EXPECT_GT(x, static_cast<float>(orbs[i - 1][0])) << i;
        }
    }
}

TEST_F(MainGameTest, ASmallOrbKeepsItsClickWhereTheBigOrbsFrameReachesUnderIt)
{
    // Each small orb clicked at the edge nearest the big orb, inside the big
    // orb's frame picture: the colour is the small orb's and stays selected.
    for (const std::vector<std::string> &rows : {std::vector<std::string>{"ABC"}, std::vector<std::string>{"ABCD"}}) {
        ASSERT_TRUE(install(rows));
        startPlay();
        const int count = mainGame->level->layers();
        const float radius = static_cast<float>(ImageWidth(TColorsPanel::endImage)) / 2;
        for (int i = count - 1; i >= 0; --i) {
            const auto [ox, oy] = TColorsPanel::orbPosition(i, count);
            const float cx = panelX + static_cast<float>(ox) + radius, cy = panelY + static_cast<float>(oy) + radius;
            const float dx = panelX + 95 - cx, dy = panelY + 540 - cy, length = std::hypot(dx, dy);
            const float x = cx + dx / length * (radius - 2), y = cy + dy / length * (radius - 2);
            frame([=](platform::Input &in) { in.mouseMove(x, y); });
            frame([](platform::Input &in) { in.mouseDown(1); });
            frame([](platform::Input &in) { in.mouseUp(1); });
            EXPECT_EQ(mainGame->CurrentColor, i) << count << " colours, orb " << i + 1;
        }
    }
}

TEST_F(MainGameTest, EveryCampaignLevelInstallsAndFitsBesideTheHud)
{
    for (const int ratio : {0, 1}) {
        options->ratio = ratio;
        const float left = ratio == 1 ? -171.0f : 0.0f;
        const float panelLeft = ratio == 1 ? 950.0f : 830.0f;
        for (int stage = 0; stage < 4; ++stage)
            for (int number = 1; number <= 20; ++number) {
                currentProfile->CurrStage = stage;
                currentProfile->CurrLevel = number;
                ASSERT_EQ(currentProfile->QUEST_RestartLevel(), 2) << stage << "/" << number;
                const TLevel &level = *mainGame->level;
                const float w = level.GetTileWidth() * static_cast<float>(level.cols);
                const float h = level.GetTileHeight() * static_cast<float>(level.rows);
                const std::string where = std::to_string(stage) + "/" + std::to_string(number) +
                                          " ratio " + std::to_string(ratio);
                EXPECT_LE(level.layers(), HUD_COLORS) << where;
                // The level tools accept grids that need the zooming view; the campaign's fit without it.
                EXPECT_FALSE(level.isZoomable) << where;
                EXPECT_GE(level.x - level.NumbersWidth, left) << where;
                EXPECT_GE(level.y - level.NumbersHeight, 0.0f) << where;
                EXPECT_LE(level.x + w, panelLeft) << where;
                EXPECT_LE(level.y + h, 768.0f) << where;
                // Clear of the kingdom button in the top-left corner and the coin counter
                // in the bottom-left one (150 x 46 and 158 x 52).
                const float buttonX = ratio == 1 ? -160.0f : 10.0f;
                const auto overlaps = [](float ax, float ay, float aw, float ah, float bx, float by,
                                         float bw, float bh) {
                    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
                };
                const float clueTop = level.y - level.NumbersHeight;
                const float clueLeft = level.x - level.NumbersWidth;
                EXPECT_FALSE(overlaps(buttonX, 10, 150, 46, level.x, clueTop, w, level.NumbersHeight)) << where;
                EXPECT_FALSE(overlaps(buttonX, 10, 150, 46, clueLeft, level.y, level.NumbersWidth, h)) << where;
                EXPECT_FALSE(overlaps(ratio == 1 ? -160.0f : 6.0f, 714, 158, 52, clueLeft, level.y,
                                      level.NumbersWidth, h)) << where;
            }
    }
}

TEST_F(MainGameTest, EscapeOpensTheMenuPanelWhichAsksBeforeLeaving)
{
    // Escape opens the options panel as the in-game menu. Escape there closes
    // it and play goes on; its "Menu" button asks first, and only yes leaves.
    options->setup();
    ASSERT_TRUE(install(open8));
    struct Case {
        bool viaMenuButton;
        int answerKey;
        bool leaves;
    };
    const Case cases[] = {{false, 0, false}, {true, KEY_ESCAPE, false}, {true, KEY_ENTER, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.viaMenuButton << " " << c.answerKey);
        startPlay();
        mainGame->wynik = 0;
        popUp->showPer = 0;
        if (c.viaMenuButton) {
            when([] { return options->showPer == 1.0f; }, [this](platform::Input &in) {
                const TGuiObjectPtr menu = options->gui->GetObject(u"MENU");
                clickAt(in, menu->dim.cx, menu->dim.cy);
            });
            when([] { return popUp->showPer == 1.0f; },
                 [this, key = c.answerKey, leaves = c.leaves](platform::Input &in) {
                     in.keyDown(key);
                     in.keyUp(key);
                     // Back in the panel after the "no" (keys of the question's
                     // last frame are dropped with it): close the panel.
                     if (!leaves)
                         when([] { return popUp->showPer == 0.0f && options->showPer == 1.0f; },
                              [this](platform::Input &) {
                                  later(6, [](platform::Input &in2) {
                                      in2.keyDown(KEY_ESCAPE);
                                      in2.keyUp(KEY_ESCAPE);
                                  });
                              });
                 });
        } else {
            when([] { return options->showPer == 1.0f; }, [](platform::Input &in) {
                in.keyDown(KEY_ESCAPE);
                in.keyUp(KEY_ESCAPE);
            });
        }
        frame([](platform::Input &in) {
            in.keyDown(KEY_ESCAPE);
            in.keyUp(KEY_ESCAPE);
        });
        EXPECT_EQ(mainGame->isFadedOut(), c.leaves);
        EXPECT_EQ(mainGame->wynik, c.leaves ? 1 : 0);
        EXPECT_EQ(mainGame->state, GAME_NORMAL);
    }
}

TEST_F(MainGameTest, SwitchingToAWindowLaysTheHudOutAgain)
{
    options->fullscreen = 1;
    options->ratio = 1;
    options->initScreen();
    ASSERT_TRUE(install(open8));
    mainGame->isShown = true; // as while its loop runs
    mainGame->_prepareGUI();
    EXPECT_EQ(panelX, 950);
    options->SwitchScreen(); // a window has no wide layout
    EXPECT_EQ(options->ratio, 0);
    EXPECT_EQ(panelX, 830);
    EXPECT_EQ(TCashPanel::x, 6);
    const TLevel &level = *mainGame->level;
    EXPECT_LE(level.x + level.GetTileWidth() * static_cast<float>(level.cols), 830);
    mainGame->isShown = false;
}

TEST_F(MainGameTest, GridDrawsInAFewBatchesWhateverItsCellsShow)
{
    ASSERT_TRUE(install({"AAB.A.BA", "B.AAB..A", "AB..BAAB", ".AABB.AA"}));
    startPlay();
    // A mix of every look: bodies, crosses, mistakes, other colours uncovered.
    const int states[] = {TILE_SHOWED_GOOD, TILE_MARKED_GOOD, TILE_SHOWED_BAD, TILE_MARKED_BAD, TILE_HIDDEN};
    int k = 0;
    for (TTile &t : mainGame->level->tile)
        t.state = states[k++ % 5];
    headless->recordDraws = true;
    headless->clearDraws();
    mainGame->_drawTiles();
    int batches = 0;
    const platform::Texture *texture = nullptr;
    int blend = -1;
    for (const platform::DrawRecord &record : headless->draws()) {
        if (batches == 0 || record.texture != texture || record.info.blend != blend)
            ++batches;
        texture = record.texture;
        blend = record.info.blend;
    }
    // Five pictures for the selected colour, five for the other, the step lines.
    EXPECT_LE(batches, 12);
    EXPECT_GT(headless->draws().size(), 64u);
}

TEST_F(MainGameTest, TapsShorterThanAFrameActLikeClicks)
{
    ASSERT_TRUE(install({"AB", "AB"}));
    startPlay();
    const auto tap = [&](float x, float y, int button) {
        frame([=](platform::Input &in) { in.mouseMove(x, y); });
        frame([=](platform::Input &in) {
            in.mouseDown(button);
            in.mouseUp(button);
        });
        frame();
        frame();
    };
    const auto [cx, cy] = centreOf(0, 0);
    tap(cx, cy, 1); // a cell
    settle(3);
    EXPECT_EQ(tileAt(0, 0, 0)->state, TILE_SHOWED_GOOD);
    currentProfile->hints = 1;
    const TGuiObjectPtr hintButton = panelGui->GetObject(u"hint");
    ASSERT_TRUE(hintButton);
    tap(hintButton->dim.x + hintButton->dim.w / 4, hintButton->dim.y + hintButton->dim.h / 2, 1); // a button
    EXPECT_EQ(currentProfile->hints, 0);
}

namespace {

// With the colour symbols on, each uncovered cell and each orb carries its
// colour's shape (a dot for the first colour, rows of a triangle for the
// second); with them off, no shape of any kind is drawn.
TEST_F(MainGameTest, ColourSymbolsMarkUncoveredCellsAndOrbs)
{
    ASSERT_TRUE(install({"AB", "B."}));
    startPlay();
    tileAt(0, 0, 0)->ShowUp(0);
    tileAt(1, 0, 1)->ShowUp(0);
    settle(30);
    // The shapes drawn in the symbols' colour in a frame: of one kind, or of any.
    const auto shapes = [&](std::optional<platform::DrawKind> kind = std::nullopt) {
        headless->clearDraws();
        frame();
        int n = 0;
        for (const platform::DrawRecord &d : headless->draws())
            n += (!kind || d.info.kind == *kind) && d.info.r == 255 && d.info.g == 250 && d.info.b == 235;
        return n;
    };
    EXPECT_EQ(shapes(), 0);
    colorSymbols = 1;
    // The first colour is finished, so the second is selected: a dot on the
    // first colour's cell and orb, a triangle (drawn in rows) on the second's
    // cell, orb and the big orb.
    EXPECT_EQ(mainGame->CurrentColor, 1);
    EXPECT_EQ(shapes(platform::DrawKind::Oval), 2);
    EXPECT_GE(shapes(platform::DrawKind::Rect), 3 * 4);
    colorSymbols = 0;
    EXPECT_EQ(shapes(), 0);
}

} // namespace

// A scene that counts how often, and over how much time, each part of it is drawn.
class CountingScene : public TBackground {
public:
    void drawScenery() override
    {
        ++sceneryPaints;
        sceneryFrames += delta;
    }
    void drawFront() override
    {
        ++frontPaints;
        frontFrames += delta;
    }
    int sceneryHertz() const override { return DRIFT_HERTZ; }
    int sceneryPaints = 0, frontPaints = 0;
    float sceneryFrames = 0, frontFrames = 0;
};

TEST_F(MainGameTest, TheSceneFrontKeepsTheFullRateOverItsCachedScenery)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    CountingScene scene;
    TBackground *const played = std::exchange(mainGame->BackGround, &scene);
    detailLevel = DETAIL_LIGHT;
    const int started = ClockMillis();
    for (int k = 0; k < 120; ++k)
        frame();
    const float seconds = static_cast<float>(ClockMillis() - started) / 1000;
    detailLevel = DETAIL_FULL;
    mainGame->BackGround = played;
    EXPECT_EQ(scene.frontPaints, 120);
    // Ten times a second in two bands, each band moving it on by the time since the last.
    EXPECT_NEAR(scene.sceneryPaints, 2 * TBackground::DRIFT_HERTZ * seconds, 3);
    EXPECT_NEAR(scene.frontFrames, 60 * seconds, 2);
    EXPECT_NEAR(scene.sceneryFrames, scene.frontFrames, 7);
}
