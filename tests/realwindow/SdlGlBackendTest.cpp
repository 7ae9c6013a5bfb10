#include "platform/SdlGlBackend.h"
#include "platform/GlRenderer.h"

#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/SdlKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace platform;

namespace {

struct Rgb {
    int r, g, b;
};

std::uint32_t rgba(int r, int g, int b, int a = 255)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}

// An axis-aligned quad from (x0, y0) to (x1, y1), the whole texture on it.
void rectQuad(Vertex (&q)[4], float x0, float y0, float x1, float y1, std::uint32_t color)
{
    q[0] = {x0, y0, 0, 0, color};
    q[1] = {x1, y0, 1, 0, color};
    q[2] = {x1, y1, 1, 1, color};
    q[3] = {x0, y1, 0, 1, color};
}

// A w x h quad centred on (cx, cy) and turned by `degrees` (clockwise on screen).
void rotatedQuad(Vertex (&q)[4], float cx, float cy, float w, float h, float degrees,
                 std::uint32_t color)
{
    const float c = std::cos(degrees * float(M_PI) / 180), s = std::sin(degrees * float(M_PI) / 180);
    const float local[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int i = 0; i < 4; ++i) {
        const float x = local[i][0], y = local[i][1];
        q[i] = {cx + x * c - y * s, cy + x * s + y * c, float(i == 1 || i == 2), float(i >= 2), color};
    }
}

TPixmap pixmapOf(int w, int h, std::initializer_list<std::uint32_t> colors)
{
    TPixmap p;
    p.width = w;
    p.height = h;
    for (std::uint32_t c : colors)
        for (int shift = 0; shift < 32; shift += 8)
            p.pixels.push_back(std::uint8_t(c >> shift));
    return p;
}

Rgb at(const TPixmap &p, int x, int y)
{
    const std::uint8_t *px = &p.pixels[(size_t(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 0)
{
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b
                                         << "), want (" << want.r << ", " << want.g << ", "
                                         << want.b << ") +-" << tolerance;
}

const DrawInfo NO_INFO;

// One window for the whole suite: opening a GL context costs more than a test.
class SdlGlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        owner = createSdlGlBackend();
        ASSERT_TRUE(owner) << "no display: run under xvfb-run";
        backend = static_cast<SdlGlBackend *>(owner.get());
        backend->setTitle("Orrendale window tests");
        ASSERT_TRUE(backend->openDisplay(1024, 768, 0, 60));
    }
    static void TearDownTestSuite()
    {
        owner.reset();
        backend = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(backend && backend->isOpen());
        fullView();
        backend->clear(0, 0, 0);
    }
    static void fullView()
    {
        backend->setView(float(backend->displayWidth()), float(backend->displayHeight()), 0, 0,
                         backend->displayWidth(), backend->displayHeight());
    }
    static void draw(const Texture *texture, int blend, const Vertex (&q)[4])
    {
        backend->drawQuad(texture, blend, q, NO_INFO);
    }
    static TPixmap screen() { return backend->grab(0, 0, backend->displayWidth(), backend->displayHeight()); }
    // A 4 x 4 texture magnified ten times at (0, 0), for its level 0, and
    // shrunk to the pixel at (100, 0), for its smallest reduced copy.
    static TPixmap magnifiedAndShrunk(const Texture *texture)
    {
        fullView();
        backend->clear(0, 0, 0);
        Vertex q[4];
        rectQuad(q, 0, 0, 40, 40, rgba(255, 255, 255));
        draw(texture, BLEND_ALPHA, q);
        rectQuad(q, 100, 0, 101, 1, rgba(255, 255, 255));
        draw(texture, BLEND_ALPHA, q);
        return screen();
    }

    static std::unique_ptr<Backend> owner;
    static SdlGlBackend *backend;
};

std::unique_ptr<Backend> SdlGlBackendTest::owner;
SdlGlBackend *SdlGlBackendTest::backend = nullptr;

TEST_F(SdlGlBackendTest, OpensTheWindowWithItsTitle)
{
    EXPECT_EQ(backend->displayWidth(), 1024);
    EXPECT_EQ(backend->displayHeight(), 768);
    EXPECT_EQ(backend->profile(), GlProfile::Core33) << backend->renderer().describe();
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Orrendale window tests");
    backend->setTitle("Zaczarowane \u0142amig\u0142\u00f3wki");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Zaczarowane \u0142amig\u0142\u00f3wki");
    EXPECT_EQ(backend->desktopWidth(), 1366);
    EXPECT_EQ(backend->desktopHeight(), 768);
}

TEST_F(SdlGlBackendTest, SolidShapesAndClearAreExact)
{
    backend->clear(10, 20, 30);
    Vertex q[4];
    rectQuad(q, 100, 100, 200, 150, rgba(255, 0, 0));
    draw(nullptr, BLEND_ALPHA, q);
    rectQuad(q, 300, 100, 301, 101, rgba(0, 255, 0)); // a single pixel
    draw(nullptr, BLEND_SOLID, q);
    const TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 150, 120), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 100, 100), {255, 0, 0}));   // first pixel
    EXPECT_TRUE(near(at(p, 199, 149), {255, 0, 0}));   // last pixel
    EXPECT_TRUE(near(at(p, 99, 100), {10, 20, 30}));
    EXPECT_TRUE(near(at(p, 200, 150), {10, 20, 30}));
    EXPECT_TRUE(near(at(p, 300, 100), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 301, 100), {10, 20, 30}));
    EXPECT_TRUE(near(at(p, 1023, 767), {10, 20, 30}));
    EXPECT_EQ(p.pixels[3], 255) << "the screen reads back opaque";
}

