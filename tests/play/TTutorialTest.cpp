#include "../play/PlayFixture.h"

#include "play/PlayScreenHooks.h"
#include "play/TAmuleth.h"
#include "play/TGamePanel.h"
#include "play/TTutorial.h"
#include "progress/TKingdom.h"
#include "screen/TDeltaTime.h"

namespace {

// The tips over the play screen with the game's real texts and pictures, on
// the fake clock.
class TTutorialTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        testing::internal::CaptureStdout();
        LoadTutorial();
        testing::internal::GetCapturedStdout();
        currentProfile->CurrLevel = 1;
    }

    std::shared_ptr<TTutorialTip> tip() const { return CurrentTutorialTip(); }
    int tipNumber() const { return tip() ? tip()->number() : 0; }

    // Frames until the condition holds (at most `limit`); true when it did.
    bool framesUntil(std::function<bool()> done, int limit = 3000)
    {
        for (int k = 0; k < limit; ++k) {
            if (done())
                return true;
            tick(16);
            frame();
        }
        return done();
    }

    void click()
    {
        frame([](platform::Input &in) {
            in.mouseMove(2, 2);
            in.mouseDown(1);
        });
        frame([](platform::Input &in) { in.mouseUp(1); });
    }
};

TEST_F(TTutorialTest, FirstTipsComeInTurnAndGoWithAClickOnceShown)
{
    ASSERT_TRUE(install({"AAAAAAAAAA", "A........A", "AAAAAAAAAA"}));
    startPlay();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 1; }));
    EXPECT_EQ(currentProfile->WasTip[0], 1);
    // A click while it fades in does not dismiss it; once shown, one does.
    ASSERT_LT(tip()->alpha, 1.0f);
    click();
    EXPECT_EQ(tip()->dAlpha, 1.0f);
    ASSERT_TRUE(framesUntil([this] { return tip()->alpha == 1.0f; }));
    click();
    EXPECT_EQ(tip()->dAlpha, 0.0f);
    // Tip 2 waits for tip 1 to have faded out completely.
    ASSERT_TRUE(framesUntil([this] { return tipNumber() != 1; }));
    EXPECT_EQ(tipNumber(), 0);
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 2; }, 10));
    // Tip 9 follows tip 2 after three seconds, on the first level.
    ASSERT_TRUE(framesUntil([this] { return tip()->alpha == 1.0f; }));
    const int beforeDismissal = GameMilliSecs();
    click();
    EXPECT_GE(tip2Time, beforeDismissal); // counted from the dismissal
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 9; }));
    EXPECT_GT(GameMilliSecs() - tip2Time, 3000);
    EXPECT_LT(GameMilliSecs() - tip2Time, 3100);
    EXPECT_EQ(tip()->arrows.size(), 1u);
    EXPECT_EQ(tip()->arrows[0].isSpecial, 1);
}

TEST_F(TTutorialTest, TheClickThatSendsATipAwayDoesNothingElse)
{
    ASSERT_TRUE(install({"AAAAAAAAAA", "A........A", "AAAAAAAAAA"}));
    startPlay();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 1 && tip()->alpha == 1.0f; }));
    // Over an empty cell, where a reveal is a mistake.
    const auto [x, y] = centreOf(1, 1);
    frame([=](platform::Input &in) { in.mouseMove(x, y); });
    frame([](platform::Input &in) { in.mouseDown(1); });
    EXPECT_EQ(tip()->dAlpha, 0.0f);
    frame(); // held a while, as a player's click is
    release(1);
    EXPECT_EQ(tileAt(0, 1, 1)->state, TILE_HIDDEN);
    EXPECT_EQ(mainGame->level->mistakes, 0);
    // The next click is the player's again.
    const auto [gx, gy] = centreOf(0, 0);
    frame([=](platform::Input &in) { in.mouseMove(gx, gy); });
    frame([](platform::Input &in) { in.mouseDown(1); });
    release(1);
    EXPECT_EQ(tileAt(0, 0, 0)->state, TILE_SHOWED_GOOD);
}

