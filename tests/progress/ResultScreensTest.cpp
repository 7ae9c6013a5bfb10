/*
 * Tests the screens around a level: the win summary, the lose panel, the continue panel, the stage
 * screen of level cards and the player's own picture collection. ResultScreensTest sets up each
 * screen's layout with console output silenced. Tests then install a small grid, queue mouse and
 * key actions with when and later, and run one screen's loop, checking the code it returns and
 * what it wrote into the current profile. StagesTest adds helpers that rewrite the won levels and
 * list the cards that carry a flag, so card state can be checked after _prepareLevels without
 * running a loop. Some tests delete or rewrite files under the game folder to check the reports
 * printed when pictures or levels are missing.
 */
#include "../play/PlayFixture.h"

#include "app/Control.h"
#include "gui/TGui.h"
#include "profile/TProfile.h"
#include "progress/PictureCollection.h"
#include "progress/StageGraphics.h"
#include "progress/TContinueQuest.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TMiniLvl.h"
#include "progress/TPictures.h"
#include "progress/TStages.h"
#include "puzzle/TTileFantom.h"
#include "rules/ColorTable.h"
#include "story/TIntro.h"

namespace {

// The level summary, the lose panel and the continue panel over the game's
// real layouts and pictures, answered with the mouse and keys.
class ResultScreensTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        testing::internal::CaptureStdout();
        // Each screen's setup loads its layout and pictures. The load messages are captured and
        // dropped.
        levelSummary->setup();
        loseScreen->setup();
        continueQuest->setup();
        stages->setup();
        testing::internal::GetCapturedStdout();
    }

    // A click on the middle of the widget id of gui.
    void clickWidget(platform::Input &input, TGui &gui, const char16_t *id)
    {
        const TGuiObjectPtr widget = gui.FindObject(id);
        // The streamed id names the widget that was not found.
        ASSERT_TRUE(widget) << ToUtf8(id);
        clickAt(input, widget->dim.cx, widget->dim.cy);
    }

    // summaryAnswer and the flow test both wait on this before clicking, so no click is sent while
    // the summary is still fading in with alpha below 1.
    bool summaryReady() const { return levelSummary->state == 2 && levelSummary->alpha == 1; }

    // Runs the summary of a won level, clicking `button` once its data shows.
    int summaryAnswer(const char16_t *button)
    {
        // The click is only queued here. It fires inside mainloop, which returns the code of the
        // button that was clicked.
        when([this] { return summaryReady(); },
             [this, button](platform::Input &input) { clickWidget(input, *levelSummary->gui, button); },
             20000);
        return levelSummary->mainloop(mainGame.get());
    }
};

TEST_F(ResultScreensTest, SummaryRecordsTheWinThenAnswersWithItsButtons)
{
    // Each case pairs a summary button with the code that mainloop must return for it.
    struct Case {
        const char16_t *button;
        int code;
    };
    for (const Case c : {Case{u"next", 102}, Case{u"replay", 105}, Case{u"menu", 1}}) {
        SCOPED_TRACE(ToUtf8(c.button));
        // Records are cleared every round, so a record left by the previous case cannot satisfy
        // the checks below.
        currentProfile->levels.clear();
        ASSERT_TRUE(install({"AA.", ".AA", "A.A"}));
        mainGame->level->mistakes = 1;
        mainGame->level->Cash = 3;
        // The counter is read before the win, so the check below measures only this win.
        const int before = currentProfile->levelsWithoutHint;
        // Enter before the data shows does nothing: the answer is the click's.
        later(30, [](platform::Input &input) { input.keyDown(KEY_ENTER); });
        // Enter is held for three frames, from frame 30 to frame 33.
        later(33, [](platform::Input &input) { input.keyUp(KEY_ENTER); });
        EXPECT_EQ(summaryAnswer(c.button), c.code);
        // The record is read from the profile for stage 0, level 2.
        const TLevelScore *record = currentProfile->GetLevelData(0, 2);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->isPassed, 1);
        EXPECT_EQ(record->Mistakes, 1);
        // Score takes the level's Cash of 3.
        EXPECT_EQ(record->Score, 3);
        EXPECT_EQ(currentProfile->levelsWithoutHint, before + 1);
    }
}