TEST_F(SdlGlBackendTest, BlendModes)
{
    // Source (200, 60, 0) at alpha a over a (100, 100, 100) screen.
    struct Case {
        int blend;
        int alpha;
        Rgb want;
    };
    auto mix = [](int s, int d, float a) { return int(std::lround(s * a + d * (1 - a))); };
    const float a = 128 / 255.0f;
    const Case cases[] = {
        {BLEND_ALPHA, 128, {mix(200, 100, a), mix(60, 100, a), mix(0, 100, a)}},
        {BLEND_ALPHA, 255, {200, 60, 0}},
        {BLEND_ALPHA, 0, {100, 100, 100}},
        {BLEND_LIGHT, 128, {std::min(255, 100 + int(std::lround(200 * a))), 100 + int(std::lround(60 * a)), 100}},
        {BLEND_LIGHT, 255, {255, 160, 100}}, // saturates
        {BLEND_SOLID, 40, {200, 60, 0}},     // alpha ignored
        {BLEND_MASK, 140, {200, 60, 0}},     // at least half: drawn, not blended
        {BLEND_MASK, 110, {100, 100, 100}},  // below half: not drawn
        {BLEND_SHADE, 255, {200 * 100 / 255, 60 * 100 / 255, 0}},
    };
    backend->clear(100, 100, 100);
    float x = 10;
    for (const Case &c : cases) {
        Vertex q[4];
        rectQuad(q, x, 10, x + 20, 30, rgba(200, 60, 0, c.alpha));
        draw(nullptr, c.blend, q);
        x += 30;
    }
    const TPixmap p = screen();
    x = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE("blend " + std::to_string(c.blend) + " alpha " + std::to_string(c.alpha));
        EXPECT_TRUE(near(at(p, int(x) + 10, 20), c.want, 2));
        x += 30;
    }
}

TEST_F(SdlGlBackendTest, TexturesTintedAndFiltered)
{
    const std::uint32_t red = rgba(255, 0, 0), green = rgba(0, 255, 0), blue = rgba(0, 0, 255),
                        white = rgba(255, 255, 255);
    const auto sharp = backend->createTexture(pixmapOf(2, 2, {red, green, blue, white}), 0);
    const auto smooth = backend->createTexture(pixmapOf(2, 1, {rgba(0, 0, 0), white}), IMAGE_FILTERED);
    Vertex q[4];
    rectQuad(q, 0, 0, 40, 40, rgba(255, 255, 255));
    draw(sharp.get(), BLEND_ALPHA, q);
    rectQuad(q, 100, 0, 140, 40, rgba(255, 128, 255, 255)); // tinted
    draw(sharp.get(), BLEND_ALPHA, q);
    rectQuad(q, 200, 0, 300, 10, rgba(255, 255, 255));
    draw(smooth.get(), BLEND_ALPHA, q);
    const TPixmap p = screen();
    // Nearest filtering: four exact 20x20 blocks, sharp edges.
    EXPECT_TRUE(near(at(p, 0, 0), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 19, 19), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 20, 0), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 0, 20), {0, 0, 255}));
    EXPECT_TRUE(near(at(p, 39, 39), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 139, 39), {255, 128, 255}, 1));
    EXPECT_TRUE(near(at(p, 120, 0), {0, 128, 0}, 1));
    // Bilinear: black to white ramps across the middle, flat at the ends.
    EXPECT_TRUE(near(at(p, 200, 5), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 299, 5), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 250, 5), {128, 128, 128}, 4));
    EXPECT_LT(at(p, 240, 5).r, at(p, 260, 5).r);
}

TEST_F(SdlGlBackendTest, MipmapsAverageWhenShrunk)
{
    // A one-pixel checkerboard shrunk 8 times: mipmaps give grey; plain
    // bilinear picks a few texels and stays near black or white somewhere.
    TPixmap checker;
    checker.width = checker.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int i = 0; i < 4; ++i)
                checker.pixels.push_back(i == 3 || (x + y) % 2 ? 255 : 0);
    const auto mipmapped = backend->createTexture(checker, IMAGE_FILTERED | IMAGE_MIPMAPPED);
    Vertex q[4];
    rectQuad(q, 0, 0, 8, 8, rgba(255, 255, 255));
    draw(mipmapped.get(), BLEND_ALPHA, q);
    const TPixmap p = screen();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_TRUE(near(at(p, x, y), {128, 128, 128}, 8)) << x << "," << y;
}

