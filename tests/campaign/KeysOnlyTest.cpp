#include "GameRun.h"

#include "app/Control.h"
#include "app/Globals.h"
#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "gui/TEnterText.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TPopUp.h"
#include "play/PlayScreenHooks.h"
#include "play/TMainGame.h"
#include "play/TTutorial.h"
#include "profile/TProfile.h"
#include "progress/TLevelSummary.h"
#include "progress/TPictures.h"
#include "progress/TProfileManager.h"
#include "progress/TStages.h"
#include "puzzle/TLevel.h"
#include "screen/Globals.h"
#include "story/StoryTalk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// The game from its start to the first level won, without a mouse event: on
// the keyboard (the players panel, a new player named by typing, the options
// panel with the colour symbols turned on, back, the story, a stage card and
// the level played with the cursor) or on a controller alone (a player made
// beforehand, as a controller cannot type a name); and a level of "My pictures"
// chosen and won on the keyboard.
namespace {

using campaign::FrameInput;
using campaign::GameEnded;
using campaign::LevelHand;
using platform::Input;

const String PLAYER_NAME = u"KEYS";
constexpr int STUCK_FRAMES = 20000;

struct Stuck {
    std::string where;
};
struct Won {};

class KeysPlayer {
public:
    // With ownPicture, the level played is the first of "My pictures".
    KeysPlayer(FrameInput &input, bool pad, bool ownPicture)
        : input(input), pad(pad), ownPicture(ownPicture), hand(input, pad ? LevelHand::By::Pad : LevelHand::By::Keys)
    {
    }

    void watchPanels()
    {
        auto inner = playScreenHooks.levelSummary;
        playScreenHooks.levelSummary = [inner, this](TEkran *caller) {
            inSummary = true;
            const int result = inner(caller);
            inSummary = false;
            return result;
        };
    }

    void entering(int code) { screen = code; }

    void onFrame(Input &)
    {
        if (++frames > STUCK_FRAMES)
            throw Stuck{describe()};
        if (inSummary) {
            // Won: the summary's buttons answer the keys too.
            if (levelSummary->alpha == 1 && levelSummary->state == 2)
                throw Won{};
            return;
        }
        if (askedForName && enterText->alpha == 1 && enterText->dAlpha == 1) {
            askedForName = false;
            steps.push_back("name typed");
            input.at(0, [](Input &in) {
                for (char16_t c : PLAYER_NAME) {
                    in.keyDown(KEY_A + (c - u'A'));
                    in.typed(c);
                    in.keyUp(KEY_A + (c - u'A'));
                }
            });
            input.at(2, [](Input &in) {
                in.keyDown(KEY_ENTER);
                in.typed(KEY_ENTER);
                in.keyUp(KEY_ENTER);
            });
            input.at(30, [](Input &) {});
            return;
        }
        if (StoryTalk *talk = StoryTalk::activeTalk; talk && talk->a == 1 && talk->da == 1) {
            accept();
            return;
        }
        if (options->showPer == 1 && options->dShowPer == 1 && options->alpha == 1)
            return optionsFrame();
        switch (screen) {
        case 1: return menuFrame();
        case 2: return playFrame();
        case 4: return stagesFrame();
        case 9: return picturesFrame();
        default: return;
        }
    }

    std::vector<std::string> steps; // what the player went through, in order
    int tabs = 0;

private:
    // The focus onto the button `id`, then pressed: Tab (a controller's right
    // shoulder) until it is there, then Enter (A).
    // True when it pressed the button.
    bool focusAndPress(TGui *gui, const char16_t *id)
    {
        if (!gui)
            throw Stuck{"no layout for " + ToUtf8(id)};
        if (gui->focusShown && gui->focus && EqualsNoCase(gui->focus->id, id)) {
            accept();
            return true;
        }
        if (++tabs > 400)
            throw Stuck{"the focus never reached " + ToUtf8(id) + "; " + describe()};
        press(PAD_RB, KEY_TAB, 2);
        return false;
    }

    void accept() { press(PAD_A, KEY_ENTER, 25); }

    // The controller's button or the key, whichever this player plays with,
    // then `frames` frames of nothing.
    void press(int button, int key, int frames)
    {
        if (pad)
            input.at(0, [button](Input &in) {
                in.padDown(button);
                in.padUp(button);
            });
        else
            input.press(key);
        input.at(frames, [](Input &) {});
    }