// Nine wins are already counted. prepare counts the tenth, which gives one hint at once and resets
// the counter to 0.
TEST_F(ResultScreensTest, TheTenthWinGivesAHintAtOnce)
{
    ASSERT_TRUE(install({"A"}));
    currentProfile->levelsWithoutHint = 9;
    currentProfile->hints = 0;
    levelSummary->prepare();
    EXPECT_EQ(currentProfile->hints, 1);
    EXPECT_EQ(currentProfile->levelsWithoutHint, 0);
}

// The status icon is checked for a clean win and for a win with two mistakes. status[2] must be
// drawn for no mistakes and status[1] otherwise, found by matching textures in the recorded draws.
TEST_F(ResultScreensTest, StatusIconTellsAWinWithoutMistakes)
{
    for (const int mistakes : {0, 2}) {
        SCOPED_TRACE(mistakes);
        ASSERT_TRUE(install({"AA", "A."}));
        mainGame->level->mistakes = mistakes;
        levelSummary->prepare();
        // No loop runs here to fade the summary in, so alpha is set by hand before drawing.
        levelSummary->alpha = 1;
        // Earlier draws are cleared, so only the pictures drawn by _drawData are searched.
        headless->clearDraws();
        levelSummary->_drawData();
        const auto &icon = stageGraphics.status[mistakes == 0 ? 2 : 1];
        ASSERT_TRUE(icon);
        bool drawn = false;
        for (const platform::DrawRecord &record : pictureDraws())
            drawn = drawn || record.texture == icon->texture.get();
        EXPECT_TRUE(drawn);
    }
}

TEST_F(ResultScreensTest, PictureCopyGrowsToItsLongerSide)
{
    // On a 10 by 3 grid the copy's size follows the longer side, 10 cells. Its centre lies 5 cells
    // right and 1.5 cells down from tile (0,0).
    ASSERT_TRUE(install({"AAAAAAAAAA", "A........A", "AAAAAAAAAA"}));
    const auto mini = NewLevelMini(*mainGame->level);
    const float cell = mainGame->level->GetTileWidth();
    EXPECT_NEAR(mini->size, 10 * cell, 1);
    EXPECT_EQ(mini->rows, 3);
    EXPECT_EQ(mini->cols, 10);
    // The copy is centred on the grid's middle.
    EXPECT_NEAR(mini->x, mainGame->level->getTile(0, 0, 0)->x + 5 * cell, 1);
    EXPECT_NEAR(mini->y, mainGame->level->getTile(0, 0, 0)->y + 1.5f * cell, 1);
}

TEST_F(ResultScreensTest, LosePanelReplaysOrGoesToTheMenu)
{
    struct Case {
        const char16_t *button;
        int code;
    };
    for (const Case c : {Case{u"replay", 105}, Case{u"menu", 1}}) {
        SCOPED_TRACE(ToUtf8(c.button));
        ASSERT_TRUE(install({"AA", "A."}));
        // The button is only clicked once the lose panel has fully faded in.
        when([] { return loseScreen->alpha == 1; },
             [this, c](platform::Input &input) { clickWidget(input, *loseScreen->gui, c.button); });
        EXPECT_EQ(loseScreen->mainLoop(mainGame.get()), c.code);
    }
}

