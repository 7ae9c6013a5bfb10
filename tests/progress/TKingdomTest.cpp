/*
 * Tests the kingdom screen, where coins from levels buy objects one after another. The fixture
 * writes a generated objects file, runs kingdom setup and the tutorial load while capturing
 * standard output, and leaves the shared kingdom, profile and game objects ready. Each test then
 * drives them directly or through `when`, which feeds scripted input once its condition holds
 * while a main loop runs. Purchases read and change Cash and UpgradeStep on the current profile.
 * ObjectsToDraw is rebuilt from UpgradeStep by _prepareObjects or prepare. The tests check prices,
 * fades, the fully upgraded state, the check of the file's object count, and the visit from the
 * level summary.
 */
#include "../play/PlayFixture.h"

#include "effects/TRes.h"
#include "gui/TGui.h"
#include "play/TGamePanel.h"
#include "play/TTutorial.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"

#include <limits>
#include <sstream>

namespace {

// The kingdom over the game's real pictures and layout, with an objects file
// written by each test.
class TKingdomTest : public PlayFixture {
protected:
    // n objects priced 10, 20, 30...; object k has k % 3 landing points. The
    // file names its last object, n - 1, or `claimed` when given.
    void writeObjects(int n, int claimed = -1)
    {
        std::ostringstream file;
        // The header `i` is the index of the last object the file claims to hold. Passing
        // `claimed` lets a file claim more than it writes: writeObjects(3, 14) writes obj0..obj2
        // under i = 14.
        file << "Kingdom {\n\ti = " << (claimed >= 0 ? claimed : n - 1) << "\n";
        for (int k = 0; k < n; ++k) {
            // Prices are 10 * (k + 1), so object 0 costs 10 and object 3 costs 40. The tests that
            // start with Cash 10 or Cash 5 depend on these exact values.
            file << "\tobj" << k << " {\n\t\tid = " << k << "\n\t\tprice = " << 10 * (k + 1)
                 << "\n\t\timages = 1\n\t\timg1 = \"none-" << k << ".png\"\n\t\tdim1 = " << 300 + k << ", 400\n"
                 << "\t\tdims {\n\t\t\ti = " << k % 3 << "\n";
            // The dims block gets k % 3 entries. Objects 0, 3, 6 and so on have an empty block,
            // and object 2 has d0 and d1, so both empty and multi-entry blocks are read.
            for (int t = 0; t < k % 3; ++t)
                file << "\t\t\td" << t << " = " << 500 + t << ", 500\n";
            file << "\t\t}\n\t}\n";
        }
        file << "}\n";
        writeFile("Game/data/KingdomObjects.txt", file.str());
        // Setup output goes into setupOutput so a test can look for the file's problem report. A
        // second call to writeObjects replaces both the loaded objects and the captured text.
        testing::internal::CaptureStdout();
        kingdom->setup();
        LoadTutorial();
        setupOutput = testing::internal::GetCapturedStdout();
        // A fatal assertion inside a void helper only returns from the helper, so every caller
        // wraps writeObjects in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_NE(kingdom->gui, nullptr);
    }
    std::string setupOutput;
};

TEST_F(TKingdomTest, BuyingTakesThePriceAndSendsCoinsToTheObject)
{
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    // Cash equals the first price exactly, so a successful purchase must leave 0.
    currentProfile->Cash = 10;
    EXPECT_EQ(kingdom->CurrentPrice(), 10);
    // The drawn list is rebuilt for step 0 before buying, so the single entry checked below can
    // only come from the purchase itself.
    kingdom->_prepareObjects();
    kingdom->KingdomUpgrade();
    EXPECT_EQ(currentProfile->Cash, 0);
    EXPECT_EQ(currentProfile->UpgradeStep, 1);
    ASSERT_EQ(kingdom->ObjectsToDraw.size(), 1u);
    EXPECT_EQ(kingdom->ObjectsToDraw[0]->id, 0);
    EXPECT_EQ(kingdom->ObjectsToDraw[0]->alpha, 0.0f); // it fades in
    EXPECT_EQ(kingdom->CurrentPrice(), 20);
    // Not enough coins: nothing is bought.
    kingdom->KingdomUpgrade();
    EXPECT_EQ(currentProfile->UpgradeStep, 1);
    EXPECT_EQ(currentProfile->Cash, 0);
}

TEST_F(TKingdomTest, EnteringShowsWhatWasBoughtAndALackingClickFlashesThePrice)
{
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    // Step 3 means objects 0, 1 and 2 are already bought. The fourth object costs 40, so 5 coins
    // cannot buy it and the click only flashes the price.
    currentProfile->UpgradeStep = 3;
    currentProfile->Cash = 5;
    const TGuiObjectPtr buy = kingdom->gui->FindObject(u"upgrade");
    const TGuiObjectPtr back = kingdom->gui->FindObject(u"Continue");
    ASSERT_TRUE(buy && back);
    float flashed = 0;
    // The buy click waits for the entry fade to end (fade 0). The inner wait catches the first
    // frame with a positive wrongA, records that flash strength, and leaves through Continue.
    when([] { return kingdom->fade == 0; }, [&](platform::Input &in) {
        clickAt(in, buy->dim.cx, buy->dim.cy);
        when([] { return kingdom->wrongA > 0; }, [&](platform::Input &in2) {
            flashed = kingdom->wrongA;
            clickAt(in2, back->dim.cx, back->dim.cy);
        });
    });
    EXPECT_EQ(kingdom->mainloop(), 0);
    // The flash is already above 0.5 on its first visible frame, so it starts strong instead of
    // ramping up from zero.
    EXPECT_GT(flashed, 0.5f);
    EXPECT_EQ(currentProfile->UpgradeStep, 3);
    std::vector<int> shown;
    for (const TKingdomObject *o : kingdom->ObjectsToDraw)
        shown.push_back(o->id);
    // Entering with step 3 shows exactly the three bought objects, in purchase order.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
}

TEST_F(TKingdomTest, EnteringWithAStepPastTheObjectsShowsThemAll)
{
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    // A profile changed by hand: the visit must not count up to it.
    currentProfile->UpgradeStep = std::numeric_limits<int>::max();
    // With UpgradeStep at INT_MAX, the shown list stops at the KINGDOM_OBJECTS objects the file
    // holds.
    kingdom->_prepareObjects();
    EXPECT_EQ(kingdom->ObjectsToDraw.size(), static_cast<std::size_t>(KINGDOM_OBJECTS));
}

TEST_F(TKingdomTest, MenuAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    kingdom->prepare();
    // Each key answers the confirmation popup once it is fully shown (showPer 1). The input is
    // scheduled before GoMenu opens the question.
    for (const int key : {KEY_ESCAPE, KEY_ENTER}) {
        when([] { return popUp->showPer == 1; }, [key](platform::Input &in) {
            in.keyDown(key);
            in.keyUp(key);
        });
        kingdom->GoMenu();
        // "No" keeps the kingdom open; "yes" leaves for the main menu.
        EXPECT_EQ(kingdom->dFade, key == KEY_ESCAPE ? 0.0f : 1.0f);
        EXPECT_EQ(kingdom->wynik, key == KEY_ESCAPE ? 0 : 1);
    }
}

TEST_F(TKingdomTest, EverythingBoughtHidesTheShopAndStartsFireworks)
{
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    // One step below the last object, with far more cash than its price, so a single upgrade buys
    // the final object.
    currentProfile->UpgradeStep = KINGDOM_OBJECTS - 1;
    currentProfile->Cash = 1000;
    kingdom->prepare();
    kingdom->KingdomUpgrade();
    EXPECT_EQ(kingdom->FullyUpgraded(), 1);
    // Once everything is bought, FullyUpgraded reports 1 and CurrentPrice returns -1 because
    // nothing is left to sell.
    EXPECT_EQ(kingdom->CurrentPrice(), -1);
    int firstFirework = -1;
    // 400 frames of 16 ms simulate 6.4 seconds. firstFirework records the simulated time of the
    // first frame with sparks, and that time must be at most 3100 ms.
    for (int k = 0; k < 400; ++k) {
        tick(16);
        Cls();
        kingdom->update();
        kingdom->draw();
        FlipFrame(0);
        if (firstFirework < 0 && !kingdom->sparks.empty())
            firstFirework = k * 16;
    }
    // The shop fades fully out and its buy button is hidden. The screen itself stays fully
    // visible.
    EXPECT_EQ(kingdom->shopAlpha, 0.0f);
    EXPECT_EQ(kingdom->gui->FindObject(u"upgrade")->visible, 0);
    ASSERT_GE(firstFirework, 0);
    EXPECT_LE(firstFirework, 3100);
    // The way out stays.
    EXPECT_EQ(kingdom->gui->FindObject(u"Continue")->visible, 1);
    EXPECT_EQ(kingdom->alpha, 1.0f);
}

TEST_F(TKingdomTest, TheFileNamesItsLastObjectAndAShortFileIsReportedNotFinished)
{
    // "i = 14" holds obj0 .. obj14: all fifteen.
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    EXPECT_EQ(TKingdom::objects.size(), static_cast<std::size_t>(KINGDOM_OBJECTS));
    // A complete file prints no count mismatch, so the word used in that report never appears.
    EXPECT_EQ(setupOutput.find("holds"), std::string::npos);

    // A file claiming fifteen that holds three.
    ASSERT_NO_FATAL_FAILURE(writeObjects(3, KINGDOM_OBJECTS - 1));
    EXPECT_EQ(TKingdom::objects.size(), 3u);
    EXPECT_NE(setupOutput.find("Napotkano problem : data/KingdomObjects.txt names objects up to obj14 but holds 3"),
              std::string::npos)
        << setupOutput;
    // Step 3 covers all three objects held, yet the price stays -1 and FullyUpgraded stays 0. A
    // short file therefore neither sells anything nor celebrates.
    currentProfile->UpgradeStep = 3;
    currentProfile->Cash = 1000;
    EXPECT_EQ(kingdom->CurrentPrice(), -1);
    EXPECT_EQ(kingdom->FullyUpgraded(), 0); // no fireworks for a lost file
    kingdom->KingdomUpgrade();               // nothing to buy, nothing broken
    EXPECT_EQ(currentProfile->UpgradeStep, 3);
    EXPECT_EQ(currentProfile->Cash, 1000);
    // The game's own check for an available upgrade agrees that nothing can be bought.
    EXPECT_FALSE(mainGame->isKingdomUpgradeAvailable());
}

TEST_F(TKingdomTest, TheShippedObjectsFileHoldsFifteenAffordableObjects)
{
    // The game's own file, as the loading screen reads it.
    std::filesystem::copy_file(std::filesystem::path(TEST_GAME_DIR) / "Game/data/KingdomObjects.txt",
                               root / "Game/data/KingdomObjects.txt",
                               std::filesystem::copy_options::overwrite_existing);
    testing::internal::CaptureStdout();
    kingdom->setup();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(TKingdom::objects.size(), static_cast<std::size_t>(KINGDOM_OBJECTS));
    int total = 0, last = 0;
    // last starts at 0, so the first price only has to be non-negative.
    for (int k = 0; k < KINGDOM_OBJECTS; ++k) {
        EXPECT_EQ(TKingdom::objects[k].id, k);
        EXPECT_GE(TKingdom::objects[k].price, last); // prices rise
        EXPECT_FALSE(TKingdom::objects[k].images.empty());
        for (const TKingdomImg &image : TKingdom::objects[k].images)
            EXPECT_NE(image.img, nullptr);
        last = TKingdom::objects[k].price;
        total += last;
    }
    EXPECT_LE(total, 450); // what the campaign's coins can pay for
}

TEST_F(TKingdomTest, TheSummaryVisitsTheKingdomWhenSomethingCanBeBoughtAndGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    testing::internal::CaptureStdout();
    levelSummary->setup();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(install({"AA", "A."}));
    // Cash 10 matches the first price, which makes a kingdom visit due after the summary.
    currentProfile->Cash = 10;
    currentProfile->isTutorial = 0;
    bool visited = false;
    const TGuiObjectPtr back = kingdom->gui->FindObject(u"Continue");
    kingdom->fade = 0; // as any screen left last time
    // Enter is sent once the summary reaches state 2 and is fully shown. The nested waits then
    // follow the kingdom from black to shown before leaving through Continue.
    when([] { return levelSummary->state == 2 && levelSummary->alpha == 1; }, [&](platform::Input &in) {
        in.keyDown(KEY_ENTER);
        in.keyUp(KEY_ENTER);
        // The kingdom opens from black (fade 1), then is shown (fade 0).
        when([] { return kingdom->fade == 1 && kingdom->dFade == 0; }, [&](platform::Input &) {
            when([] { return kingdom->fade == 0; }, [&](platform::Input &in3) {
                visited = true;
                clickAt(in3, back->dim.cx, back->dim.cy);
            }, 20000);
        }, 20000);
    }, 20000);
    EXPECT_EQ(levelSummary->mainloop(mainGame.get()), 102); // on to the next level
    // visited proves the kingdom was actually reached and was not skipped on the way to the next
    // level.
    EXPECT_TRUE(visited);
}

TEST_F(TKingdomTest, TheKingdomTipShowsWhenSomethingCanBeBought)
{
    ASSERT_NO_FATAL_FAILURE(writeObjects(KINGDOM_OBJECTS));
    currentProfile->Cash = 10;
    kingdom->prepare();
    // Runs up to 100 frames of 16 ms and stops as soon as any tip appears, so the check below sees
    // the first tip shown.
    for (int k = 0; k < 100 && !CurrentTutorialTip(); ++k) {
        tick(16);
        kingdom->update();
    }
    ASSERT_NE(CurrentTutorialTip(), nullptr);
    EXPECT_EQ(CurrentTutorialTip()->number(), 7);
}

} // namespace