TEST_F(SdlGlBackendTest, RotatedQuad)
{
    Vertex q[4];
    rotatedQuad(q, 300, 300, 200, 20, 90, rgba(255, 255, 0));
    draw(nullptr, BLEND_ALPHA, q);
    rotatedQuad(q, 600, 300, 100, 100, 45, rgba(0, 255, 255));
    draw(nullptr, BLEND_ALPHA, q);
    const TPixmap p = screen();
    // Turned upright: 20 wide, 200 tall.
    EXPECT_TRUE(near(at(p, 300, 210), {255, 255, 0}));
    EXPECT_TRUE(near(at(p, 300, 389), {255, 255, 0}));
    EXPECT_TRUE(near(at(p, 220, 300), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 315, 300), {0, 0, 0}));
    // A diamond: its points reach 70 pixels out, its old corners are empty.
    EXPECT_TRUE(near(at(p, 600, 235), {0, 255, 255}));
    EXPECT_TRUE(near(at(p, 665, 300), {0, 255, 255}));
    EXPECT_TRUE(near(at(p, 555, 255), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 645, 345), {0, 0, 0}));
}

TEST_F(SdlGlBackendTest, ViewportClipsDrawingAndClearing)
{
    backend->clear(0, 0, 255);
    backend->setView(1024, 768, 50, 60, 100, 80);
    backend->clear(0, 255, 0);
    Vertex q[4];
    rectQuad(q, 120, 0, 1024, 768, rgba(255, 0, 0));
    draw(nullptr, BLEND_ALPHA, q);
    TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 50, 60), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 119, 139), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 120, 60), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 149, 139), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 150, 100), {0, 0, 255}));
    EXPECT_TRUE(near(at(p, 49, 100), {0, 0, 255}));
    EXPECT_TRUE(near(at(p, 120, 140), {0, 0, 255}));
    EXPECT_TRUE(near(at(p, 120, 59), {0, 0, 255}));

    // A virtual space of half the size stretches everything, the clip too.
    backend->setView(512, 384, 0, 0, 512, 384);
    backend->clear(0, 0, 0);
    backend->setView(512, 384, 10, 10, 20, 20);
    rectQuad(q, 0, 0, 25, 512, rgba(255, 255, 255));
    draw(nullptr, BLEND_ALPHA, q);
    p = screen();
    EXPECT_TRUE(near(at(p, 20, 20), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 49, 59), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 50, 30), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 30, 60), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 19, 30), {0, 0, 0}));
}

TEST_F(SdlGlBackendTest, TrianglesForOvals)
{
    const Vertex tri[6] = {
        {100, 100, 0, 0, rgba(255, 0, 255)}, {200, 100, 0, 0, rgba(255, 0, 255)},
        {100, 200, 0, 0, rgba(255, 0, 255)}, {300, 100, 0, 0, rgba(0, 255, 0)},
        {400, 200, 0, 0, rgba(0, 255, 0)},   {300, 200, 0, 0, rgba(0, 255, 0)},
    };
    backend->drawTriangles(nullptr, BLEND_ALPHA, tri, 6, NO_INFO);
    const TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 110, 110), {255, 0, 255}));
    EXPECT_TRUE(near(at(p, 190, 190), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 310, 190), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 390, 110), {0, 0, 0}));
}

TEST_F(SdlGlBackendTest, BatchesKeepDrawingOrder)
{
    const auto red = backend->createTexture(pixmapOf(1, 1, {rgba(255, 0, 0)}), 0);
    const auto blue = backend->createTexture(pixmapOf(1, 1, {rgba(0, 0, 255)}), 0);
    GlRenderer &gl = backend->renderer();
    Vertex q[4];

    // Same texture and blend: one draw call however many quads.
    gl.flush();
    gl.resetStats();
    for (int i = 0; i < 500; ++i) {
        rectQuad(q, float(i % 50) * 10, float(i / 50) * 10, float(i % 50) * 10 + 5, float(i / 50) * 10 + 5,
                 rgba(255, 255, 255));
        draw(red.get(), BLEND_ALPHA, q);
    }
    gl.flush();
    EXPECT_EQ(gl.drawCalls(), 1);

    // Alternating textures and blends on one spot: the last drawn wins, and
    // only neighbours with the same texture and blend share a call.
    gl.resetStats();
    for (int i = 0; i < 5; ++i) {
        rectQuad(q, 600, 600, 620, 620, rgba(255, 255, 255));
        draw(i % 2 ? blue.get() : red.get(), BLEND_ALPHA, q);
        draw(nullptr, i % 2 ? BLEND_LIGHT : BLEND_ALPHA, q);
        draw(i % 2 ? red.get() : blue.get(), BLEND_ALPHA, q);
    }
    gl.flush();
    EXPECT_EQ(gl.drawCalls(), 11);
    EXPECT_TRUE(near(at(screen(), 610, 610), {0, 0, 255}));

    // More quads than one batch holds: all of them arrive.
    gl.resetStats();
    backend->clear(0, 0, 0);
    for (int i = 0; i < GlRenderer::MAX_QUADS + 10; ++i) {
        const float x = float(i % 1000), y = float(i / 1000);
        rectQuad(q, x, 400 + y, x + 1, 401 + y, rgba(0, 255, 0));
        draw(nullptr, BLEND_SOLID, q);
    }
    gl.flush();
    EXPECT_EQ(gl.drawCalls(), 2);
    const TPixmap p = screen();
    const int last = GlRenderer::MAX_QUADS + 9;
    EXPECT_TRUE(near(at(p, last % 1000, 400 + last / 1000), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, (last + 1) % 1000, 400 + last / 1000), {0, 0, 0}));
}