TEST_F(ResultScreensTest, ContinuePanelResumesStartsOverAfterAskingOrStays)
{
    // All four runs below reuse this test of the continue panel being fully shown.
    auto shown = [] { return continueQuest->showPer == 1; };
    when(shown, [this](platform::Input &input) { clickWidget(input, *continueQuest->gui, u"RESUME"); });
    // Each mainloop run uses only the actions queued just before it.
    EXPECT_EQ(continueQuest->mainloop(&screen), 104);

    when(shown, [](platform::Input &input) { input.keyDown(KEY_ESCAPE); });
    later(200, [](platform::Input &input) { input.keyUp(KEY_ESCAPE); });
    EXPECT_EQ(continueQuest->mainloop(&screen), 0);

    // "NEW" asks first: "no" (Escape) keeps the panel open, so it takes one more
    // Escape to leave; "yes" (Enter) starts over.
    int asked = 0;
    // Presses the key and schedules its release three frames later, so each answer is a complete
    // press and release.
    auto press = [this](platform::Input &in, int key) {
        in.keyDown(key);
        later(3, [key](platform::Input &up) { up.keyUp(key); });
    };
    for (const int key : {KEY_ESCAPE, KEY_ENTER}) {
        when(shown, [&, key](platform::Input &input) {
            clickWidget(input, *continueQuest->gui, u"NEW");
            when([] { return popUp->showPer == 1; }, [&, key](platform::Input &in) {
                ++asked;
                press(in, key);
                // After "no", the test waits until the popup is fully hidden, with showPer and
                // dShowPer both at 0, and 30 more frames. The second Escape then goes to the
                // panel, which returns 0.
                if (key == KEY_ESCAPE)
                    when([] { return popUp->showPer == 0 && popUp->dShowPer == 0; },
                         [&](platform::Input &) { later(30, [&](platform::Input &in3) { press(in3, KEY_ESCAPE); }); });
            });
        });
        // Escape ("no" followed by a second Escape) must return 0. Enter ("yes") must return 101.
        EXPECT_EQ(continueQuest->mainloop(&screen), key == KEY_ESCAPE ? 0 : 101);
    }
    // The popup must have opened in both runs, so neither result came from skipping the question.
    EXPECT_EQ(asked, 2);
}

// ---- The stage screen ----------------------------------------------------------------------

class StagesTest : public ResultScreensTest {
protected:
    void records(std::initializer_list<int> won)
    {
        // Clears the records and marks the listed stage-0 levels as passed. An empty list gives a
        // fresh player.
        currentProfile->levels.clear();
        for (const int level : won)
            currentProfile->GetLevelData(0, level, 1)->isPassed = 1;
    }

    // Takes a pointer to an int member of TDrawLevel. It returns the Level of each card whose
    // member is not zero, in card order. For example, &TDrawLevel::isUnlocked after wins 1 to 3
    // gives {1, 2, 3, 4}.
    std::vector<int> cardsWhere(int TDrawLevel::*flag) const
    {
        std::vector<int> levels;
        for (const TDrawLevel &card : stages->Levels)
            if (card.*flag)
                levels.push_back(card.Level);
        return levels;
    }
};

