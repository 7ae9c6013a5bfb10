#include "GameRun.h"

#include "app/Control.h"
#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "gui/TEnterText.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TPopUp.h"
#include "play/PlayScreenHooks.h"
#include "play/TMainGame.h"
#include "play/TTutorial.h"
#include "profile/TProfile.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TLoseScreen.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"
#include "story/StoryTalk.h"
#include "story/TCredits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <sstream>

// A player taken through the whole game by the real screens: a new profile
// from the players panel, the story's talks closed with their buttons, every
// level solved with moves from the level solver (the colour picked on its orb,
// each run of cells dragged over with the mouse), a few mistakes on purpose, one
// level lost and played again, the kingdom bought with the coins found, and the
// stage transitions. ORRENDALE_FULL_CAMPAIGN=1 plays all four stages and the
// closing; without it the first stage only.
namespace {

using campaign::FrameInput;
using campaign::GameEnded;
using platform::Input;

const String PLAYER_NAME = u"WREN";
// Where a click touches neither the grid nor the HUD: it sends a tip away.
constexpr float IDLE_X = 20, IDLE_Y = 400;
// Frames the run may go on without winning a level before it counts as stuck.
constexpr int STUCK_FRAMES = 30000;

struct Stuck {
    std::string where;
};

// What the player counted on the way.
struct Tally {
    int levelsWon = 0;
    int levelsLost = 0;
    int mistakes = 0;         // made on purpose, in levels then won
    int miscounted = 0;       // levels won whose mistake count was not the player's
    int coinsSpent = 0;
    int purchases = 0;
    int talksClosed = 0;
    int tipsSent = 0;
    long rssAfter10 = 0;      // kB, when the tenth level's summary shows
    long rssAfterLast = 0;    // kB, when the last level's summary shows
};

class CampaignPlayer {
public:
    CampaignPlayer(FrameInput &input, int stageCount) : input(input), stageCount(stageCount) {}

    // Wraps the panels the play screen opens, so the player knows which is up (the
    // kingdom tells by itself).
    void watchPanels()
    {
        const auto watch = [](auto &hook, bool &flag) {
            auto inner = hook;
            hook = [inner, &flag](auto... args) {
                flag = true;
                const int result = inner(args...);
                flag = false;
                return result;
            };
        };
        watch(playScreenHooks.levelSummary, inSummary);
        watch(playScreenHooks.loseScreen, inLose);
        watch(playScreenHooks.optionsPanel, inOptions);
    }

    // Before each pass of the flow loop.
    void entering(int code)
    {
        screen = code;
        if (code == 2)
            hand.forget();
    }

    void onFrame(Input &in)
    {
        if (++framesSinceWin > STUCK_FRAMES)
            throw Stuck{describe()};
        if (popUp->showPer > 0 || popUp->dShowPer > 0) {
            // Only the last question, whether to quit, is answered yes.
            if (popUp->showPer == 1 && popUp->dShowPer == 1)
                input.press(quitting ? KEY_ENTER : KEY_ESCAPE);
            return;
        }
        // The name entry keeps its last look when closed: it is up only after "New".
        if (askedForName && enterText->alpha == 1 && enterText->dAlpha == 1) {
            askedForName = false;
            input.at(0, [](Input &i) {
                for (char16_t c : PLAYER_NAME)
                    i.typed(c);
            });
            input.at(2, [](Input &i) { i.typed(KEY_ENTER); });
            input.at(30, [](Input &) {});
            return;
        }
        if (StoryTalk *talk = StoryTalk::activeTalk; talk && talk->a == 1 && talk->da == 1) {
            if (talk != lastTalk) {
                lastTalk = talk;
                ++tally.talksClosed;
            }
            clickWidget(StoryTalk::talkGui.get(), u"ok2");
            return;
        }
        if (kingdom->isOpen())
            return kingdomFrame();
        if (inLose) {
            if (!lossCounted) {
                lossCounted = true;
                ++tally.levelsLost;
            }
            if (loseScreen->alpha == 1 && loseScreen->dFade == 0)
                clickWidget(loseScreen->gui.get(), u"replay");
            return;
        }
        if (inSummary)
            return summaryFrame();
        if (inOptions) {
            in.keyDown(KEY_ESCAPE);
            in.keyUp(KEY_ESCAPE);
            return;
        }
        switch (screen) {
        case 1: return menuFrame();
        case 2: return playFrame();
        case 4: return stagesFrame();
        case 5:
            if (++creditFrames == 180)
                input.click(512, 400);
            return;
        default: return;
        }
    }

    Tally tally;
    bool quitting = false;
    int strokes() const { return hand.strokesMade; }
    int coinsFound() const { return hand.coinsFound; }

private:
    bool clickWidget(TGui *gui, const char16_t *id)
    {
        const TGuiObjectPtr widget = gui ? gui->FindObject(id) : nullptr;
        if (!widget)
            throw Stuck{"no widget " + ToUtf8(id) + " on " + describe()};
        input.click(widget->dim.cx, widget->dim.cy);
        // A button opens a panel or leaves the screen: the player looks before the next click.
        input.at(25, [](Input &) {});
        return true;
    }