TEST_F(SdlGlBackendTest, TextureUpdatesAndLifetime)
{
    const std::uint32_t red = rgba(255, 0, 0), green = rgba(0, 255, 0);
    auto texture = backend->createTexture(pixmapOf(2, 1, {red, red}), 0);
    Vertex q[4];
    rectQuad(q, 0, 0, 20, 10, rgba(255, 255, 255));
    draw(texture.get(), BLEND_ALPHA, q);
    // An update after a draw does not reach back into that draw.
    const std::uint8_t greenPixel[4] = {0, 255, 0, 255};
    backend->updateTexture(*texture, 1, 0, 1, 1, greenPixel);
    rectQuad(q, 0, 20, 20, 30, rgba(255, 255, 255));
    draw(texture.get(), BLEND_ALPHA, q);
    // A texture dropped while its quads wait in the batch still draws.
    auto doomed = backend->createTexture(pixmapOf(1, 1, {green}), 0);
    rectQuad(q, 100, 0, 110, 10, rgba(255, 255, 255));
    draw(doomed.get(), BLEND_ALPHA, q);
    doomed.reset();
    const TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 15, 5), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 5, 25), {255, 0, 0}));
    EXPECT_TRUE(near(at(p, 15, 25), {0, 255, 0}));
    EXPECT_TRUE(near(at(p, 105, 5), {0, 255, 0}));
}

TEST_F(SdlGlBackendTest, GrabReadsRowsTopToBottomAndClipsToTheDrawable)
{
    Vertex q[4];
    rectQuad(q, 1014, 0, 1024, 1, rgba(255, 255, 255));
    draw(nullptr, BLEND_ALPHA, q);
    const TPixmap p = backend->grab(1014, -1, 20, 3);
    ASSERT_EQ(p.width, 20);
    ASSERT_EQ(p.height, 3);
    EXPECT_TRUE(near(at(p, 0, 1), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 9, 1), {255, 255, 255}));
    EXPECT_TRUE(near(at(p, 0, 0), {0, 0, 0}));  // above the top
    EXPECT_TRUE(near(at(p, 0, 2), {0, 0, 0}));
    EXPECT_TRUE(near(at(p, 15, 1), {0, 0, 0})); // right of the edge
    EXPECT_EQ(p.pixels[(1 * 20 + 15) * 4 + 3], 255);
}

// Replacing the window (window <-> full screen) keeps textures, including one
// made before any window existed; full screen takes the desktop's size.
TEST_F(SdlGlBackendTest, TexturesSurviveReopeningTheDisplay)
{
    auto early = createSdlGlBackend();
    ASSERT_TRUE(early);
    const auto texture = early->createTexture(pixmapOf(1, 1, {rgba(255, 128, 0)}), IMAGE_FILTERED);
    ASSERT_TRUE(texture);
    early.reset();

    const auto made = backend->createTexture(pixmapOf(1, 1, {rgba(0, 128, 255)}), 0);
    for (const int depth : {32, 0}) {
        SCOPED_TRACE(depth);
        ASSERT_TRUE(backend->openDisplay(1024, 768, depth, 60));
        EXPECT_EQ(backend->isFullScreen(), depth != 0);
        EXPECT_EQ(backend->displayWidth(), depth ? 1366 : 1024);
        EXPECT_EQ(backend->displayHeight(), 768);
        fullView();
        backend->clear(0, 0, 0);
        Vertex q[4];
        rectQuad(q, 0, 0, 10, 10, rgba(255, 255, 255));
        draw(made.get(), BLEND_ALPHA, q);
        // At the far corner, which a window that never grew would not have.
        const float right = float(backend->displayWidth());
        rectQuad(q, right - 10, 758, right, 768, rgba(255, 255, 255));
        backend->drawQuad(texture.get(), BLEND_ALPHA, q, NO_INFO);
        const TPixmap p = screen();
        EXPECT_TRUE(near(at(p, 5, 5), {0, 128, 255}));
        EXPECT_TRUE(near(at(p, p.width - 5, 763), {255, 128, 0}));
        backend->present();
    }
}

