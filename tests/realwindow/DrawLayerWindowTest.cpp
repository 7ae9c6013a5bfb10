#include "platform/Backend.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// The drawing layer on the real window: render state, transform, masking and
// the letterbox as the player sees them, read back from the back buffer.
namespace {

struct Rgb {
    int r, g, b;
};

Rgb at(const TPixmap &p, int x, int y)
{
    const std::uint8_t *px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 0)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b
                                       << "), want (" << want.r << ", " << want.g << ", " << want.b
                                       << ") +-" << tolerance;
}

class DrawLayerWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto backend = platform::createSdlGlBackend();
        ASSERT_TRUE(backend) << "no display: run under xvfb-run";
        platform::install(std::move(backend));
        ASSERT_TRUE(OpenDisplay(1024, 768, 0, 60, 0));
    }
    static void TearDownTestSuite() { platform::install(nullptr); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::hasBackend());
        platform::resetRenderState();
        SetLetterbox(1024, 768, LETTERBOX_PLAIN);
        SetClsColor(0, 0, 0);
        Cls();
    }

    static TPixmap screen()
    {
        static_cast<platform::SdlGlBackend &>(platform::backend()).finish();
        return *GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
    }
};

TEST_F(DrawLayerWindowTest, JpegBlackCornersShowTheLayerBelow)
{
    const TImagePtr picture =
        LoadImage(FromUtf8(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/black-corners.jpg"));
    ASSERT_TRUE(picture);
    SetColor(0, 255, 0);
    DrawRect(100, 100, 48, 48);
    SetColor(255, 255, 255);
    SetBlend(BLEND_ALPHA);
    DrawImage(picture, 100, 100);
    const TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 102, 102), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 145, 145), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 124, 124), {230, 120, 40}, 4));
}

TEST_F(DrawLayerWindowTest, PositiveRotationTurnsClockwiseAboutTheHandle)
{
    // 20 x 10, left half red, right half blue, turned a quarter about its centre:
    // the red half ends up above the centre, the blue half below.
    TPixmap pixmap;
    pixmap.width = 20;
    pixmap.height = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            pixmap.pixels.insert(pixmap.pixels.end(),
                                 {std::uint8_t(x < 10 ? 255 : 0), 0, std::uint8_t(x < 10 ? 0 : 255), 255});
    const TImagePtr picture = CreateImage(pixmap, 0);
    CenterPivot(picture);
    SetRotation(90);
    DrawImage(picture, 200, 200);
    const TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 200, 193), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 200, 206), {0, 0, 255}));
    EXPECT_TRUE(near(at(p, 193, 200), {0, 0, 0})); // the turned picture is 10 wide
}

TEST_F(DrawLayerWindowTest, BorderedLetterboxKeepsTheDesignAreaSquareAndCentred)
{
    // A 640 x 640 design in a 1024 x 768 window: scale 1.2, the design area is
    // 768 x 768 real pixels from x = 128, black bands left and right. The
    // viewport starts at the whole virtual pixel 106, so clears reach x = 127.
    SetLetterbox(640, 640, LETTERBOX_BORDERED);
    SetClsColor(0, 0, 255);
    LetterboxCls();
    SetColor(255, 255, 255);
    LetterboxOrigin(0, 0);
    DrawRect(0, 0, 10, 10);
    DrawRect(630, 630, 20, 20); // its outer part is clipped by the viewport
    const TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 64, 384), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 960, 384), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 512, 384), {0, 0, 255}));
    EXPECT_TRUE(near(at(p, 129, 1), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 120, 1), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 140, 13), {0, 0, 255}));
    EXPECT_TRUE(near(at(p, 894, 766), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 898, 766), {0, 0, 0}));
}

} // namespace