    std::string describe() const
    {
        std::ostringstream text;
        text << "screen " << screen << ", play state " << (mainGame ? mainGame->state : -1)
             << ", steps:";
        for (const std::string &s : steps)
            text << " " << s << ";";
        return text.str();
    }

    void menuFrame()
    {
        if (profileManager->showPer == 1 && profileManager->dShowPer == 1) {
            if (askedForName)
                return;
            if (!currentProfile || currentProfile->name != PLAYER_NAME) {
                if (steps.empty() || steps.back() != "players panel")
                    steps.push_back("players panel");
                // The name entry follows NEW.
                askedForName = focusAndPress(profileManager->gui.get(), u"NEW");
            } else {
                focusAndPress(profileManager->gui.get(), u"OK");
            }
            return;
        }
        if (mainMenu->per != 1 || mainMenu->fade != 0 || mainMenu->dFade != 0)
            return;
        if (!currentProfile || currentProfile->name != PLAYER_NAME) {
            focusAndPress(mainMenu->gui.get(), u"profile");
        } else if (!pad && !optionsSeen) {
            focusAndPress(mainMenu->gui.get(), u"settings");
        } else {
            if (steps.empty() || steps.back() != "play")
                steps.push_back("play");
            focusAndPress(mainMenu->gui.get(), u"play");
        }
    }

    void optionsFrame()
    {
        if (!optionsSeen) {
            optionsSeen = true;
            steps.push_back("options");
        }
        if (colorSymbols == 0) {
            focusAndPress(options->gui.get(), u"SYMBOLS_OFF");
            return;
        }
        steps.push_back("back");
        input.press(KEY_ESCAPE);
        input.at(25, [](Input &) {});
    }

    void stagesFrame()
    {
        if (stages->fade != 0 || stages->alpha != 1 || stages->isClosing || stages->dFade != 0)
            return;
        if (ownPicture) {
            if (focusAndPress(stages->gui.get(), u"Pictures"))
                steps.push_back("my pictures");
            return;
        }
        // Right shows the focus on the card to play next; Enter plays it.
        if (!stages->cardFocusShown) {
            steps.push_back("stage card");
            press(PAD_RIGHT, KEY_RIGHT, 3);
            return;
        }
        accept();
    }

    void picturesFrame()
    {
        if (pictures->fade != 0 || pictures->alpha != 1 || pictures->dFade != 0 || pictures->entries.empty())
            return;
        // Right shows the focus on the first card; Enter plays it.
        if (!pictures->cardFocusShown) {
            steps.push_back("picture card");
            press(PAD_RIGHT, KEY_RIGHT, 3);
            return;
        }
        accept();
    }

    void playFrame()
    {
        TMainGame &game = *mainGame;
        if (game.state != GAME_NORMAL || game.fade != 0 || !game.level) {
            normalFrames = 0;
            return;
        }
        // The grid takes a controller's buttons from its first frame of play on.
        if (++normalFrames < 3)
            return;
        if (const auto tip = CurrentTutorialTip(); tip && tip->dAlpha != 0) {
            // Any key sends a shown tip away; a controller's A does too.
            if (tip->alpha >= 1) {
                ++tipsSent;
                press(PAD_A, KEY_SPACE, 3);
            }
            return;
        }
        if (!hand.hasPlan()) {
            if (const std::string verdict = hand.plan(game); !verdict.empty())
                throw Stuck{"the solver cannot finish the level: " + verdict};
            steps.push_back("level played");
        }
        if (!hand.step(game) && ++idle > 600)
            throw Stuck{"the moves did not win the level; " + describe()};
    }