// Once uploaded, a texture's pixels may live in the GL alone: a change made
// there afterwards is drawn, reduced copies included, and kept when the
// display (and its context) is replaced.
TEST_F(SdlGlBackendTest, ChangesAfterTheUploadSurviveReopeningTheDisplay)
{
    const std::uint32_t r = rgba(255, 0, 0);
    const auto texture = backend->createTexture(
        pixmapOf(4, 4, {r, r, r, r, r, r, r, r, r, r, r, r, r, r, r, r}), IMAGE_FILTERED | IMAGE_MIPMAPPED);
    Vertex q[4];
    rectQuad(q, 0, 0, 4, 4, rgba(255, 255, 255));
    draw(texture.get(), BLEND_ALPHA, q);
    std::vector<std::uint8_t> block(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < block.size(); i += 4)
        block[i + 1] = block[i + 3] = 255;
    backend->updateTexture(*texture, 0, 0, 4, 4, block.data());
    for (const int reopen : {0, 1}) {
        SCOPED_TRACE(reopen);
        if (reopen) {
            ASSERT_TRUE(backend->openDisplay(1024, 768, 0, 60));
        }
        const TPixmap p = magnifiedAndShrunk(texture.get());
        EXPECT_TRUE(near(at(p, 20, 20), {0, 255, 0}, 2));
        EXPECT_TRUE(near(at(p, 100, 0), {0, 255, 0}, 2));
        backend->present();
    }
}

// A texture only the GL holds, left unseen for long (a page of another
// screen's pictures), is kept deflated and its GL storage given back; drawn or
// changed again, it comes back as it was, reduced copies and all.
TEST_F(SdlGlBackendTest, ATextureUnseenForLongIsKeptDeflatedAndComesBackAsItWas)
{
    const std::uint32_t r = rgba(255, 0, 0);
    const auto texture = backend->createTexture(
        pixmapOf(4, 4, {r, r, r, r, r, r, r, r, r, r, r, r, r, r, r, r}), IMAGE_FILTERED | IMAGE_MIPMAPPED);
    const auto &held = static_cast<const GlTexture &>(*texture);
    Vertex q[4];
    rectQuad(q, 0, 0, 4, 4, rgba(255, 255, 255));
    draw(texture.get(), BLEND_ALPHA, q);
    backend->present();
    const auto unseenForLong = [&] {
        for (int frame = 0; frame < 800 && held.deflated.empty(); ++frame)
            backend->present();
    };
    unseenForLong();
    EXPECT_FALSE(held.deflated.empty());
    // A change while deflated: its left half turns green.
    const std::uint8_t green[4] = {0, 255, 0, 255};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            backend->updateTexture(*texture, x, y, 1, 1, green);
    EXPECT_TRUE(held.deflated.empty());
    // Unseen for long again, it is deflated again.
    unseenForLong();
    EXPECT_FALSE(held.deflated.empty());
    for (const int reopen : {0, 1}) {
        SCOPED_TRACE(reopen);
        if (reopen) {
            ASSERT_TRUE(backend->openDisplay(1024, 768, 0, 60));
        }
        const TPixmap p = magnifiedAndShrunk(texture.get());
        EXPECT_TRUE(near(at(p, 5, 20), {0, 255, 0}, 2));
        EXPECT_TRUE(near(at(p, 35, 20), {255, 0, 0}, 2));
        EXPECT_TRUE(near(at(p, 100, 0), {128, 128, 0}, 3));
        backend->present();
        EXPECT_TRUE(held.deflated.empty());
    }
}

// Every fallback profile compiles its shaders and draws the same pixels.
TEST_F(SdlGlBackendTest, FallbackProfilesDrawAlike)
{
    const auto texture = backend->createTexture(
        pixmapOf(2, 1, {rgba(255, 0, 0), rgba(0, 0, 255, 128)}), IMAGE_FILTERED | IMAGE_MIPMAPPED);
    const std::pair<const char *, GlProfile> profiles[] = {
        {"compat21", GlProfile::Compat21}, {"es30", GlProfile::Es30}, {"es20", GlProfile::Es20},
        {"core33", GlProfile::Core33}};
    for (const auto &[name, profile] : profiles) {
        SCOPED_TRACE(name);
        setenv("ORRENDALE_GL", name, 1);
        const bool opened = backend->openDisplay(1024, 768, 0, 60);
        unsetenv("ORRENDALE_GL");
        ASSERT_TRUE(opened);
        EXPECT_EQ(backend->profile(), profile) << backend->renderer().describe();
        fullView();
        backend->clear(0, 0, 0);
        Vertex q[4];
        rectQuad(q, 0, 0, 200, 10, rgba(255, 255, 255));
        draw(texture.get(), BLEND_ALPHA, q);
        rectQuad(q, 0, 20, 10, 30, rgba(0, 255, 0, 255));
        draw(nullptr, BLEND_LIGHT, q);
        rectQuad(q, 0, 40, 10, 50, rgba(0, 255, 0, 100));
        draw(nullptr, BLEND_MASK, q);
        const TPixmap p = screen();
        EXPECT_TRUE(near(at(p, 0, 5), {255, 0, 0}));
        EXPECT_TRUE(near(at(p, 199, 5), {0, 0, 128}, 2));
        EXPECT_TRUE(near(at(p, 5, 25), {0, 255, 0}));
        EXPECT_TRUE(near(at(p, 5, 45), {0, 0, 0}));
    }
}