TEST_F(TTutorialTest, AKeySendsATipAwayAndDoesNothingElse)
{
    ASSERT_TRUE(install({"AAAAAAAAAA", "A........A", "AAAAAAAAAA"}));
    startPlay();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 1 && tip()->alpha == 1.0f; }));
    // Space over the top-left cell would reveal it; here it only sends the tip away.
    frame([](platform::Input &in) { in.keyDown(KEY_SPACE); });
    EXPECT_EQ(tip()->dAlpha, 0.0f);
    frame();
    frame([](platform::Input &in) { in.keyUp(KEY_SPACE); });
    settle(10);
    EXPECT_EQ(tileAt(0, 0, 0)->state, TILE_HIDDEN);
    // The next press is the player's again.
    frame([](platform::Input &in) {
        in.keyDown(KEY_SPACE);
        in.keyUp(KEY_SPACE);
    });
    settle(30);
    EXPECT_EQ(tileAt(0, 0, 0)->state, TILE_SHOWED_GOOD);
}

// The first level's tips come one after another; Escape and the menu button
// still leave at once, sending the tip away as they do.
TEST_F(TTutorialTest, EscapeAndTheMenuButtonAnswerWhileTipsFollowEachOther)
{
    int menus = 0;
    const auto savedOptions = playScreenHooks.optionsPanel;
    playScreenHooks.optionsPanel = [&menus](TEkran *) {
        ++menus;
        return 0;
    };
    ASSERT_TRUE(install({"AAAAAAAAAA", "A........A", "AAAAAAAAAA"}));
    startPlay();
    const auto press = [this](int code) {
        frame([=](platform::Input &in) { in.keyDown(code); });
        frame([=](platform::Input &in) { in.keyUp(code); });
    };
    for (const int number : {1, 2}) {
        ASSERT_TRUE(framesUntil([&] { return tipNumber() == number && tip()->alpha == 1.0f; }));
        press(KEY_SPACE);
    }
    EXPECT_EQ(menus, 0); // a key other than Escape only sends a tip away
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 9 && tip()->alpha == 1.0f; }));
    press(KEY_ESCAPE);
    EXPECT_EQ(tip()->dAlpha, 0.0f);
    EXPECT_EQ(menus, 1);
    // Another tip shown (no move for twenty seconds): a click on the menu button
    // sends it away and opens the menu.
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 3 && tip()->alpha == 1.0f; }));
    const TGuiObjectPtr menuButton = panelGui->GetObject(u"menu");
    ASSERT_TRUE(menuButton);
    const int mx = static_cast<int>(menuButton->dim.x + menuButton->dim.w / 2);
    const int my = static_cast<int>(menuButton->dim.y + menuButton->dim.h / 2);
    frame([=](platform::Input &in) { in.mouseMove(mx, my); });
    frame([](platform::Input &in) { in.mouseDown(1); });
    frame([](platform::Input &in) { in.mouseUp(1); });
    settle(3);
    EXPECT_EQ(tip()->dAlpha, 0.0f);
    EXPECT_EQ(menus, 2);
    playScreenHooks.optionsPanel = savedOptions;
}

TEST_F(TTutorialTest, AnUnclickedTipHidesAfterTenSecondsAndNeverComesBack)
{
    ASSERT_TRUE(install({"AA", "A."}));
    startPlay();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 1; }));
    const int shown = GameMilliSecs();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() != 1; }));
    EXPECT_GE(GameMilliSecs() - shown, 10000);
    EXPECT_LT(GameMilliSecs() - shown, 12000);
    // Shown once per profile: the flag stays, the tip does not return.
    ClearTutorialTip();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 2; }, 10));
}

TEST_F(TTutorialTest, WithoutTheTutorialNothingIsTestedShownOrDrawn)
{
    currentProfile->isTutorial = 0;
    ASSERT_TRUE(install({"AA", "A."}));
    startPlay();
    framesUntil([] { return false; }, 200);
    EXPECT_EQ(tip(), nullptr);
    for (const int shown : currentProfile->WasTip)
        EXPECT_EQ(shown, 0);
}

TEST_F(TTutorialTest, TipsWaitForTheirLevelsAndHighlightTheirCells)
{
    // Level 2 with tips 1 and 2 behind: the two-numbers tip and its four cells.
    currentProfile->CurrLevel = 2;
    currentProfile->WasTip[0] = currentProfile->WasTip[1] = 1;
    ASSERT_TRUE(install({"A.", "A.", "A.", "A.", "A.", "AA", "A.", "..", "AA", "A."}));
    startPlay();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() != 0; }));
    EXPECT_EQ(tipNumber(), 8);
    ASSERT_NE(tip()->Combination, nullptr);
    ASSERT_EQ(tip()->Combination->Solutions.size(), 1u);
    EXPECT_EQ(tip()->Combination->Solutions[0].Tile.size(), 4u);
    EXPECT_EQ(currentProfile->WasTip[8], 0); // tip 9 belongs to level 1 only
}