    FrameInput &input;
    const bool pad;
    const bool ownPicture;
    LevelHand hand;
    int screen = 0;
    bool inSummary = false;
    bool askedForName = false;
    bool optionsSeen = false;
    int frames = 0, normalFrames = 0, idle = 0;

public:
    int tipsSent = 0;
};

// Runs the game with the player until the first level is won; what it went through.
std::vector<std::string> playToFirstWin(bool pad, const campaign::ProgramFolder &folder, int &tips,
                                        bool ownPicture = false)
{
    platform::HeadlessBackend &backend = campaign::installHeadless(folder);
    FrameInput input(backend);
    KeysPlayer player(input, pad, ownPicture);
    const long long mouseBefore = MouseActivity();
    testing::internal::CaptureStdout();
    std::string ending = "the flow loop never ended";
    try {
        StartGame();
        if (pad || ownPicture) {
            // A controller cannot type: the player exists already.
            currentProfile = profileManager->CreateNewProfile(PLAYER_NAME);
            profileManager->saveProfiles();
        }
        player.watchPanels();
        input.start([&player](Input &in) { player.onFrame(in); });
        where = 1;
        for (;;) {
            player.entering(where);
            Control::step();
        }
    } catch (const Won &) {
        ending = "";
    } catch (const GameEnded &end) {
        ending = "ended: " + end.message;
    } catch (const Stuck &stuck) {
        ending = "stuck: " + stuck.where;
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ending.empty()) << ending << "\n... "
                                << output.substr(output.size() - std::min<std::size_t>(output.size(), 3000));
    EXPECT_EQ(MouseActivity(), mouseBefore) << "a mouse event reached the game";
    // The first level of the first stage is won, in the player's record.
    EXPECT_TRUE(currentProfile && currentProfile->name == PLAYER_NAME);
    if (currentProfile && ownPicture) {
        // The picture's record, won.
        EXPECT_EQ(currentProfile->pictureScores.size(), 1u);
        EXPECT_TRUE(!currentProfile->pictureScores.empty() && currentProfile->pictureScores[0].isPassed == 1);
    } else if (currentProfile) {
        const TLevelScore *record = currentProfile->GetLevelData(0, 1, 0);
        EXPECT_TRUE(record && record->isPassed == 1);
    }
    tips = player.tipsSent;
    std::printf("%s player: %s; %d tips sent away with a key, %d presses of Tab\n",
                pad ? "Controller" : "Keyboard", !ending.empty() ? "stuck" : ownPicture ? "won my picture" : "won level 1",
                player.tipsSent, player.tabs);
    return player.steps;
}

// Each run from a program folder of its own; what a run set is put back however it ends.
class KeysOnlyTest : public testing::Test {
protected:
    void TearDown() override
    {
        FreeGlobals();
        colorSymbols = 0; // the keyboard player turns them on from the options
        SetEndProgramHandler(nullptr);
        std::filesystem::current_path(oldDir);
    }

    const std::filesystem::path oldDir = std::filesystem::current_path();
};

TEST_F(KeysOnlyTest, TheKeyboardAloneMakesAPlayerAndWinsTheFirstLevel)
{
    campaign::ProgramFolder folder(TEST_GAME_DIR);
    int tips = 0;
    const std::vector<std::string> steps = playToFirstWin(false, folder, tips);
    const std::vector<std::string> expected = {"players panel", "name typed", "options", "back",
                                               "play", "stage card", "level played"};
    EXPECT_EQ(steps, expected);
    EXPECT_GT(tips, 0); // the first level's tips were sent away by keys
    // The colour symbols, turned on from the options panel, are in the settings file.
    std::ifstream settings(folder.userFolder() / "Data/settings.txt");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_NE(text.str().find("colorSymbols = 1"), std::string::npos) << text.str();
}

TEST_F(KeysOnlyTest, AControllerAloneWinsTheFirstLevel)
{
    campaign::ProgramFolder folder(TEST_GAME_DIR);
    int tips = 0;
    const std::vector<std::string> steps = playToFirstWin(true, folder, tips);
    const std::vector<std::string> expected = {"play", "stage card", "level played"};
    EXPECT_EQ(steps, expected);
    EXPECT_GT(tips, 0);
}

TEST_F(KeysOnlyTest, TheKeyboardAloneWinsALevelOfMyPictures)
{
    campaign::ProgramFolder folder(TEST_GAME_DIR);
    std::filesystem::create_directories(folder.userFolder() / "Pictures");
    std::ofstream(folder.userFolder() / "Pictures/house.non")
        << "title \"Little house\"\nwidth 5\nheight 5\nrows\n1\n3\n5\n1,1,1\n3\ncolumns\n2\n2,1\n5\n2,1\n2\n";
    int tips = 0;
    const std::vector<std::string> steps = playToFirstWin(false, folder, tips, true);
    const std::vector<std::string> expected = {"options", "back", "play", "my pictures", "picture card", "level played"};
    EXPECT_EQ(steps, expected);
}

} // namespace