// A controller plugged in while the game runs (SDL's virtual controller), its
// buttons, D-pad and stick as the game's PAD_ buttons, and pulled out again.
TEST_F(SdlGlBackendTest, AControllerPluggedInReachesTheInputStateAndLeavesWithANotice)
{
    Input input;
    backend->pumpEvents(input);
    bool connected = false;
    std::string name;
    while (input.nextPadNotice(connected, name)) {
    }
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                 SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    backend->pumpEvents(input);
    ASSERT_TRUE(input.nextPadNotice(connected, name));
    EXPECT_TRUE(connected);
    EXPECT_FALSE(name.empty());
    SDL_Joystick *stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_TRUE(stick);
    const auto pump = [&] {
        SDL_JoystickUpdate();
        backend->pumpEvents(input);
    };
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    pump();
    EXPECT_EQ(input.padHits(PAD_A), 1);
    EXPECT_TRUE(input.padHeld(PAD_A));
    EXPECT_EQ(input.padHits(PAD_RB), 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    pump();
    EXPECT_FALSE(input.padHeld(PAD_A));
    EXPECT_EQ(input.padHits(PAD_LEFT), 1);
    // The stick pushed left too holds the same direction; it is let go only
    // when both are; past half-way down is a press, back near the middle a release.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    pump();
    EXPECT_TRUE(input.padHeld(PAD_LEFT));
    EXPECT_EQ(input.padHits(PAD_LEFT), 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 20000);
    pump();
    EXPECT_FALSE(input.padHeld(PAD_LEFT));
    EXPECT_EQ(input.padHits(PAD_DOWN), 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 12000); // still down
    pump();
    EXPECT_TRUE(input.padHeld(PAD_DOWN));
    // The triggers and the right stick are buttons of their own, with the same
    // press and release points.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 30000);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, -30000);
    pump();
    EXPECT_EQ(input.padHits(PAD_RT), 1);
    EXPECT_EQ(input.padHits(PAD_RS_RIGHT), 1);
    EXPECT_EQ(input.padHits(PAD_RS_UP), 1);
    EXPECT_FALSE(input.padHeld(PAD_LT));
    EXPECT_FALSE(input.padHeld(PAD_RIGHT)); // the left stick's direction stays free
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000); // still pulled
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    pump();
    EXPECT_TRUE(input.padHeld(PAD_RT));
    EXPECT_FALSE(input.padHeld(PAD_RS_RIGHT));
    // A virtual joystick's axis runs from -32768, a trigger's rest.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000);
    pump();
    EXPECT_FALSE(input.padHeld(PAD_RT));
    EXPECT_EQ(input.padHits(PAD_LT), 1);
    // Pulled out while a button is held: the button is let go.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    backend->pumpEvents(input);
    ASSERT_TRUE(input.nextPadNotice(connected, name));
    EXPECT_FALSE(connected);
    EXPECT_FALSE(input.padHeld(PAD_RB));
    EXPECT_FALSE(input.padHeld(PAD_DOWN));
    EXPECT_FALSE(input.padHeld(PAD_LT));
    EXPECT_FALSE(input.padHeld(PAD_RS_UP));
}

// Two controllers at once: each holds its own buttons and directions, and
// pulling one out lets go of its own only.
TEST_F(SdlGlBackendTest, TwoControllersAreKeptApart)
{
    Input input;
    const auto attach = [] {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    };
    const int first = attach(), second = attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    backend->pumpEvents(input);
    SDL_Joystick *one = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(first));
    SDL_Joystick *two = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(second));
    ASSERT_TRUE(one && two);
    SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickUpdate();
    backend->pumpEvents(input);
    EXPECT_EQ(input.padHits(PAD_A), 2);
    // The second's D-pad let go leaves the first's stick holding Left.
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    SDL_JoystickUpdate();
    backend->pumpEvents(input);
    EXPECT_TRUE(input.padHeld(PAD_LEFT));
    ASSERT_EQ(SDL_JoystickDetachVirtual(second), 0);
    backend->pumpEvents(input);
    EXPECT_TRUE(input.padHeld(PAD_A));
    EXPECT_TRUE(input.padHeld(PAD_LEFT));
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    backend->pumpEvents(input);
    EXPECT_FALSE(input.padHeld(PAD_A));
    EXPECT_FALSE(input.padHeld(PAD_LEFT));
}

