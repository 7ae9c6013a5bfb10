#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "platform/TexturePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Pictures on shared texture pages against the same pictures on textures of
// their own, drawn side by side on the real window and read back: filtering,
// mipmaps and edges must not show which is which, and neighbours on the page
// must not bleed in.
namespace {

constexpr int W = 24, H = 16;

// Blocks of 4 x 4 in six colours, the edges included, so filtering at every
// edge has something to show.
TPixmap pattern()
{
    static const std::uint8_t colours[6][3] = {{255, 0, 0},   {0, 0, 255},   {255, 255, 255},
                                               {0, 200, 0},   {255, 160, 0}, {40, 40, 40}};
    TPixmap pixmap;
    pixmap.width = W;
    pixmap.height = H;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint8_t *c = colours[(x / 4 + y / 4 * 2) % 6];
            pixmap.pixels.insert(pixmap.pixels.end(), {c[0], c[1], c[2], 255});
        }
    return pixmap;
}

TPixmap solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    TPixmap pixmap;
    pixmap.width = w;
    pixmap.height = h;
    for (int i = 0; i < w * h; ++i)
        pixmap.pixels.insert(pixmap.pixels.end(), {r, g, b, 255});
    return pixmap;
}

class TexturePagesWindowTest : public testing::Test {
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
    void TearDown() override { platform::setTexturePacking(true); }

    static TPixmap screen()
    {
        static_cast<platform::SdlGlBackend &>(platform::backend()).finish();
        return *GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
    }
};

TEST_F(TexturePagesWindowTest, APictureFromAPageLooksAsOneDrawnAlone)
{
    struct Case {
        const char *name;
        int flags;
        float rotation, scale;
        int r, g, b;
        float alpha;
        int tolerance;
    };
    const Case cases[] = {
        {"nearest, plain", IMAGE_MASKED, 0, 1, 255, 255, 255, 1, 0},
        {"nearest, turned and enlarged", IMAGE_MASKED, 33, 3.3f, 255, 255, 255, 1, 0},
        {"filtered, turned, enlarged, tinted", IMAGE_DEFAULT_FLAGS, 17, 3.3f, 200, 150, 255, 0.8f, 2},
        {"filtered, reduced", IMAGE_DEFAULT_FLAGS, 0, 0.6f, 255, 255, 255, 1, 2},
        {"mipmapped, reduced and turned", 6, 30, 0.3f, 255, 255, 255, 1, 3},
        {"mipmapped, enlarged", 6, 0, 2.5f, 255, 255, 255, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The picture between two neighbours of strong colours, which must not bleed in.
        platform::setTexturePacking(true);
        const TImagePtr before = CreateImage(solid(W, H, 255, 0, 255), c.flags);
        const TImagePtr packed = CreateImage(pattern(), c.flags);
        const TImagePtr after = CreateImage(solid(W, H, 0, 255, 255), c.flags);
        platform::setTexturePacking(false);
        const TImagePtr alone = CreateImage(pattern(), c.flags);
        ASSERT_TRUE(packed && alone);
        ASSERT_EQ(packed->texture, before->texture) << "packed on one page";
        ASSERT_NE(alone->texture, packed->texture);
        ASSERT_EQ(alone->texture->width, W);
        for (const TImagePtr &image : {packed, alone})
            CenterPivot(image);

        Cls();
        SetRotation(c.rotation);
        SetScale(c.scale, c.scale);
        SetColor(c.r, c.g, c.b);
        SetAlpha(c.alpha);
        // Off whole pixels, so filtering mixes neighbouring texels everywhere.
        DrawImage(packed, 300.37f, 300.61f);
        DrawImage(alone, 700.37f, 300.61f);
        const TPixmap p = screen();
        platform::resetRenderState();

        int worst = 0, lit = 0;
        for (int y = 200; y < 400; ++y)
            for (int x = 200; x < 400; ++x) {
                const std::uint8_t *a = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
                const std::uint8_t *b = &p.pixels[(static_cast<std::size_t>(y) * p.width + x + 400) * 4];
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
                lit += a[0] + a[1] + a[2] > 0;
            }
        EXPECT_GT(lit, 20) << "the picture was drawn";
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(TexturePagesWindowTest, ALargePictureIsReadAtItsFirstDrawAndAgainForANewDisplay)
{
    // A background-sized picture keeps no pixels of its own: they are read from
    // its file when it is first drawn, and again when the display is replaced.
    const std::string file = testing::TempDir() + "large-picture.png";
    TPixmap large = solid(1000, 800, 30, 90, 200);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            large.pixels[(static_cast<std::size_t>(y) * 1000 + x) * 4] = 250; // a red corner
    SavePng(large, FromUtf8(file), 6);
    const TImagePtr picture = LoadImage(FromUtf8(file), IMAGE_MASKED);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1000);
    EXPECT_EQ(picture->height, 800);
    EXPECT_EQ(picture->texture->width, 1000);
    const auto looks = [](const TPixmap &p, int x, int y) {
        const std::uint8_t *c = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
        return std::vector<int>{c[0], c[1], c[2]};
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Cls();
        DrawImage(picture, 0, 0);
        const TPixmap p = screen();
        EXPECT_EQ(looks(p, 50, 50), (std::vector<int>{250, 90, 200}));
        EXPECT_EQ(looks(p, 500, 500), (std::vector<int>{30, 90, 200}));
        // A new display, as switching between window and full screen makes.
        ASSERT_TRUE(OpenDisplay(1024, 768, 0, 60, 0));
        SetLetterbox(1024, 768, LETTERBOX_PLAIN);
    }
    std::remove(file.c_str());
}

} // namespace
