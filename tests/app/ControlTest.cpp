#include "AppFixture.h"

#include "app/Control.h"
#include "app/StartUp.h"
#include "app/TOptions.h"
#include "play/TMainGame.h"
#include "profile/TProfile.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

namespace {

class ControlTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        initGlobals();
        InitUserFolders();
        options->fullscreen = 0;
        options->initScreen();
        currentProfile = std::make_shared<TProfile>();
    }

    // Runs one flow step while the player clicks once the screen has faded in.
    int stepWithClick()
    {
        // The click lands once the menu's buttons are ready (about two
        // seconds after it is entered), like a player's would, on "Play"
        // (stand-in screens take a click anywhere).
        std::vector<std::function<void(platform::Input &)>> steps(600, [](platform::Input &) {});
        steps.push_back([](platform::Input &input) { input.mouseMove(512, 400); });
        steps.push_back([](platform::Input &input) { input.mouseDown(1); });
        steps.push_back([](platform::Input &input) { input.mouseUp(1); });
        // The menu here has no layout (no data folder): Enter plays as well.
        steps.push_back([](platform::Input &input) {
            input.keyDown(KEY_ENTER);
            input.keyUp(KEY_ENTER);
        });
        script(steps);
        Control::step();
        return where;
    }
};

TEST_F(ControlTest, FlowFollowsTheCodeTable)
{
    // A new campaign from the menu: menu -> new campaign -> intro -> stages -> play.
    writeFile("Game/data/levels/stage-0/level-1.rql",
              "level {\n\tdata {\n\t\tcolors = \"1\"\n\t\tdims = 2, 2\n\t}\n"
              "\ttiles {\n\t\trow0 = 1, 0\n\t\trow1 = 1, 1\n\t}\n}\n");
    const int expected[] = {101, 8, 4, 2};
    where = 1;
    for (int code : expected) {
        SCOPED_TRACE(code);
        if (where >= 101)
            Control::step(); // campaign steps draw no frame
        else
            stepWithClick();
        EXPECT_EQ(where, code);
    }
    EXPECT_EQ(lastScreen, u"StageScreen");
    // The stage screen handed the campaign's first level to the play screen.
    ASSERT_NE(mainGame->level, nullptr);
    EXPECT_EQ(mainGame->level, currentProfile->questLevel);
    EXPECT_EQ(currentProfile->CurrLevel, 1);
}

TEST_F(ControlTest, CodeZeroAndUnknownCodesEndWithTheMessage)
{
    for (int code : {0, 3, 999}) {
        SCOPED_TRACE(code);
        where = code;
        lastScreen = u"Intro";
        EXPECT_THROW(Control::step(), ProgramEnded);
        ASSERT_FALSE(headless->messages().empty());
        // The player is told plainly; the developers' line goes to the log.
        EXPECT_EQ(headless->messages().back(),
                  ToUtf8(Replace(englishPlayerMessage(PlayerMessage::InternalFault), u"{file}", u"Intro")));
    }
}