TEST_F(StagesTest, CardsFollowTheRecords)
{
    struct Case {
        const char *what;
        std::vector<int> won;
        std::vector<int> unlocked, revealed;
        int current;
    };
    // The cases show the rules. A won level is revealed and unlocks the next one, level 1 is
    // unlocked from the start, and the current card is the one after the highest win. With 1 and 5
    // won, that gives unlocked {1, 2, 5, 6} and current 6, while levels 3 and 4 stay shut.
    const Case cases[] = {
        {"a fresh player", {}, {1}, {}, 1},
        {"levels 1 to 3 won", {1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3}, 4},
        {"levels 1 and 5 won", {1, 5}, {1, 2, 5, 6}, {1, 5}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // CurrStage and Curr are reset, so each case starts at the first card of stage 0.
        currentProfile->CurrStage = 0;
        records({});
        for (const int level : c.won)
            currentProfile->GetLevelData(0, level, 1)->isPassed = 1;
        stages->Curr = 0;
        stages->_prepareGUI_Normal();
        stages->_prepareLevels();
        EXPECT_EQ(cardsWhere(&TDrawLevel::isUnlocked), c.unlocked);
        EXPECT_EQ(cardsWhere(&TDrawLevel::isRevealed), c.revealed);
        EXPECT_EQ(cardsWhere(&TDrawLevel::isCurrent), std::vector<int>{c.current});
        EXPECT_EQ(currentProfile->CurrLevel, c.current);
        // For each card, LevelStatus must follow isRevealed: 1 when revealed, 0 otherwise.
        for (const TDrawLevel &card : stages->Levels)
            EXPECT_EQ(card.LevelStatus, card.isRevealed ? 1 : 0);
    }
}

TEST_F(StagesTest, TheCurrentCardIsKeptInViewAndScrollingStopsAtTheEnds)
{
    stages->_prepareGUI_Normal();
    records({1, 2, 3, 4, 5, 6, 7, 8});
    stages->Curr = 0;
    stages->_prepareLevels();
    // Curr is the strip's offset in cards. Card 9 has index 8, and 8 - 5 = 3, which is the fourth
    // slot.
    EXPECT_EQ(stages->Curr, -5); // card 9 in the fourth slot
    records({1, 2});
    stages->Curr = 0;
    stages->_prepareLevels();
    // With 1 and 2 won, the current card 3 is already in view, so the offset stays at 0.
    EXPECT_EQ(stages->Curr, 0);

    // "prev" at the first card and "next" at the last do nothing; neither while a scroll runs.
    stages->GoPrev();
    // GoPrev at Curr 0 leaves dPer at 0. GoNext then sets dPer to -1, one card forward.
    EXPECT_EQ(stages->dPer, 0);
    stages->GoNext();
    EXPECT_EQ(stages->dPer, -1);
    stages->per = -0.5f;
    stages->GoNext();
    // A second GoNext while per is mid-scroll at -0.5 leaves dPer at -1 instead of adding another
    // card.
    EXPECT_EQ(stages->dPer, -1);
    delta = 1;
    // _updatePer runs with a delta of 1 per step until dPer returns to 0, at most 40 times. By
    // then the strip has moved one card: Curr is -1 and per is 0.
    for (int k = 0; k < 40 && stages->dPer != 0; ++k)
        stages->_updatePer();
    EXPECT_EQ(stages->Curr, -1);
    EXPECT_EQ(stages->per, 0);
    // At lowestCurr the last card is already in view, so GoNext has nothing to scroll to.
    stages->Curr = stages->lowestCurr;
    stages->GoNext();
    EXPECT_EQ(stages->dPer, 0);
    stages->_prepareGUI_Aspect();
    // The strip's lower limit is recomputed for the aspect layout.
    EXPECT_EQ(stages->lowestCurr, -15);
}

TEST_F(StagesTest, ClickingACardPlaysItAndALockedCardDoesNothing)
{
    records({1, 2});
    currentProfile->CurrStage = 0;
    stages->Curr = 0;
    // Card 2 is at x 380 in the normal shape, card 4 (locked) at 760.
    when([] { return stages->alpha == 1; },
         [this](platform::Input &input) {
             // The locked card 4 is clicked first and must be ignored. Card 2 is clicked thirty
             // frames later and is the one played.
             clickAt(input, 760, 404);
             later(30, [this](platform::Input &in) { clickAt(in, 380, 404); });
         });
    EXPECT_EQ(stages->mainloop(), 2);
    EXPECT_EQ(stages->PickedLevel, 2);
    EXPECT_EQ(currentProfile->CurrLevel, 2);
    ASSERT_NE(mainGame->level, nullptr);
    // Picking the card loads the level into mainGame as campaign level 2.
    EXPECT_EQ(mainGame->level->campaignLevel, 2);
}

TEST_F(StagesTest, ContinuePlaysTheFirstLevelNotPlayed)
{
    // With 1 to 3 won, Continue must choose level 4.
    records({1, 2, 3});
    when([] { return stages->alpha == 1; }, [this](platform::Input &input) {
        clickWidget(input, *stages->gui, u"Continue");
    });
    EXPECT_EQ(stages->mainloop(), 2);
    EXPECT_EQ(currentProfile->CurrLevel, 4);

    std::vector<int> all;
    for (int level = 1; level <= 20; ++level)
        all.push_back(level);
    currentProfile->levels.clear();
    for (const int level : all)
        currentProfile->GetLevelData(0, level, 1)->isPassed = 1;
    // With all twenty levels won, the answer stays at 20, the last level, rather than a number
    // past the stage.
    EXPECT_EQ(currentProfile->QUEST_GetFirstUnplayedLevel(), 20);
}

TEST_F(StagesTest, AFinishedStageClosesStraightToTheStory)
{
    records({});
    intro->isRuneHiding = intro->isShowedAtStart = 0;
    // With no records, FinishStage alone is enough to make the next mainloop return 8.
    stages->FinishStage();
    EXPECT_EQ(stages->mainloop(), 8);
    // The story takes over without a black fade and puts the rune back.
    EXPECT_EQ(intro->isRuneHiding, 1);
    EXPECT_EQ(intro->isShowedAtStart, 1);
    EXPECT_EQ(stages->isClosing, 0);
}

TEST_F(StagesTest, ALevelWithoutAGridIsNeverPlayedNorDrawn)
{
    // Level 3's file is gone and level 4's has no cells: their cards stay shut.
    std::filesystem::remove(root / "Game/data/levels/stage-0/level-3.rql");
    // The rewritten level's dims begin with 0, and it must then load with 0 rows.
    writeFile("Game/data/levels/stage-0/level-4.rql",
              "level {\n\tdata {\n\t\tcolors = \"1\"\n\t\tdims = 0, 7\n\t}\n}\n");
    LoadMiniLevels();
    records({1, 2});
    stages->_prepareLevels();
    // Levels 3 and 4 stay locked even though 1 and 2 are won.
    EXPECT_EQ(cardsWhere(&TDrawLevel::isUnlocked), (std::vector<int>{1, 2}));
    EXPECT_EQ(miniLevels[0][3].rows, 0);
    TDrawLevel &card = stages->Levels[3];
    // isRevealed is forced on so CountScale and draw take the path used for a revealed card.
    card.isRevealed = 1;
    card.CountScale();
    // A grid with no cells gives a scale of 0.
    EXPECT_EQ(card.MiniS, 0);
    card.draw(stages->stripX(), stages->stripY()); // no cells, no division by zero

    // Should a level still fail to load once picked, the strip comes back.
    records({1, 2, 3});
    writeFile("Game/data/levels/stage-0/level-3.rql", "level {\n}\n");
    LoadMiniLevels();
    // The file now holds an empty level, but its miniature is patched to a 1 by 1 grid. The card
    // therefore unlocks and accepts a click while loading the real level still fails.
    miniLevels[0][2].rows = miniLevels[0][2].cols = 1; // looks playable
    miniLevels[0][2].tile = {1};
    when([] { return stages->alpha == 1; },
         [this](platform::Input &input) { clickAt(input, 570, 404); });
    // Escape is only sent once the strip is back and settled, with level 3 picked and no fade
    // running.
    when([] { return stages->alpha == 1 && stages->PickedLevel == 3 && stages->fade == 0; },
         [](platform::Input &input) { input.keyDown(KEY_ESCAPE); });
    testing::internal::CaptureStdout();
    EXPECT_EQ(stages->mainloop(), 1);
    // The failure must be printed along with the return to the strip.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot be played"), std::string::npos);
}

TEST_F(StagesTest, MiniaturesWearTheCoverPlayGivesTheirStage)
{
    // Stage 0 is water, 1 air, 2 fire, 3 earth; covers count air, earth, fire, water.
    const int covers[4] = {3, 0, 2, 1};
    for (int stage = 0; stage < 4; ++stage) {
        TDrawLevel card;
        card.stage = stage;
        card.Level = 1;
        // For example, stage 0 (water) must use cover 3, the fourth in the order air, earth, fire,
        // water.
        EXPECT_EQ(card.GetCoverInd(), covers[stage]);
    }
}

// The flow: a first win goes on to the next level, a replayed win back to the
// stage screen.
TEST_F(StagesTest, AFirstWinGoesOnAndAReplayedWinReturnsToTheStages)
{
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replayed" : "first");
        // First run: only level 1 is won, so winning level 2 is a first win. Replay run: level 2
        // is already won.
        records(replay ? std::initializer_list<int>{1, 2, 3} : std::initializer_list<int>{1});
        currentProfile->CurrLevel = 2;
        currentProfile->QUEST_LoadActLevel();
        ASSERT_TRUE(mainGame->SetData(currentProfile->questLevel));
        startPlay();
        // Win starts the same path a solved level takes, which leads to the summary that is
        // clicked below.
        mainGame->Win();
        when([this] { return summaryReady(); },
             [this](platform::Input &input) { clickWidget(input, *levelSummary->gui, u"next"); }, 40000);
        // Frames run until dFade becomes 1 or 20000 frames pass. wynik then holds the flow's
        // result.
        for (int k = 0; k < 20000 && mainGame->dFade != 1; ++k)
            frame();
        // The same "next" click gives 102 after a first win and 4 after a replayed win.
        EXPECT_EQ(mainGame->wynik, replay ? 4 : 102);
        if (!replay) {
            where = mainGame->wynik;
            // Passing 102 through Control::step is expected to move to screen 2 with level 3
            // chosen.
            Control::step();
            EXPECT_EQ(where, 2);
            EXPECT_EQ(currentProfile->CurrLevel, 3);
        }
    }
}