    std::string describe() const
    {
        std::ostringstream text;
        text << "screen " << screen << ", stage " << (currentProfile ? currentProfile->CurrStage : -1)
             << " level " << (currentProfile ? currentProfile->CurrLevel : -1) << ", play state "
             << (mainGame ? mainGame->state : -1) << ", summary " << inSummary << ", lose " << inLose
             << ", kingdom " << kingdom->isOpen() << ", levels won " << tally.levelsWon;
        return text.str();
    }

    // ---- Main menu and the players panel ----------------------------------------------------

    void menuFrame()
    {
        if (profileManager->showPer == 1 && profileManager->dShowPer == 1) {
            if (askedForName)
                return;
            if (!currentProfile || currentProfile->name != PLAYER_NAME) {
                askedForName = true;
                clickWidget(profileManager->gui.get(), u"NEW");
            } else {
                clickWidget(profileManager->gui.get(), u"OK");
            }
            return;
        }
        if (mainMenu->per != 1 || mainMenu->fade != 0 || mainMenu->dFade != 0)
            return;
        if (finished()) {
            quitting = true;
            input.press(KEY_ESCAPE);
            input.at(25, [](Input &) {});
        } else if (!currentProfile || currentProfile->name != PLAYER_NAME) {
            clickWidget(mainMenu->gui.get(), u"profile");
        } else {
            clickWidget(mainMenu->gui.get(), u"play");
        }
    }

    bool finished() const { return currentProfile && currentProfile->CurrStage >= stageCount; }

    // ---- Stage screen, summary, lose screen, kingdom ----------------------------------------

    void stagesFrame()
    {
        if (stages->fade != 0 || stages->alpha != 1 || stages->isClosing || stages->dFade != 0)
            return;
        clickWidget(stages->gui.get(), finished() ? u"Menu" : u"Continue");
    }

    void summaryFrame()
    {
        if (levelSummary->alpha != 1 || levelSummary->state != 2)
            return;
        if (!summaryCounted) {
            summaryCounted = true;
            ++tally.levelsWon;
            tally.mistakes += mistakesMade;
            // Every mistake counted on the panel, and none that was not made.
            if (mainGame->level->mistakes != mistakesMade)
                ++tally.miscounted;
            framesSinceWin = 0;
            if (tally.levelsWon == 10)
                tally.rssAfter10 = campaign::residentKb();
            tally.rssAfterLast = campaign::residentKb();
        }
        clickWidget(levelSummary->gui.get(), u"next");
    }

    void kingdomFrame()
    {
        if (kingdom->fade != 0 || kingdom->dFade != 0 || kingdom->alpha != 1)
            return;
        // The kingdom's tip is sent away first: the click that does so buys nothing.
        if (waitForTip())
            return;
        TProfile &profile = *currentProfile;
        if (profile.UpgradeStep != expectedStep && waitForPurchase-- > 0)
            return;
        const int price = kingdom->CurrentPrice();
        if (price >= 0 && profile.Cash >= price) {
            tally.coinsSpent += price;
            ++tally.purchases;
            expectedStep = profile.UpgradeStep + 1;
            waitForPurchase = 60;
            clickWidget(kingdom->gui.get(), u"upgrade");
        } else {
            clickWidget(kingdom->gui.get(), u"Continue");
        }
    }

    // A tip coming up is waited for and sent away once shown: a press as it
    // becomes fully shown would be the tip's, not the next action's. The click
    // that sends it away is its own until the button is up. True while the
    // frame is the tip's.
    bool waitForTip()
    {
        if (const auto tip = CurrentTutorialTip(); tip && tip->dAlpha != 0) {
            if (tip->alpha >= 1) {
                ++tally.tipsSent;
                input.click(IDLE_X, IDLE_Y);
            }
            return true;
        }
        return mouse->leftTaken;
    }

    // ---- Play -------------------------------------------------------------------------------

    void playFrame()
    {
        TMainGame &game = *mainGame;
        if (game.state != GAME_NORMAL || game.fade != 0 || !game.level)
            return;
        if (waitForTip())
            return;
        if (!hand.hasPlan())
            plan(game);
        if (mistakesLeft > 0 && hand.strokesDone >= mistakeAfter) {
            --mistakesLeft;
            // A picture with no empty cell left hidden has no mistake to make.
            if (hand.mistake(game))
                ++mistakesMade;
            return;
        }
        if (hand.step(game))
            return;
        // Every move made and the level still open: nothing the solver proves is left.
        if (++idleFrames > 600)
            throw Stuck{"the solver's moves did not win the level; " + describe()};
    }

