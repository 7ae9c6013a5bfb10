#include "../gui/DialogFixture.h"

#include "app/StartUp.h"
#include "app/TLoadingScreen.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "audio/TGlobalSnd.h"
#include "effects/TCreatures.h"
#include "gui/TDim.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TPopUp.h"
#include "profile/TProfile.h"
#include "progress/TProfileManager.h"
#include "screen/TMouse.h"
#include "story/TLogo.h"

#include <fstream>
#include <iterator>

namespace {

// The menu and the options panel over the game's real layouts and pictures,
// driven frame by frame through the headless window.
class FrontDoorTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The leaves and fireflies behind the menu.
        const std::filesystem::path game = std::filesystem::path(TEST_GAME_DIR) / "Game";
        for (const char *part : {"gfx/effects", "data/effects"})
            std::filesystem::copy(game / part, root / "Game" / part,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        InitUserFolders();
        ResetCreatures(); // another test's leaves, fireflies and pictures
        testing::internal::CaptureStdout();
        mainMenu->setup();
        options->setup();
        profileManager->setup();
        TLogo::setup();
        setupOutput = testing::internal::GetCapturedStdout();
    }

    TGuiObjectPtr widget(TEkran &screen, const char16_t *id) { return screen.gui->GetObject(id); }

    // Clicks the widget once it is ready() (its place is fixed from the start).
    void clickWhen(std::function<bool()> ready, TEkran &screen, const char16_t *id)
    {
        const TGuiObjectPtr w = widget(screen, id);
        ASSERT_NE(w, nullptr);
        when(ready, [this, w](platform::Input &in) { clickAt(in, w->dim.cx, w->dim.cy); });
    }
    void keyWhen(std::function<bool()> ready, int key)
    {
        when(ready, [key](platform::Input &in) {
            in.keyDown(key);
            in.keyUp(key);
        });
    }
};

TEST_F(FrontDoorTest, EveryPieceOfTheMenuAndPanelLoads)
{
    // Nothing reported missing: every layout id, picture and text is there.
    EXPECT_EQ(setupOutput.find("Missing"), std::string::npos) << setupOutput;
    EXPECT_EQ(setupOutput.find("ERROR"), std::string::npos) << setupOutput;
    EXPECT_NE(mainMenu->back, nullptr);
    EXPECT_NE(mainMenu->second, nullptr);
    EXPECT_NE(TLogo::picture, nullptr);
    EXPECT_EQ(mainMenu->txtHello[2], u"Welcome!");
    for (const char16_t *id : {u"play", u"settings", u"exit", u"more", u"profile"})
        EXPECT_NE(mainMenu->gui->FindObject(id), nullptr);
}

TEST_F(FrontDoorTest, PlayGivesTheFlowCodeTheProfileAllows)
{
    // A fresh profile has nothing to continue: the menu fades out with 101.
    currentProfile = std::make_shared<TProfile>();
    clickWhen([] { return mainMenu->per == 1.0f; }, *mainMenu, u"play");
    EXPECT_EQ(mainMenu->mainLoop(), 101);
    // Clicks before the buttons are ready do nothing: "play" was clicked only
    // once it was (per reaches 1 about two seconds after entering).
    EXPECT_EQ(mainMenu->per, 1.0f);
}

TEST_F(FrontDoorTest, LeavesFallAndFirefliesLoopBehindTheMenu)
{
    currentProfile = std::make_shared<TProfile>();
    std::vector<TDim> otherScreens(2, CreateDim(0, 0));
    TFireFly.AddFireFly(otherScreens, 0.1f, 1, 0, 0, 0);
    clickWhen([] { return mainMenu->per == 1.0f; }, *mainMenu, u"play");
    EXPECT_EQ(mainMenu->mainLoop(), 101);
    // The menu's own six fireflies replace whatever another screen left.
    EXPECT_EQ(TFireFly.list.size(), 6u);
    EXPECT_NE(TFireFly.image, nullptr);
    EXPECT_FALSE(TLisc.list.empty());
    EXPECT_FALSE(TLisc2.list.empty());
    for (const TLeaf &leaf : TLisc2.list)
        EXPECT_TRUE(leaf.n >= 8 && leaf.n <= 10) << leaf.n;
}

TEST_F(FrontDoorTest, EarlyClicksAndKeysAreDropped)
{
    currentProfile = std::make_shared<TProfile>();
    // Enter while the cover still fades, a click on "exit" before the buttons
    // are ready: neither counts later. Then Enter once ready plays.
    keyWhen([] { return mainMenu->fade > 0.5f && mainMenu->fade < 1.0f; }, KEY_ENTER);
    clickWhen([] { return mainMenu->fade == 0.0f && mainMenu->per < 0.5f; }, *mainMenu, u"exit");
    keyWhen([] { return mainMenu->per == 1.0f; }, KEY_ENTER);
    EXPECT_EQ(mainMenu->mainLoop(), 101);
    EXPECT_EQ(popUp->showPer, 0.0f); // the exit question never opened
}