TEST_F(ResultScreensTest, PanelsWithoutTheirPicturesAreReportedAndStillDraw)
{
    struct Case {
        const char *picture;
        std::function<void()> setup;
        TEkran *screen;
    };
    // Each case removes one picture, runs that screen's setup, draws once and checks the printed
    // report. Pictures removed in earlier cases stay removed.
    const Case cases[] = {
        {"gfx/gui/summary/panel.png", [] { levelSummary->setup(); }, levelSummary.get()},
        {"gfx/gui/loseScreen/panel.png", [] { loseScreen->setup(); }, loseScreen.get()},
        {"gfx/gui/continueQuest/panel.png", [] { continueQuest->setup(); }, continueQuest.get()},
        {"gfx/gui/popup/panel.png", [] { popUp->setup(); }, popUp.get()},
        {"gfx/gui/stages/level-cover.png", [] { stages->setup(); }, stages.get()},
    };
    ASSERT_TRUE(install({"AA.", ".AA", "A.A"}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        std::filesystem::remove(root / "Game" / c.picture);
        testing::internal::CaptureStdout();
        c.setup();
        // Drawing must still finish without the picture.
        c.screen->draw();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(std::string("Missing picture: Game/") + c.picture), std::string::npos)
            << output;
    }
}

TEST_F(ResultScreensTest, AMissingLevelFileIsReportedAndItsCardStaysShut)
{
    // Once level 2's file is gone, setup and prepare must report it.
    std::filesystem::remove(root / "Game/data/levels/stage-0/level-2.rql");
    testing::internal::CaptureStdout();
    stages->setup();
    currentProfile->levels.clear();
    // With level 1 won, card 2 would normally be unlocked. Its missing file must keep it neither
    // playable nor unlocked.
    currentProfile->GetLevelData(0, 1, 1)->isPassed = 1;
    stages->prepare();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Missing level file: Game/data/levels/Stage-0/level-2.rql"), std::string::npos)
        << output;
    ASSERT_GE(stages->Levels.size(), 2u);
    EXPECT_EQ(stages->Levels[1].isPlayable, 0);
    EXPECT_EQ(stages->Levels[1].isUnlocked, 0);
}

} // namespace

