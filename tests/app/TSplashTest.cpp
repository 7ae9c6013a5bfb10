#include "../gui/DialogFixture.h"

#include "app/TSplash.h"
#include "screen/Globals.h"

namespace {

// The splash with the studio's mark the build renders, in the headless window;
// the frame pacer moves the fake clock on.
class TSplashTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        const std::filesystem::path game = std::filesystem::path(TEST_GAME_DIR) / "Game";
        std::filesystem::copy(game / "gfx/branding", root / "Game/gfx/branding",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        splash->setup();
    }

    // Runs the splash; the clock time it took, and whether the mark was seen
    // fully shown.
    std::pair<int, bool> run(bool clickWhenShown)
    {
        bool shown = false;
        when([] { return splash->fade == 0; }, [&](platform::Input &input) {
            shown = true;
            if (clickWhenShown)
                clickAt(input, 512, 384);
        });
        const int start = ClockMillis();
        EXPECT_EQ(splash->mainloop(), 0);
        return {ClockMillis() - start, shown};
    }
};

TEST_F(TSplashTest, TheStudiosMarkShowsAFewSecondsThroughBlack)
{
    ASSERT_EQ(splash->images.size(), 1u);
    EXPECT_EQ(splash->images[0]->width, 1366); // covers the wide layout too
    const auto [took, shown] = run(false);
    EXPECT_TRUE(shown);
    // Three seconds from the start of its fade-in, then the fade-out.
    EXPECT_GE(took, 3000);
    EXPECT_LT(took, 4500);
    EXPECT_EQ(splash->fade, 1.0f); // it leaves on black
}

TEST_F(TSplashTest, AClickSkipsIt)
{
    const auto [took, shown] = run(true);
    EXPECT_TRUE(shown);
    EXPECT_LT(took, 1500);
}

TEST_F(TSplashTest, WithoutItsPictureOrWithNoSplashNothingShows)
{
    std::filesystem::remove_all(root / "Game/gfx/branding");
    splash->setup();
    EXPECT_TRUE(splash->images.empty());
    const int start = ClockMillis();
    EXPECT_EQ(splash->mainloop(), 0);
    EXPECT_EQ(ClockMillis(), start);
}

} // namespace