TEST_F(SdlGlBackendTest, EventsReachTheInputState)
{
    Input input;
    backend->pumpEvents(input); // whatever the window system sent so far
    input.clearKeys();
    input.clearMouse();
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    auto key = [&](Uint32 type, SDL_Keycode sym, SDL_Scancode code, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = Uint8(repeat);
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        push(e);
    };
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 1); // auto-repeat: no new hit
    key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    key(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4);
    key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    key(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
    key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 1); // repeats do type
    key(SDL_KEYDOWN, 0x0444, SDL_SCANCODE_A); // a Cyrillic layout's key at A
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window;
    std::strcpy(text.text.text, "z\u0105\U0001F600"); // z, a-ogonek, one astral character
    push(text);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = window;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.state = SDL_PRESSED;
    push(button);
    button.button.button = SDL_BUTTON_MIDDLE;
    push(button);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window;
    motion.motion.x = 321;
    motion.motion.y = 123;
    push(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window;
    wheel.wheel.y = 2;
    push(wheel);
    wheel.wheel.y = -3;
    push(wheel);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = window;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    backend->pumpEvents(input);
    EXPECT_EQ(input.keyHits(KEY_A), 3); // two presses and the Cyrillic key
    EXPECT_TRUE(input.keyHeld(KEY_A));
    EXPECT_EQ(input.keyHits(KEY_F4), 1);
    EXPECT_FALSE(input.keyHeld(KEY_LSHIFT));
    EXPECT_TRUE(input.keyHeld(KEY_RSHIFT));
    EXPECT_TRUE(input.keyHeld(16)) << "right Shift still holds the generic Shift";
    EXPECT_EQ(input.keyHits(16), 1);
    EXPECT_EQ(input.keyHits(KEY_BACKSPACE), 1);
    const int typed[] = {8, 8, 'z', 0x0105, 0xD83D, 0xDE00, 0};
    for (const int c : typed)
        EXPECT_EQ(input.nextTypedChar(), c);
    EXPECT_EQ(input.mouseHits(2), 1);
    EXPECT_EQ(input.mouseHits(3), 1);
    EXPECT_EQ(input.mouseHits(1), 0);
    EXPECT_FLOAT_EQ(input.mouseX(), 321);
    EXPECT_FLOAT_EQ(input.mouseY(), 123);
    EXPECT_EQ(input.wheelPosition(), -1);
    EXPECT_TRUE(input.isInactive());
    EXPECT_TRUE(input.closeRequested());

    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    backend->pumpEvents(input);
    EXPECT_FALSE(input.isInactive());
}

// Without a display SDL would fall back to a driver that shows nothing; the
// game must hear that there is no window instead. Named on purpose, the
// offscreen driver draws (and finishes every frame, as its swap does nothing).
TEST(SdlGlBackendStartTest, DriversThatShowNothingOnlyWhenAskedFor)
{
    // Puts the display back however the test ends, for the tests after it.
    struct RestoreDisplay {
        std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        ~RestoreDisplay()
        {
            unsetenv("SDL_VIDEODRIVER");
            setenv("DISPLAY", display.c_str(), 1);
        }
    } restore;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(createSdlGlBackend(), nullptr);

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        auto backend = createSdlGlBackend();
        ASSERT_TRUE(backend);
        ASSERT_TRUE(backend->openDisplay(64, 48, 0, 60));
        backend->setView(64, 48, 0, 0, 64, 48);
        backend->clear(0, 0, 255);
        Vertex q[4];
        rectQuad(q, 10, 10, 20, 20, rgba(255, 255, 0));
        backend->drawQuad(nullptr, BLEND_ALPHA, q, NO_INFO);
        const TPixmap p = backend->grab(0, 0, 64, 48);
        EXPECT_TRUE(near(at(p, 15, 15), {255, 255, 0}));
        EXPECT_TRUE(near(at(p, 25, 15), {0, 0, 255}));
        for (int i = 0; i < 3; ++i)
            backend->present();
        EXPECT_FALSE(backend->messageBox("Orrendale", "nobody would see this"));
    }
}

TEST(SdlKeysTest, VirtualKeyCodes)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        int want;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_Q, 65}, // the layout decides: AZERTY's A key
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 163},
        {SDLK_LALT, SDL_SCANCODE_LALT, 164},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KEY_PLUS}, // zoom keys: the main keys' = and -
        {SDLK_MINUS, SDL_SCANCODE_MINUS, KEY_MINUS},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KEY_ADD},
        {SDLK_SEMICOLON, SDL_SCANCODE_M, 0}, // punctuation is not a letter by position
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.code;
        EXPECT_EQ(virtualKeyOf(key), c.want);
    }
}

TEST_F(SdlGlBackendTest, MessageBoxNeverBlocksATestRun)
{
    EXPECT_FALSE(backend->messageBox("Orrendale", "This must not wait for a click"));
}