// ---- The player's own pictures -------------------------------------------------------------

TEST_F(ResultScreensTest, AnOwnPictureKeepsItsWinApartAndLeadsBackToTheCollection)
{
    // Records are cleared so the check below can show that the own picture's win adds no campaign
    // record.
    currentProfile->levels.clear();
    currentProfile->CurrStage = 0;
    currentProfile->CurrLevel = 20; // would close the stage after a campaign win
    ASSERT_TRUE(install({"AA.", ".AA", "A.A"}));
    mainGame->ownPicture = u"cat";
    mainGame->ownTitle = u"My cat";
    // One minute and four seconds must be stored as bestSeconds 64.
    mainGame->level->minutes = 1;
    mainGame->level->seconds = 4;
    EXPECT_EQ(summaryAnswer(u"next"), 102);
    EXPECT_EQ(levelSummary->Revealer, nullptr); // no stage closes for an own picture
    EXPECT_TRUE(currentProfile->levels.empty());
    // The score is looked up by picture name and by the hash of the solved picture.
    const PictureScore *score =
        currentProfile->GetPictureScore(u"cat", SolutionHash(mainGame->level->picture()), false);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->bestSeconds, 64);
    // "Next" and the lose panel's "Try again" lead to the collection and to the picture again.
    EXPECT_EQ(mainGame->ownPictureResult(102), 9);
    EXPECT_EQ(mainGame->ownPictureResult(4), 9);
    EXPECT_EQ(mainGame->ownPictureResult(105), 106);
    EXPECT_EQ(mainGame->ownPictureResult(1), 1);
    // A campaign level installed afterwards is the campaign's again.
    ASSERT_TRUE(install({"A"}));
    // Installing a campaign level clears ownPicture, so 102 is then returned unchanged.
    EXPECT_TRUE(mainGame->ownPicture.empty());
    EXPECT_EQ(mainGame->ownPictureResult(102), 102);
}

