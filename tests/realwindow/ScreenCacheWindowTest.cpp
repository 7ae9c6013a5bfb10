#include "app/StartUp.h"
#include "app/TOptions.h"
#include "app/TMainMenu.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "progress/TProfile.h"
#include "puzzle/TLevel.h"
#include "screen/Canvases.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "story/IntroScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// Every screen that keeps a cached picture in the light set, read back from
// the real window with the game's own content: drawn straight (the full set)
// and through its cache (the light set), the same moment, they must look alike.
// The stage scenes have their own test beside the canvases'.
namespace {

struct Difference {
    double mean = 0;
    double farShare = 0; // pixels with a channel more than 24 levels apart
};

Difference compare(const TPixmap &a, const TPixmap &b)
{
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty())
        return {255, 1};
    double sum = 0;
    long far = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
            sum += d;
            worst = std::max(worst, d);
        }
        far += worst > 24;
    }
    const double pixels = double(a.pixels.size() / 4);
    return {sum / (pixels * 3), double(far) / pixels};
}

class ScreenCacheWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(TEST_GAME_DIR);
        auto backend = platform::createSdlGlBackend();
        if (!backend)
            return;
        platform::install(std::move(backend));
        InitGlobals();
        StartUp(); // the game's loading: every picture and screen as in play
        options->fullscreen = 0;
        options->initScreen();
        currentProfile = std::make_shared<TProfile>();
    }
    static void TearDownTestSuite()
    {
        detailLevel = DETAIL_FULL;
        ResumeGameTime();
        currentProfile.reset();
        FreeGlobals();
        platform::install(nullptr);
        std::filesystem::current_path(oldDir);
    }

    void SetUp() override { ASSERT_TRUE(platform::hasBackend()) << "no window: run under xvfb-run"; }

    static TPixmap frame(const std::function<void()> &draw)
    {
        Cls();
        draw();
        static_cast<platform::SdlGlBackend &>(platform::backend()).finish();
        TPixmap shot = *GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
        Flip(0);
        return shot;
    }

    // Lets `draw` run for a while, then stops the clock and reads it back
    // straight and through its cache (`lightFrames` frames in the light set:
    // a still picture is kept once it has looked the same twice).
    static void expectAlike(const std::string &name, const std::function<void()> &draw,
                            int lightFrames = 1)
    {
        SCOPED_TRACE(name);
        detailLevel = DETAIL_FULL;
        for (int k = 0; k < 30; ++k) {
            delta = 1;
            frame(draw);
        }
        PauseGameTime();
        delta = 0;
        frame(draw);
        const TPixmap direct = frame(draw);
        detailLevel = DETAIL_LIGHT;
        TPixmap cached;
        for (int k = 0; k < lightFrames; ++k)
            cached = frame(draw);
        // And once more from the kept picture, without a repaint.
        const TPixmap again = frame(draw);
        if (const char *dir = std::getenv("CANVAS_SHOTS")) {
            SavePng(direct, FromUtf8(std::string(dir) + "/" + name + "-direct.png"), 1);
            SavePng(again, FromUtf8(std::string(dir) + "/" + name + "-cached.png"), 1);
        }
        for (const TPixmap *shot : {&std::as_const(cached), &again}) {
            const Difference d = compare(direct, *shot);
            EXPECT_LT(d.mean, 1.5) << "far " << d.farShare;
            EXPECT_LT(d.farShare, 0.01) << "mean " << d.mean;
        }
        detailLevel = DETAIL_FULL;
        ResumeGameTime();
        delta = 1;
    }

    static std::filesystem::path oldDir;
};

std::filesystem::path ScreenCacheWindowTest::oldDir;

TEST_F(ScreenCacheWindowTest, TheMainMenusClearingIsPaintedOnce)
{
    mainMenu->prepare();
    expectAlike("menu", [] { mainMenu->_drawBack(); });
}

TEST_F(ScreenCacheWindowTest, TheStoryClearingWithItsFog)
{
    WoodsBackground::Setup();
    WoodsBackground::Init();
    expectAlike("clearing", [] { WoodsBackground::Draw(); });
}

TEST_F(ScreenCacheWindowTest, TheKingdomsSkyAndValley)
{
    currentProfile->UpgradeStep = 15;
    kingdom->prepare();
    expectAlike("kingdom", [] { kingdom->_drawBack(); });
}

TEST_F(ScreenCacheWindowTest, TheSummarysLandedPicture)
{
    std::shared_ptr<TLevel> level = LoadLevel(dataPath + u"data/levels/stage-3/level-20.rql");
    ASSERT_TRUE(level);
    std::unique_ptr<TLevelMini> mini = NewLevelMini(*level);
    mini->SetPosition(512, 384); // where the summary lands it
    mini->scale = 1.3f;
    const auto draw = [&] {
        SetPlainState(1);
        SetColor(40, 70, 110);
        DrawRect(0, 0, VirtualWidth(), VirtualHeight());
        mini->draw(3, 1);
    };
    expectAlike("summary", draw, 2);
}

} // namespace