TEST_F(TTutorialTest, EachTipWaitsForItsMoment)
{
    testing::internal::CaptureStdout();
    kingdom->setup(); // the kingdom's prices, for the kingdom tip
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(install({"AAA", "A.A", "AAA"}));
    currentProfile->CurrLevel = 3;
    startPlay();
    struct Case {
        const char *what;
        int tip; // index
        std::function<void(bool)> set; // the situation on (true) or off
    };
    const Case cases[] = {
        {"3: twenty seconds without a move after tip 2", 2,
         [](bool on) {
             currentProfile->WasTip[1] = 1;
             mainGame->NoMoveTime = on ? 20 : 19;
         }},
        {"4: a coin counted", 3, [](bool on) { TCashPanel::shown = on ? 1 : 0; }},
        {"5: the amulet charged after the first level", 4,
         [](bool on) { TAmuleth::isActivated = on ? 1 : 0; }},
        {"6: a kingdom object affordable", 5, [](bool on) { currentProfile->Cash = on ? 1000 : 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.set(false);
        EXPECT_EQ(tutorialTips[c.tip]->Check(*mainGame), 0);
        c.set(true);
        EXPECT_EQ(tutorialTips[c.tip]->Check(*mainGame), 1);
        c.set(false);
    }
}

TEST_F(TTutorialTest, HighlightsOutsideASmallGridAreSkipped)
{
    currentProfile->WasTip[0] = 1; // tip 2 next: it lights row 7
    ASSERT_TRUE(install({"AA", "A."}));
    startPlay();
    ASSERT_TRUE(framesUntil([this] { return tipNumber() == 2; }));
    ASSERT_TRUE(framesUntil([this] { return tip()->alpha == 1.0f; }));
    headless->clearDraws();
    DrawTutorialTip(*mainGame); // nothing drawn for cells the grid lacks, nothing broken
    EXPECT_FALSE(headless->draws().empty()); // the bar and its text still are
}

TEST_F(TTutorialTest, TipsSpeakOfTheHandThePlayerUsedLast)
{
    ASSERT_TRUE(install({"AAA", "A.A", "AAA"}));
    startPlay();
    const auto wording = [](int i) {
        const std::shared_ptr<TTutorialTip> tip = tutorialTips[i]->GetNew();
        tip->Init();
        std::string text;
        for (const String &line : tip->TextBar.texts)
            text += ToUtf8(line) + " ";
        return text;
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        frame([](platform::Input &in) { in.mouseMove(5, 5); });
        const std::string byMouse = wording(i);
        frame([](platform::Input &in) {
            in.keyDown(KEY_RIGHT);
            in.keyUp(KEY_RIGHT);
        });
        const std::string byKeys = wording(i);
        for (const char *mouseWords : {"lick", "left button", "right button", "drag"})
            EXPECT_EQ(byKeys.find(mouseWords), std::string::npos) << byKeys;
        // The same tip for the mouse keeps its mouse words.
        if (byKeys != byMouse) {
            EXPECT_TRUE(byMouse.find("lick") != std::string::npos ||
                        byMouse.find("button") != std::string::npos) << byMouse;
        }
    }
}

} // namespace

TEST_F(TTutorialTest, TipsAboutTheFirstLevelsKeepAwayFromOwnPictures)
{
    ASSERT_TRUE(install({"AAA", "A.A", "AAA"}));
    startPlay();
    currentProfile->WasTip[0] = currentProfile->WasTip[1] = 1;
    // Tip 2 lights a row of the first level, tip 9 points at its colours, tip 8 at
    // cells of the second.
    EXPECT_EQ(tutorialTips[1]->Check(*mainGame), 1);
    mainGame->ownPicture = u"cat";
    EXPECT_EQ(tutorialTips[1]->Check(*mainGame), 0);
    EXPECT_EQ(tutorialTips[8]->Check(*mainGame), 0);
    currentProfile->CurrLevel = 2;
    EXPECT_EQ(tutorialTips[7]->Check(*mainGame), 0);
    // Tips about the screen itself still come.
    EXPECT_EQ(tutorialTips[0]->Check(*mainGame), 1);
    mainGame->ownPicture.clear();
}
