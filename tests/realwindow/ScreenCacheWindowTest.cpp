#include "GameWindow.h"

#include "app/StartUp.h"
#include "app/TMainMenu.h"
#include "app/TOptions.h"
#include "platform/FillMeter.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "profile/TProfile.h"
#include "progress/TKingdom.h"
#include "progress/TLevelSummary.h"
#include "puzzle/TLevel.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"
#include "story/WoodsBackground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Every screen that keeps a cached picture in the light set, read back from
// the real window with the game's own content: drawn straight (the full set)
// and through its cache (the light set), the same moment, they must look alike.
// The stage scenes have their own test beside the canvases'.
namespace {

class ScreenCacheWindowTest : public GameWindowTest {
protected:
    static void SetUpTestSuite()
    {
        openGame(true);
        currentProfile = std::make_shared<TProfile>();
    }
    static void TearDownTestSuite()
    {
        currentProfile.reset();
        closeGame();
    }

    // Lets `draw` run for a while, then stops the clock and reads it back
    // straight and through its cache (`lightFrames` frames in the light set:
    // a still picture is kept once it has looked the same twice).
    static void expectAlike(const std::string &name, const std::function<void()> &draw,
                            int lightFrames = 1)
    {
        SCOPED_TRACE(name);
        const TPixmap direct = stillFrame(draw, 30);
        detailLevel = DETAIL_LIGHT;
        // The pixels each frame shades: the one that paints the cache shades
        // its part once more than the frames drawn from the kept picture.
        double painting = 0;
        const auto shaded = [&](double &pixels) {
            platform::fillMeter().reset();
            const TPixmap shot = frame(draw);
            pixels = platform::fillMeter().pixels();
            return shot;
        };
        TPixmap cached;
        for (int k = 0; k < lightFrames; ++k) {
            double pixels = 0;
            cached = shaded(pixels);
            painting = std::max(painting, pixels);
        }
        expectLooksAlike(direct, cached, name);
        // And from the kept picture, without a repaint: each of these frames
        // shades at least a quarter of the screen less (what the painting
        // frame drew into the cache).
        const double quarter = DisplayWidth() * DisplayHeight() / 4.0;
        for (int k = 0; k < 2; ++k) {
            double kept = 0;
            expectLooksAlike(direct, shaded(kept), name + "-again");
            EXPECT_LT(kept, painting - quarter) << "repainted in frame " << k;
        }
        detailLevel = DETAIL_FULL;
        resume();
    }
};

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
    ASSERT_TRUE(level && level->rows > 0) << "the level files are built with game_levels";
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