TEST_F(FrontDoorTest, TheExitQuestionStaysOnNoAndSavesAndEndsOnYes)
{
    currentProfile = std::make_shared<TProfile>();
    const std::string settings = ToUtf8(userPath) + "/Data/settings.txt";
    std::filesystem::remove(settings);
    keyWhen([] { return popUp->showPer == 1.0f; }, KEY_ESCAPE);
    EXPECT_EQ(mainMenu->goExit(), 0); // no: the menu stays
    EXPECT_FALSE(std::filesystem::exists(settings));
    keyWhen([] { return popUp->showPer == 1.0f; }, KEY_ENTER);
    EXPECT_THROW(mainMenu->goExit(), ProgramEnded);
    EXPECT_TRUE(std::filesystem::exists(settings)); // saved on the way out
}

TEST_F(FrontDoorTest, GreetingShrinksToFitItsPlate)
{
    struct Case {
        int width22, width18;
        int font, extraY;
    };
    const Case cases[] = {{430, 400, 0, 0}, {431, 430, 1, 2}, {500, 431, 2, 4}, {900, 800, 2, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width22);
        const auto fit = TMainMenu::fitGreeting(c.width22, c.width18);
        EXPECT_EQ(fit.font, c.font);
        EXPECT_EQ(fit.extraY, c.extraY);
    }
    currentProfile = std::make_shared<TProfile>();
    currentProfile->name = u"ALDA";
    mainMenu->_prepareProfileText();
    EXPECT_EQ(mainMenu->profileText, u"Welcome, ALDA!");
}

TEST_F(FrontDoorTest, PanelButtonsDependOnWhereItWasOpened)
{
    TEkran play; // any screen that is not the menu stands for the play screen
    struct Case {
        TEkran *caller;
        bool inGame;
    };
    const Case cases[] = {{mainMenu.get(), false}, {&play, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inGame);
        keyWhen([] { return options->showPer == 1.0f; }, KEY_ESCAPE);
        bool checked = false;
        when([] { return options->showPer == 1.0f; }, [&](platform::Input &) {
            for (const char16_t *id : {u"MENU", u"Restart", u"kingdom", u"OK"})
                EXPECT_EQ(widget(*options, id)->visible, c.inGame ? 1 : 0) << std::string(id, id + 3);
            for (const char16_t *id : {u"OK2", u"credits"})
                EXPECT_EQ(widget(*options, id)->visible, c.inGame ? 0 : 1);
            checked = true;
        });
        EXPECT_EQ(options->mainloop(c.caller), 0);
        EXPECT_TRUE(checked);
    }
    // From play, "Restart" fades the panel out with 105.
    clickWhen([] { return options->showPer == 1.0f; }, *options, u"Restart");
    EXPECT_EQ(options->mainloop(&play), 105);
}

TEST_F(FrontDoorTest, TogglesAndSlidersChangeTheSettings)
{
    options->fullscreen = 0;
    options->initScreen();
    mouse->isCustom = 1;
    options->musicVol = 5;
    options->soundVol = 5;
    const auto ready = [] { return options->showPer == 1.0f; };
    // The cursor toggle, the music knob dragged to the right end, the sound
    // knob to the left end, then "full screen" (the visible toggle names the
    // current state: in a window it is FULLSCREEN_OFF).
    clickWhen(ready, *options, u"CUSTOM_ON");
    when([&] { return ready() && mouse->isCustom == 0; }, [](platform::Input &in) {
        in.mouseMove(500, 160); // on the music row
        in.mouseDown(1);
    });
    when([] { return options->holded == 1; }, [](platform::Input &in) { in.mouseMove(1000, 160); });
    when([] { return options->musicVol == 9.0f; }, [](platform::Input &in) { in.mouseUp(1); });
    when([] { return options->holded == 0 && options->musicVol == 9.0f; }, [](platform::Input &in) {
        in.mouseMove(500, 240); // on the sound row
        in.mouseDown(1);
    });
    when([] { return options->holded == 2; }, [](platform::Input &in) { in.mouseMove(10, 240); });
    when([] { return options->soundVol == 0.0f; }, [](platform::Input &in) { in.mouseUp(1); });
    clickWhen([] { return options->holded == 0 && options->soundVol == 0.0f; }, *options,
              u"FULLSCREEN_OFF");
    keyWhen([] { return options->fullscreen == 1; }, KEY_ESCAPE);
    EXPECT_EQ(options->mainloop(mainMenu.get()), 0);
    EXPECT_EQ(mouse->isCustom, 0);
    EXPECT_EQ(options->musicVol, 9.0f);
    EXPECT_FLOAT_EQ(options->CountMusicVol(), 1.0f); // the music channels' factor
    EXPECT_EQ(options->soundVol, 0.0f);
    EXPECT_EQ(options->fullscreen, 1);
    // Closing saved what was changed.
    options->musicVol = options->soundVol = 3;
    options->LoadSettings();
    EXPECT_EQ(options->musicVol, 9.0f);
    EXPECT_EQ(options->soundVol, 0.0f);
    EXPECT_EQ(options->fullscreen, 1);
}

