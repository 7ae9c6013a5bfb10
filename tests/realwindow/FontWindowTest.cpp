#include "platform/Font.h"

#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

// Text in the real window: glyphs rasterised into the atlas, uploaded to GL
// (whole pages and later single glyphs), drawn through the batching renderer
// and read back from the screen.
namespace {

const char *const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int W = 1024, H = 768;

// The screen as the test expects it, in floats 0..255, built by blending each
// glyph's atlas coverage the way blend mode 3 does.
class ExpectedScreen {
public:
    ExpectedScreen() : pixels(static_cast<std::size_t>(W) * H * 3, 0.0f) {}

    void text(platform::FontFace &face, const String &text, int x, int y, int r, int g, int b,
              float alpha)
    {
        int pen = 0;
        for (const char16_t c : text) {
            const platform::GlyphInfo &glyph = face.glyph(c);
            if (glyph.page >= 0)
                blendGlyph(face, glyph, x + pen + glyph.left, y + glyph.top, r, g, b, alpha);
            pen += glyph.advance;
        }
    }

    // Pixels off by more than the tolerance, described for the failure message.
    std::string compare(const TPixmap &screen, int tolerance, int &wrong, int &lit) const
    {
        std::ostringstream firsts;
        wrong = lit = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * W + x;
                bool off = false, shows = false;
                for (int ch = 0; ch < 3; ++ch) {
                    const int want = static_cast<int>(std::lround(pixels[i * 3 + ch]));
                    const int got = screen.pixels[i * 4 + ch];
                    off = off || std::abs(got - want) > tolerance;
                    shows = shows || got > 0;
                }
                lit += shows;
                if (off && wrong++ < 5)
                    firsts << " (" << x << ", " << y << "): got " << int(screen.pixels[i * 4])
                           << "," << int(screen.pixels[i * 4 + 1]) << ","
                           << int(screen.pixels[i * 4 + 2]) << " want " << pixels[i * 3] << ","
                           << pixels[i * 3 + 1] << "," << pixels[i * 3 + 2] << ";";
            }
        return firsts.str();
    }

private:
    void blendGlyph(const platform::FontFace &face, const platform::GlyphInfo &glyph, int left,
                    int top, int r, int g, int b, float alpha)
    {
        const TPixmap &page = face.pagePixels(glyph.page);
        const int px = static_cast<int>(std::lround(glyph.u0 * page.width));
        const int py = static_cast<int>(std::lround(glyph.v0 * page.height));
        const float colour[3] = {static_cast<float>(r), static_cast<float>(g),
                                 static_cast<float>(b)};
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const int sx = left + x, sy = top + y;
                if (sx < 0 || sy < 0 || sx >= W || sy >= H)
                    continue;
                const float a =
                    alpha *
                    page.pixels[(static_cast<std::size_t>(py + y) * page.width + px + x) * 4 + 3] /
                    255.0f;
                float *dest = &pixels[(static_cast<std::size_t>(sy) * W + sx) * 3];
                for (int ch = 0; ch < 3; ++ch)
                    dest[ch] = colour[ch] * a + dest[ch] * (1 - a);
            }
    }

    std::vector<float> pixels;
};

class FontWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::unique_ptr<platform::Backend> backend = platform::createSdlGlBackend();
        if (!backend)
            return;
        platform::install(std::move(backend));
        if (!OpenDisplay(W, H, 0, 60, 0))
            platform::install(nullptr);
    }
    static void TearDownTestSuite() { platform::install(nullptr); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::hasBackend()) << "no window: run under xvfb-run";
        ASSERT_EQ(DisplayWidth(), W);
        platform::resetRenderState();
        SetClsColor(0, 0, 0);
        Cls();
    }

    // FONT_TEST_SHOTS=folder keeps each test's screen as a PNG to look at.
    static void saveScreenshot(const TPixmap &screen)
    {
        if (const char *folder = std::getenv("FONT_TEST_SHOTS"))
            SavePng(screen,
                    FromUtf8(std::string(folder) + "/" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".png"),
                    5);
    }

    static void expectScreen(const ExpectedScreen &expected, int tolerance)
    {
        const TPixmapPtr screen = GrabPixmap(0, 0, W, H);
        saveScreenshot(*screen);
        ASSERT_EQ(screen->width, W);
        int wrong = 0, lit = 0;
        const std::string detail = expected.compare(*screen, tolerance, wrong, lit);
        EXPECT_GT(lit, 100) << "nothing was drawn";
        EXPECT_EQ(wrong, 0) << detail;
    }
};

// Smooth glyphs at whole-pixel positions show their exact coverage, tinted by
// the colour, where the text is and nowhere else. The first glyph of the line
// creates the page texture; the others reach it as partial updates.
TEST_F(FontWindowTest, TextShowsItsGlyphsAndNothingElse)
{
    if (!std::ifstream(DEJAVU))
        GTEST_SKIP() << DEJAVU << " is not installed (fonts-dejavu-core)";
    TImageFontPtr font = LoadFont(FromUtf8(DEJAVU), 32, 4);
    ASSERT_TRUE(font);
    const String first = u"Żółw, Ąb & Hej!";
    const String second = u"Łąka 0123456789 ßäöü";
    ExpectedScreen expected;

    SetFont(font);
    SetColor(255, 220, 0);
    DrawText(first, 100, 200);
    expected.text(*font->face, first, 100, 200, 255, 220, 0, 1);
    SetColor(0, 255, 255);
    SetAlpha(0.5f);
    DrawText(second, 40, 400);
    expected.text(*font->face, second, 40, 400, 0, 255, 255, 0.5f);
    expectScreen(expected, 3);
}

TEST_F(FontWindowTest, BuiltinFontDraws)
{
    SetFont(nullptr);
    SetColor(255, 255, 255);
    const String text = u"Developer text: 42 {ok}";
    DrawText(text, 10, 700);
    ExpectedScreen expected;
    expected.text(platform::FontFace::builtin(), text, 10, 700, 255, 255, 255, 1);
    expectScreen(expected, 3);
}

// Turned and enlarged, the line stays inside the box the transform maps it to.
TEST_F(FontWindowTest, RotatedAndScaledTextStaysInItsBox)
{
    SetFont(nullptr);
    SetRotation(90);
    SetScale(3, 3);
    const String text = u"ROTATE";
    DrawText(text, 500, 100);
    // Local (vx, vy) lands at (500 - 3 vy, 100 + 3 vx).
    const int right = 500, left = right - 3 * TextHeight(text);
    const int top = 100, bottom = top + 3 * TextWidth(text);
    const TPixmapPtr screen = GrabPixmap(0, 0, W, H);
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (screen->pixels[(static_cast<std::size_t>(y) * W + x) * 4] > 0)
                ++(x >= left - 1 && x <= right && y >= top - 1 && y <= bottom ? inside : outside);
    EXPECT_EQ(outside, 0);
    // Each lit texel of the glyphs covers at least its three by three pixels.
    int texels = 0;
    platform::FontFace &face = platform::FontFace::builtin();
    for (const char16_t c : text) {
        const platform::GlyphInfo &g = face.glyph(c);
        const TPixmap &page = face.pagePixels(g.page);
        const int px = static_cast<int>(std::lround(g.u0 * page.width));
        const int py = static_cast<int>(std::lround(g.v0 * page.height));
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                texels += page.pixels[(static_cast<std::size_t>(py + y) * page.width + px + x) * 4 + 3] > 0;
    }
    EXPECT_GE(inside, 9 * texels);
    saveScreenshot(*screen);
}

} // namespace