TEST_F(ControlTest, FullScreenFadesInAndOutInTwentyNominalFrames)
{
    TEkran screen;
    screen.fade = 1;
    screen.dFade = 0;
    delta = 1;
    int frames = 0;
    while (screen.fade != 0.0f && frames < 100) {
        screen._updateFade();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    screen.dFade = 1;
    frames = 0;
    while (!screen.isFadedOut() && frames < 100) {
        screen._updateFade();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
}

TEST_F(ControlTest, DeltaFollowsTheClock)
{
    FrameTick();
    tick(33);
    FrameTick();
    EXPECT_NEAR(delta, 1.98f, 0.001f);
    FrameTick(); // same millisecond
    EXPECT_EQ(delta, 0.0f);
}

TEST_F(ControlTest, GameClockStandsStillWhileSuspended)
{
    const int start = GameMilliSecs();
    tick(1000);
    EXPECT_EQ(GameMilliSecs() - start, 1000);
    // Five seconds in the background, then back.
    headless->queue([](platform::Input &input) { input.setActive(false); });
    FrameTick();
    ASSERT_TRUE(IsInactive());
    PauseGameTime();
    tick(5000);
    EXPECT_EQ(GameMilliSecs() - start, 1000);
    ResumeGameTime();
    tick(10);
    EXPECT_EQ(GameMilliSecs() - start, 1010);
}

TEST_F(ControlTest, SuspendLoopShowsTheNoticeAndLosesNoGameTime)
{
    pausedText = u"Paused";
    const int start = GameMilliSecs();
    // Ten frames in the background, a second each, then back.
    std::vector<std::function<void(platform::Input &)>> steps;
    steps.push_back([](platform::Input &input) { input.setActive(false); });
    // The same frame's mouse update pumps events once more before the pause.
    steps.push_back([](platform::Input &) {});
    for (int i = 0; i < 10; ++i)
        steps.push_back([this](platform::Input &) { tick(1000); });
    steps.push_back([](platform::Input &input) { input.setActive(true); });
    script(steps);
    const int framesBefore = headless->frames();
    CommonUpdate();
    EXPECT_GE(headless->frames() - framesBefore, 10);
    // The background frames drew the notice and nothing else.
    bool sawGlyph = false;
    for (const auto &record : headless->draws())
        sawGlyph |= record.info.kind == platform::DrawKind::Glyph;
    EXPECT_TRUE(sawGlyph);
    EXPECT_LE(GameMilliSecs() - start, 100); // ten seconds passed outside
}

TEST_F(ControlTest, CloseInTheBackgroundEndsWithoutSaving)
{
    const String settings = options->settingsPath();
    headless->queue([](platform::Input &input) { input.setActive(false); });
    headless->queue([](platform::Input &input) { input.requestClose(); });
    EXPECT_THROW(CommonUpdate(), ProgramEnded);
    EXPECT_EQ(PathKind(settings), 0);
}

TEST_F(ControlTest, AltF4SavesAndEndsButRightAltDoesNot)
{
    const String settings = options->settingsPath();
    headless->queue([](platform::Input &input) {
        input.keyDown(KEY_RALT);
        input.keyDown(KEY_F4);
    });
    CommonUpdate();
    EXPECT_EQ(PathKind(settings), 0);
    EXPECT_EQ(KeyHits(KEY_F4), 1); // the key kept its count for the screen
    headless->queue([](platform::Input &input) {
        input.keyUp(KEY_RALT);
        input.keyDown(KEY_LALT);
        input.keyDown(KEY_F4);
    });
    EXPECT_THROW(CommonUpdate(), ProgramEnded);
    EXPECT_EQ(PathKind(settings), 1);
}

TEST_F(ControlTest, HitsBelongToOneFrame)
{
    headless->queue([](platform::Input &input) {
        input.mouseDown(1);
        input.mouseUp(1);
        input.mouseDown(1);
    });
    CommonUpdate();
    EXPECT_EQ(mouse->leftPressed, 2);
    EXPECT_EQ(mouse->leftHolded, 1);
    CommonUpdate();
    EXPECT_EQ(mouse->leftPressed, 0);
    EXPECT_EQ(mouse->leftHolded, 1);
}

TEST_F(ControlTest, TapWithinOneFrameReadsAsAClick)
{
    headless->queue([](platform::Input &input) {
        input.mouseDown(2);
        input.mouseUp(2);
    });
    CommonUpdate();
    EXPECT_EQ(mouse->rightPressed, 1);
    EXPECT_EQ(mouse->rightHolded, 1);
    CommonUpdate();
    EXPECT_EQ(mouse->rightPressed, 0);
    EXPECT_EQ(mouse->rightHolded, 0);
}

TEST_F(ControlTest, InRectCountsItsEdgesAndClearHidesThePointer)
{
    struct Case { float x, y; int inside; };
    const Case cases[] = {{110, 50, 1}, {10, 20, 1}, {110.01f, 50, 0}, {9.99f, 50, 0}, {50, 70, 1}};
    for (const Case &c : cases) {
        mouse->x = c.x;
        mouse->y = c.y;
        EXPECT_EQ(mouse->inRect(10, 20, 100, 50), c.inside) << c.x << "," << c.y;
    }
    mouse->clear();
    EXPECT_EQ(mouse->inRect(-500, -500, 2000, 2000), 0);
}

TEST_F(ControlTest, WideLayoutReportsTheLeftEdgeAsMinus171)
{
    headless->setDesktopSize(1920, 1080);
    options->fullscreen = 1;
    options->ratio = 1;
    options->initScreen();
    EXPECT_EQ(screenShiftX, 171);
    headless->queue([](platform::Input &input) { input.mouseMove(0, 0); });
    CommonUpdate();
    EXPECT_FLOAT_EQ(mouse->x, -171.0f);
    // In a window the wide layout is switched off and kept off when saved.
    options->goWindowed();
    EXPECT_EQ(options->ratio, 0);
    EXPECT_EQ(screenShiftX, 0);
}

TEST_F(ControlTest, MissingTitleFileStopsStartUp)
{
    FreeGlobals();
    std::filesystem::remove(root / "Game/localized/en/txt/name.txt");
    EXPECT_THROW(InitGlobals(), PlatformError);
}

TEST_F(ControlTest, AltEnterTogglesFullScreenAndSaves)
{
    const String settings = options->settingsPath();
    ASSERT_EQ(options->fullscreen, 0);
    headless->queue([](platform::Input &input) {
        input.keyDown(KEY_LALT);
        input.keyDown(KEY_ENTER);
    });
    CommonUpdate();
    EXPECT_EQ(options->fullscreen, 1);
    EXPECT_EQ(DisplayWidth(), DesktopWidth());
    EXPECT_EQ(PathKind(settings), 1);
    // Enter alone belongs to the screen.
    headless->queue([](platform::Input &input) {
        input.keyUp(KEY_LALT);
        input.keyUp(KEY_ENTER);
        input.keyDown(KEY_ENTER);
    });
    CommonUpdate();
    EXPECT_EQ(options->fullscreen, 1);
    EXPECT_EQ(KeyHits(KEY_ENTER), 1);
}

TEST_F(ControlTest, ScreenshotKeyOnlyWithCheats)
{
    auto shots = [this] {
        int count = 0;
        for (const auto &entry : std::filesystem::directory_iterator(root))
            count += entry.path().filename().string().rfind("screenshot", 0) == 0;
        return count;
    };
    for (int withCheats : {0, 1}) {
        SCOPED_TRACE(withCheats);
        cheats = withCheats;
        headless->queue([](platform::Input &input) {
            input.keyDown(KEY_LCONTROL);
            input.keyDown(70);
        });
        PumpEvents();
        FlipFrame(1);
        EXPECT_EQ(shots(), withCheats);
        headless->queue([](platform::Input &input) {
            input.keyUp(KEY_LCONTROL);
            input.keyUp(70);
        });
        PumpEvents();
    }
}

} // namespace