// The address reaches xdg-open as one argument, whatever it holds.
TEST_F(SdlGlBackendTest, OpenUrlRunsXdgOpenWithoutAShell)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("orrendale-url-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "opened.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // Only shell built-ins and absolute paths: PATH holds nothing else.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".tmp'\n/bin/mv '"
               << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", dir.c_str(), 1);

    const std::string url = "https://example.org/a b?x=1;touch '" + (dir / "pwned").string() + "'&y=$(id)";
    EXPECT_TRUE(backend->openURL(url));
    // The script runs detached; wait for what it wrote.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url);

    EXPECT_FALSE(backend->openURL("--help"));
    fs::remove(dir / "xdg-open");
    EXPECT_FALSE(backend->openURL("https://example.org")) << "no xdg-open on the path";
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

// The same back end under the game's own operations: pictures outlive the
// window they were first drawn in, both blend modes of the game, and input as
// the game polls it.
class SdlGlLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = createSdlGlBackend();
        ASSERT_TRUE(backend) << "no display: run under xvfb-run";
        platform::install(std::move(backend));
    }
    void TearDown() override { platform::install(nullptr); }

    static TPixmap screen() { return *GrabPixmap(0, 0, DisplayWidth(), DisplayHeight()); }
};

TEST_F(SdlGlLayerTest, PicturesOutliveReopeningTheDisplay)
{
    // Made before any window exists; drawn in a window, in full screen, and in a
    // window again. The second picture is made while full screen is open.
    const TImagePtr early = CreateImage(
        pixmapOf(2, 2, {rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255), rgba(255, 255, 0)}), 0);
    ASSERT_TRUE(early);
    TImagePtr late;
    for (const int depth : {0, 32, 0}) {
        SCOPED_TRACE(depth);
        ASSERT_TRUE(OpenDisplay(1024, 768, depth, 60, 0));
        if (!late)
            late = CreateImage(pixmapOf(1, 1, {rgba(255, 0, 255)}), 0);
        SetClsColor(0, 0, 0);
        Cls();
        platform::resetRenderState();
        SetScale(10, 10);
        DrawImage(early, 0, 0);
        DrawImage(late, float(DisplayWidth() - 10), 0);
        const TPixmap p = screen();
        EXPECT_EQ(p.width, depth ? 1366 : 1024);
        EXPECT_TRUE(near(at(p, 5, 5), {255, 0, 0}));
        EXPECT_TRUE(near(at(p, 15, 5), {0, 255, 0}));
        EXPECT_TRUE(near(at(p, 5, 15), {0, 0, 255}));
        EXPECT_TRUE(near(at(p, 15, 15), {255, 255, 0}));
        EXPECT_TRUE(near(at(p, p.width - 5, 5), {255, 0, 255}));
        EXPECT_TRUE(near(at(p, p.width - 11, 5), {0, 0, 0}));
        Flip(0);
    }
}

TEST_F(SdlGlLayerTest, GlowsAddAndTranslucentPicturesBlend)
{
    ASSERT_TRUE(OpenDisplay(1024, 768, 0, 60, 0));
    TPixmap white;
    white.width = white.height = 4;
    white.pixels.assign(4 * 4 * 4, 255);
    const TImagePtr picture = CreateImage(white, IMAGE_FILTERED);
    CenterPivot(picture);
    SetClsColor(100, 100, 100);
    Cls();
    // A 40 x 40 square turned into a diamond, orange at half alpha.
    SetScale(10, 10);
    SetRotation(45);
    SetColor(255, 128, 0);
    SetAlpha(0.5f);
    SetBlend(BLEND_ALPHA);
    DrawImage(picture, 200, 200);
    SetBlend(BLEND_LIGHT);
    DrawImage(picture, 400, 200);
    const TPixmap p = screen();
    EXPECT_TRUE(near(at(p, 200, 200), {178, 114, 50}, 2));
    EXPECT_TRUE(near(at(p, 400, 200), {228, 164, 100}, 2));
    EXPECT_TRUE(near(at(p, 200, 176), {178, 114, 50}, 2)); // near the top point
    EXPECT_TRUE(near(at(p, 176, 176), {100, 100, 100}));   // where a corner was
    EXPECT_TRUE(near(at(p, 424, 224), {100, 100, 100}));
}

TEST_F(SdlGlLayerTest, KeyHitsCountEveryPressBetweenFrames)
{
    ASSERT_TRUE(OpenDisplay(1024, 768, 0, 60, 0));
    PumpEvents();
    ClearKeys();
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window;
        e.key.keysym.sym = SDLK_a;
        e.key.keysym.scancode = SDL_SCANCODE_A;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    PumpEvents();
    EXPECT_EQ(KeyHits(KEY_A), 2);
    EXPECT_EQ(KeyHits(KEY_A), 0);
    EXPECT_FALSE(KeyHeld(KEY_A));
    EXPECT_TRUE(CloseRequested());
    EXPECT_FALSE(CloseRequested());
}

} // namespace