TEST_F(StagesTest, MyPicturesOpensTheCollectionWhoseCardPlaysItsLevel)
{
    when([] { return stages->alpha == 1; },
         [this](platform::Input &input) { clickWidget(input, *stages->gui, u"Pictures"); });
    // The Pictures button leaves the stages with 9.
    EXPECT_EQ(stages->mainloop(), 9);

    const std::vector<ColorRGB> palette{{30, 80, 160}, {220, 50, 30}, {30, 30, 35}};
    // A fixture file is imported with a three-colour palette. report.stored must be set, and
    // report.summary explains any failure.
    const collection::Report report = collection::importFile(
        FromUtf8(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/import/house-goal.non"), u"", palette);
    ASSERT_TRUE(report.stored) << report.summary;
    testing::internal::CaptureStdout();
    // The collection is set up again after the import so it lists the new entry. Its console
    // output is dropped.
    pictures->setup();
    testing::internal::GetCapturedStdout();
    // The first card's frame.
    when([] { return pictures->alpha == 1; }, [this](platform::Input &input) { clickAt(input, 242, 230); });
    // Clicking the first card's frame returns 2. The card's name, title, background scene and a
    // level with five rows are loaded into mainGame.
    EXPECT_EQ(pictures->mainloop(), 2);
    ASSERT_EQ(pictures->entries.size(), 1u);
    EXPECT_EQ(mainGame->ownPicture, report.name);
    EXPECT_EQ(mainGame->ownTitle, u"Little house");
    EXPECT_NE(mainGame->BackGround, nullptr); // over one of the campaign's scenes
    ASSERT_NE(mainGame->level, nullptr);
    EXPECT_EQ(mainGame->level->rows, 5);
    // Played again from its file (the flow's code 106).
    EXPECT_EQ(pictures->replay(), 2);
    EXPECT_EQ(mainGame->ownPicture, report.name);

    // "Open folder" hands the folder to the system's opener as one file:// address,
    // every byte outside the plain ones escaped; Escape goes back to the stages.
    when([] { return pictures->alpha == 1; }, [this](platform::Input &input) {
        clickWidget(input, *pictures->gui, u"Folder");
        later(30, [](platform::Input &in) { in.keyDown(KEY_ESCAPE); });
        later(60, [](platform::Input &in) { in.keyUp(KEY_ESCAPE); });
    });
    // Escape, released thirty frames after it is pressed, leaves the collection with 4. The Folder
    // click is expected to open exactly one address.
    EXPECT_EQ(pictures->mainloop(), 4);
    ASSERT_EQ(headless->openedUrls().size(), 1u);
    const std::string opened = headless->openedUrls()[0];
    // rfind with a starting position of 0 only matches at the start, so this checks the prefix.
    EXPECT_EQ(opened.rfind("file:///", 0), 0u) << opened;
    EXPECT_NE(opened.find("/brackenmoor/Orrendale/Pictures"), std::string::npos) << opened;
    // find_first_of returning npos means no space, double quote, single quote or semicolon appears
    // in the address.
    EXPECT_EQ(opened.find_first_of(" \"';"), std::string::npos) << opened;
}