    void plan(TMainGame &game)
    {
        if (const std::string verdict = hand.plan(game); !verdict.empty())
            throw Stuck{"the solver cannot finish the level (" + verdict + "); " + describe()};
        const int number = currentProfile->CurrLevel;
        const int allowed = game.level->maxMistakes - game.level->mistakes;
        summaryCounted = lossCounted = false;
        idleFrames = 0;
        mistakesMade = mistakesLeft = 0;
        mistakeAfter = 2;
        if (currentProfile->CurrStage == 0 && number == 3 && tally.levelsLost == 0) {
            // Lost on purpose: one mistake more than the level allows.
            mistakesLeft = allowed + 1;
        } else if (number % 5 == 0 && allowed >= 1) {
            mistakesLeft = 1;
        }
    }

    FrameInput &input;
    const int stageCount;
    int screen = 0;
    bool inSummary = false, inLose = false, inOptions = false;
    bool askedForName = false;
    const StoryTalk *lastTalk = nullptr;
    campaign::LevelHand hand{input};
    bool summaryCounted = false, lossCounted = false;
    int mistakesMade = 0; // on purpose in this play of the level, kept if it is won
    int mistakesLeft = 0;
    int mistakeAfter = 0;    // strokes into the level
    int idleFrames = 0;
    int expectedStep = 0;
    int waitForPurchase = 0;
    int framesSinceWin = 0;
    int creditFrames = 0;
};

TEST(CampaignTest, APlayerGoesThroughTheCampaign)
{
    const bool full = std::getenv("ORRENDALE_FULL_CAMPAIGN") != nullptr;
    const int stageCount = full ? CAMPAIGN_STAGES : 1;
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path oldDir = std::filesystem::current_path();

    campaign::ProgramFolder folder(TEST_GAME_DIR);
    platform::HeadlessBackend &backend = campaign::installHeadless(folder);
    FrameInput input(backend);
    CampaignPlayer player(input, stageCount);

    testing::internal::CaptureStdout();
    std::string ending = "the flow loop never ended";
    try {
        StartGame();
        player.watchPanels();
        input.start([&player](Input &in) { player.onFrame(in); });
        where = 1;
        for (;;) {
            player.entering(where);
            Control::step();
        }
    } catch (const GameEnded &end) {
        ending = end.message.empty() ? "" : "ended with the message: " + end.message;
    } catch (const Stuck &stuck) {
        ending = "stuck: " + stuck.where;
    }
    const std::string output = testing::internal::GetCapturedStdout();
    const Tally &tally = player.tally;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("Campaign of %d stage(s): %.0f s, %d frames, %d levels won, %d lost, %d strokes, "
                "%d mistakes on purpose, %d talks closed, %d tips sent away, coins found %d, "
                "spent %d on %d buildings, resident memory after level 10 %ld kB, after level %d %ld kB\n",
                stageCount, seconds, input.frame(), tally.levelsWon, tally.levelsLost, player.strokes(),
                tally.mistakes, tally.talksClosed, tally.tipsSent, player.coinsFound(), tally.coinsSpent,
                tally.purchases, tally.rssAfter10, tally.levelsWon, tally.rssAfterLast);
    EXPECT_TRUE(ending.empty()) << ending << "\n... " << output.substr(output.size() - std::min<std::size_t>(output.size(), 4000));
    EXPECT_TRUE(player.quitting) << "the player never reached the main menu at the end";

    const int levelCount = stageCount * CAMPAIGN_LEVELS;
    EXPECT_EQ(tally.levelsWon, levelCount);
    EXPECT_EQ(tally.levelsLost, 1);
    EXPECT_GT(tally.purchases, 0);
    // The profile as the game saved it on the way out.
    const auto profile = LoadProfile(ProfileFolderId(PLAYER_NAME));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->CurrStage, stageCount);
    ASSERT_EQ(static_cast<int>(profile->levels.size()), levelCount);
    int recordedMistakes = 0;
    for (const TLevelScore &record : profile->levels) {
        EXPECT_EQ(record.isPassed, 1) << "stage " << record.Stage << " level " << record.Level;
        recordedMistakes += record.Mistakes;
    }
    EXPECT_EQ(recordedMistakes, tally.mistakes);
    EXPECT_EQ(tally.miscounted, 0);
    EXPECT_GT(tally.mistakes, 0);
    EXPECT_EQ(profile->Cash, player.coinsFound() - tally.coinsSpent);
    EXPECT_EQ(profile->UpgradeStep, tally.purchases);
    // Memory levels off: what ten more levels (or seventy) add stays small.
    ASSERT_GT(tally.rssAfter10, 0);
    EXPECT_LE(tally.rssAfterLast, tally.rssAfter10 * 11 / 10)
        << "after level 10: " << tally.rssAfter10 << " kB, after level " << levelCount << ": "
        << tally.rssAfterLast << " kB";

    FreeGlobals();
    SetEndProgramHandler(nullptr);
    std::filesystem::current_path(oldDir);
}

} // namespace