// The sliders on the keys: Up from the top row of buttons reaches the sound
// slider (Up below it is the buttons' own), Left and Right step a volume, Down
// twice goes back to the top button.
TEST_F(FrontDoorTest, TheKeysReachAndMoveTheVolumeSliders)
{
    options->musicVol = 5;
    options->soundVol = 5;
    const auto shown = [] { return options->showPer == 1.0f && options->gui->focusShown; };
    const auto atTop = [shown] { return shown() && !options->gui->nearestFocusable(0, -1); };
    const auto slider = [](int which) { return [which] { return options->keySlider == which; }; };
    // Each key once the one before has done its part.
    const std::vector<std::pair<std::function<bool()>, int>> script = {
        {[] { return options->showPer == 1.0f; }, KEY_DOWN},
        {atTop, KEY_DOWN},
        {[shown] { return shown() && options->gui->nearestFocusable(0, -1); }, KEY_UP},
        {atTop, KEY_UP},
        {slider(2), KEY_RIGHT},
        {[] { return options->soundVol == 6.0f; }, KEY_RIGHT},
        {[] { return options->soundVol == 7.0f; }, KEY_UP},
        {slider(1), KEY_LEFT},
        {[] { return options->musicVol == 4.0f; }, KEY_DOWN},
        {slider(2), KEY_DOWN},
        {[atTop] { return options->keySlider == 0 && atTop(); }, KEY_ESCAPE},
    };
    std::function<void(std::size_t)> step = [&](std::size_t k) {
        if (k < script.size())
            when(script[k].first, [&, k](platform::Input &in) {
                in.keyDown(script[k].second);
                in.keyUp(script[k].second);
                step(k + 1);
            });
    };
    step(0);
    EXPECT_EQ(options->mainloop(mainMenu.get()), 0);
    EXPECT_EQ(options->musicVol, 4.0f);
    EXPECT_EQ(options->soundVol, 7.0f);
}

// A toggle pressed by Enter gives way to its twin (On for Off), and the focus
// goes with it.
TEST_F(FrontDoorTest, TheFocusStaysOnAToggleItPressed)
{
    mouse->isCustom = 1;
    keyWhen([] { return options->showPer == 1.0f; }, KEY_DOWN);
    when([] { return options->gui->focusShown != 0; }, [](platform::Input &in) {
        options->gui->setFocus(u"CUSTOM_ON");
        in.keyDown(KEY_ENTER);
        in.keyUp(KEY_ENTER);
    });
    String focused;
    when([this] { return !widget(*options, u"CUSTOM_ON")->visible && options->gui->focus->visible; },
         [&](platform::Input &in) {
        focused = options->gui->focus->id;
        in.keyDown(KEY_ESCAPE);
        in.keyUp(KEY_ESCAPE);
    });
    EXPECT_EQ(options->mainloop(mainMenu.get()), 0);
    EXPECT_EQ(ToUtf8(focused), "CUSTOM_OFF");
    mouse->Custom();
}

TEST_F(FrontDoorTest, LoadingBarAdvancesOneStepPerItem)
{
    loadingScreen->Setup();
    int total = 0;
    for (const auto &item : TLoadingScreen::items())
        total += item.steps;
    EXPECT_EQ(loadingScreen->maxProgress, total);
    // Each step draws the bar p/max of its width, from an empty bar to a full one.
    std::vector<int> shown;
    const int w = ImageWidth(loadingScreen->ColorBar);
    ASSERT_GT(w, 0);
    for (int step = 0; step <= total; ++step) {
        loadingScreen->p = step;
        headless->clearDraws();
        loadingScreen->drawProgress(1);
        float width = 0;
        for (const auto &d : headless->draws())
            width = std::max(width, d.quad[1].x - d.quad[0].x);
        shown.push_back(static_cast<int>(width + 0.5f));
        EXPECT_NEAR(width, static_cast<float>(w) * static_cast<float>(step) / total, 0.6f);
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), w);
}

} // namespace

namespace {

TEST_F(FrontDoorTest, AltF4WhileLoadingEndsAndSavesOnlyTheSettings)
{
    // A players list from an earlier run: ending before it is read must not
    // overwrite it with the empty list the game holds so far.
    const std::string list = "profiles {\n\ti = 1\n\tp0 = \"ALDA\"\n}\n";
    writeFile("home/brackenmoor/Orrendale/Profiles/profiles.dat", list);
    const std::string listPath = (root / "home/brackenmoor/Orrendale/Profiles/profiles.dat").string();
    const String settings = options->settingsPath();
    std::filesystem::remove(std::string(settings.begin(), settings.end()));
    loadingScreen->Setup();
    when([] { return loadingScreen->p == 3; }, [](platform::Input &in) {
        in.keyDown(KEY_LALT);
        in.keyDown(KEY_F4);
    });
    EXPECT_THROW(loadingScreen->Mainloop(), ProgramEnded);
    EXPECT_LT(loadingScreen->p, loadingScreen->maxProgress);
    EXPECT_NE(PathKind(options->settingsPath()), 0);
    std::ifstream in(listPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), list);
}

} // namespace
