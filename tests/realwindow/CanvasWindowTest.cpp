#include "GameWindow.h"

#include "app/StartUp.h"
#include "app/TOptions.h"
#include "effects/TBackground.h"
#include "platform/FillMeter.h"
#include "platform/GlRenderer.h"
#include "platform/Footprint.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "puzzle/TTile.h"
#include "screen/Canvases.h"
#include "screen/DetailLevel.h"
#include "screen/Globals.h"
#include "screen/SceneCache.h"
#include "screen/SoftLayer.h"
#include "screen/StillCache.h"
#include "screen/TDeltaTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The ways of shading fewer pixels against drawing everything straight onto
// the screen, read back from the real window: a picture drawn over its visible
// parts, shapes drawn into a canvas and the canvas drawn over the screen, and
// every stage scene painted into its cache.
namespace {

// A picture too large for a texture page: transparent margins, a soft
// translucent ring and an opaque core with a pattern, so every kind of cell
// and every border between them is there.
TPixmap framedPicture(int w, int h)
{
    TPixmap pixmap;
    pixmap.width = w;
    pixmap.height = h;
    pixmap.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t *p = &pixmap.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            const float dx = (x - w * 0.5f) / (w * 0.5f), dy = (y - h * 0.5f) / (h * 0.5f);
            const float r = std::sqrt(dx * dx + dy * dy);
            p[0] = static_cast<std::uint8_t>((x * 7) & 255);
            p[1] = static_cast<std::uint8_t>((y * 5) & 255);
            p[2] = static_cast<std::uint8_t>(((x / 16 + y / 16) & 1) * 200 + 40);
            p[3] = r < 0.4f ? 255 : r < 0.8f ? static_cast<std::uint8_t>(255 * (0.8f - r) / 0.4f) : 0;
        }
    return pixmap;
}

TPixmap softDot(int size)
{
    TPixmap pixmap;
    pixmap.width = pixmap.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            pixmap.pixels.insert(pixmap.pixels.end(),
                                 {230, 200, 255, static_cast<std::uint8_t>(a * 255)});
        }
    return pixmap;
}

class CanvasWindowTest : public GameWindowTest {
protected:
    static void SetUpTestSuite() { openGame(false); }
    static void TearDownTestSuite() { closeGame(); }

    void SetUp() override
    {
        GameWindowTest::SetUp();
        platform::resetRenderState();
        SetClsColor(20, 60, 90);
        detailLevel = DETAIL_LIGHT;
    }
};

TEST_F(CanvasWindowTest, APictureDrawnOverItsVisiblePartsLooksAsDrawnWhole)
{
    const TImagePtr picture = CreateImage(framedPicture(900, 700));
    ASSERT_TRUE(picture && picture->footprint && picture->footprint->ready);
    ASSERT_TRUE(picture->footprint->isUseful);
    const auto footprint = picture->footprint;
    // Plainly, moved by a fraction of a pixel and scaled, faded and lit, turned
    // a quarter, and turned otherwise (drawn whole: pieces would meet at
    // rounded points).
    const struct {
        std::function<void()> pose;
        bool inPieces;
    } poses[] = {
        {[&] { DrawImage(picture, 40, 30); }, true},
        {[&] {
             SetScale(1.37f, 0.83f);
             SetAlpha(0.6f);
             DrawImage(picture, 10.4f, 20.7f);
         },
         true},
        {[&] {
             SetBlend(BLEND_LIGHT);
             DrawImage(picture, -120, 90);
         },
         true},
        {[&] {
             SetRotation(90);
             DrawImage(picture, 800.5f, 10.25f);
         },
         true},
        {[&] {
             SetRotation(17);
             SetAlpha(0.6f);
             DrawImage(picture, 300.5f, 10.25f);
         },
         false},
    };
    for (std::size_t i = 0; i < std::size(poses); ++i) {
        SCOPED_TRACE("pose " + std::to_string(i));
        platform::fillMeter().reset();
        const TPixmap pieces = frame([&] {
            platform::resetRenderState();
            poses[i].pose();
        });
        const double piecesFill = platform::fillMeter().pixels();
        picture->footprint.reset();
        platform::fillMeter().reset();
        const TPixmap whole = frame([&] {
            platform::resetRenderState();
            poses[i].pose();
        });
        const double wholeFill = platform::fillMeter().pixels();
        picture->footprint = footprint;
        const Difference d = compare(pieces, whole);
        EXPECT_LE(d.largest, 2);
        // The margins are left out.
        if (poses[i].inPieces)
            EXPECT_LT(piecesFill, wholeFill * 0.8);
        else
            EXPECT_DOUBLE_EQ(piecesFill, wholeFill);
    }
}

// A filtered picture drawn texel for pixel is sampled nearest (faster on a
// software rasteriser): it must look as filtered sampling shows it, and the
// picture must be filtered again when next drawn scaled.
TEST_F(CanvasWindowTest, TexelForPixelSamplingLooksAsFilteredAndGivesTheFilterBack)
{
    if (DisplayWidth() != static_cast<int>(VirtualWidth()))
        GTEST_SKIP() << "the view stretches every picture on this display";
    const TImagePtr picture = CreateImage(framedPicture(300, 260));
    ASSERT_TRUE(picture);
    const auto scaled = [&] {
        platform::resetRenderState();
        SetScale(1.5f, 1.5f);
        DrawImage(picture, 400.25f, 300);
    };
    const TPixmap before = frame(scaled);
    const TPixmap exact = frame([&] {
        platform::resetRenderState();
        DrawImage(picture, 40, 30);
    });
    // A two-thousandth of a pixel off: filtered, and all but the same texels.
    const TPixmap filtered = frame([&] {
        platform::resetRenderState();
        DrawImage(picture, 40.002f, 30);
    });
    EXPECT_LE(compare(exact, filtered).largest, 2);
    const TPixmap after = frame(scaled);
    EXPECT_EQ(compare(before, after).largest, 0);
}

// On a display larger than the layout the view stretches every picture. One
// drawn at its own size is stretched once into a copy at the view's scale and
// drawn from it texel for pixel: it must look as stretching it every frame
// does, be made once while it is drawn, and again when its pixels change.
TEST_F(CanvasWindowTest, APictureTheViewStretchesIsStretchedOnceAndLooksAsStretchedEveryFrame)
{
    platform::GlRenderer &gl = static_cast<platform::SdlGlBackend &>(platform::backend()).renderer();
    TPixmap pixmap;
    pixmap.width = 300;
    pixmap.height = 260;
    for (int y = 0; y < pixmap.height; ++y)
        for (int x = 0; x < pixmap.width; ++x) {
            const float dx = x / 150.0f - 1, dy = y / 130.0f - 1;
            const float a = std::clamp(1.2f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            pixmap.pixels.insert(pixmap.pixels.end(),
                                 {static_cast<std::uint8_t>(x * 255 / 300), static_cast<std::uint8_t>(y * 255 / 260),
                                  static_cast<std::uint8_t>(((x / 60 + y / 60) & 1) * 120 + 60),
                                  static_cast<std::uint8_t>(a * 255)});
        }
    const TImagePtr picture = CreateImage(pixmap);
    ASSERT_TRUE(picture);
    // The layout's 1366 x 768 on a 1920 x 1080 display; the view as it was afterwards.
    const float k = 1920.0f / 1366.0f;
    struct ViewBack {
        float w = VirtualWidth(), h = VirtualHeight();
        ~ViewBack() { SetVirtualSize(w, h); }
    } viewBack;
    const auto drawn = [&](float scale) {
        return frame([&] {
            platform::resetRenderState();
            SetVirtualSize(static_cast<float>(DisplayWidth()) / k, static_cast<float>(DisplayHeight()) / k);
            SetScale(scale, scale);
            DrawImage(picture, 101, 57);
        });
    };
    // A picture just put into its page is stretched by the GL until the page settles.
    const int before = gl.stretchedMade();
    for (int k = 0; k < 3; ++k)
        drawn(1);
    const TPixmap once = drawn(1);
    EXPECT_EQ(gl.stretchedMade(), before + 1);
    EXPECT_EQ(compare(once, drawn(1)).largest, 0);
    EXPECT_EQ(gl.stretchedMade(), before + 1) << "stretched again while unchanged";
    // A hair larger: the GL stretches it as it draws.
    const Difference d = compare(once, drawn(1.0004f));
    EXPECT_LT(d.mean, 1.0) << "largest " << d.largest;
    EXPECT_LT(d.farShare, 0.002) << "largest " << d.largest;
    // Changed: stretched again once the change has settled, showing the change.
    std::vector<std::uint8_t> red(static_cast<std::size_t>(40) * 40 * 4, 255);
    for (std::size_t i = 1; i < red.size(); i += 4)
        red[i] = red[i + 1] = 0;
    platform::backend().updateTexture(*picture->texture, picture->pageX + 130, picture->pageY + 110, 40,
                                      40, red.data());
    for (int k = 0; k < 3; ++k)
        drawn(1);
    const TPixmap changed = drawn(1);
    EXPECT_EQ(gl.stretchedMade(), before + 2);
    EXPECT_LT(compare(changed, drawn(1.0004f)).farShare, 0.002);
    EXPECT_GT(compare(once, changed).farShare, 0.001) << "the copy kept the old pixels";
}

TEST_F(CanvasWindowTest, ShapesInACanvasLookAsDrawnOnTheScreen)
{
    const TImagePtr picture = CreateImage(framedPicture(300, 260));
    const TImagePtr dot = CreateImage(softDot(96));
    ASSERT_TRUE(picture && dot);
    const auto shapes = [&] {
        SetPlainState(0.7f);
        SetColor(250, 120, 40);
        DrawRect(100, 100, 400, 300);
        SetPlainState(1);
        SetRotation(30);
        DrawImage(picture, 300, 200);
        SetRotation(0);
        SetBlend(BLEND_LIGHT);
        SetAlpha(0.8f);
        for (int k = 0; k < 6; ++k)
            DrawImage(dot, 150.0f + 90 * k, 380.0f - 20 * k);
        SetBlend(BLEND_ALPHA);
        SetAlpha(0.5f);
        SetScale(3, 3);
        DrawImage(dot, 600, 300);
        SetPlainState(1);
    };
    const auto background = [] {
        SetPlainState(1);
        SetColor(60, 140, 60);
        DrawRect(0, 0, 512, 768);
        SetPlainState(1);
    };
    const TPixmap direct = frame([&] {
        background();
        shapes();
    });
    TImagePtr canvas;
    ASSERT_TRUE(ScreenCanvas(canvas, 1));
    const TPixmap viaCanvas = frame([&] {
        background();
        ASSERT_TRUE(BeginCanvas(canvas, VirtualWidth(), VirtualHeight()));
        shapes();
        EndCanvas();
        DrawCanvas(canvas, BLEND_PREMULTIPLIED);
    });
    const Difference same = compare(direct, viaCanvas);
    if (DisplayWidth() == static_cast<int>(VirtualWidth())) {
        EXPECT_LE(same.largest, 3) << "mean " << same.mean;
    } else {
        // Stretched by the view, a picture's copy is sampled nearest: at a
        // sharp edge the screen and the canvas (upside down) may round a
        // sample lying halfway between two texels apart.
        EXPECT_LT(same.mean, 0.1) << "largest " << same.largest;
        EXPECT_LT(same.farShare, 0.001) << "largest " << same.largest;
    }

    // At half resolution soft shapes keep their look; only their sharp edges soften.
    SoftLayer soft(2);
    const TPixmap viaSoftLayer = frame([&] {
        background();
        soft.draw(shapes);
    });
    const Difference close = compare(direct, viaSoftLayer);
    EXPECT_LT(close.mean, 2.0);
    EXPECT_LT(close.farShare, 0.01);

    // A canvas inside a canvas (the soft layer's) goes back to the outer one
    // when it ends.
    const TPixmap nested = frame([&] {
        background();
        ASSERT_TRUE(BeginCanvas(canvas, VirtualWidth(), VirtualHeight()));
        soft.draw(shapes);
        EndCanvas();
        DrawCanvas(canvas, BLEND_PREMULTIPLIED);
    });
    const Difference nestedClose = compare(viaSoftLayer, nested);
    EXPECT_LE(nestedClose.largest, 3);
    // The outer canvas left undrawn: nothing of the shapes reaches the screen.
    const TPixmap backgroundAlone = frame(background);
    const TPixmap outerUndrawn = frame([&] {
        background();
        ASSERT_TRUE(BeginCanvas(canvas, VirtualWidth(), VirtualHeight()));
        soft.draw(shapes);
        EndCanvas();
    });
    EXPECT_EQ(compare(backgroundAlone, outerUndrawn).largest, 0);
}

// Switching between window and full screen replaces the GL context, and with
// it every canvas's pixels: a cached picture is painted again, never shown
// empty.
TEST_F(CanvasWindowTest, ACachedPictureIsPaintedAgainWhenTheDisplayIsReplaced)
{
    const auto paint = [] {
        SetPlainState(1);
        SetColor(200, 40, 90);
        DrawRect(0, 0, VirtualWidth(), VirtualHeight());
        SetPlainState(1);
    };
    SceneCache still;
    const TPixmap first = frame([&] { still.draw(paint, 0, true); });
    EXPECT_EQ(still.paints, 1);
    const int w = DisplayWidth(), h = DisplayHeight();
    ASSERT_TRUE(OpenDisplay(w, h, 0, 60, 0));
    const TPixmap again = frame([&] { still.draw(paint, 0, true); });
    EXPECT_EQ(still.paints, 2);
    EXPECT_LE(compare(first, again).largest, 0);
    ASSERT_EQ(again.pixels.size(), static_cast<std::size_t>(w) * h * 4);
    const std::uint8_t *centre = &again.pixels[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4];
    EXPECT_EQ(centre[0], 200);
    EXPECT_EQ(centre[1], 40);
}

// A picture repainted in bands, as many as the play screen's scene has: the
// first paint is whole, then one band of rows a frame, the rest of the picture
// kept as it was, so that after a round every row of it is new.
TEST_F(CanvasWindowTest, ABandedCacheRepaintsOneBandAFrame)
{
    constexpr int BANDS = SceneCache::SCENE_BANDS;
    static_assert(BANDS > 1);
    int red = 0;
    const auto paint = [&red] {
        SetPlainState(1);
        SetColor(red, 40, 90);
        DrawRect(0, 0, VirtualWidth(), VirtualHeight());
        SetPlainState(1);
    };
    SceneCache cache;
    const auto next = [&](int value) {
        red = value;
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the rate is 1000 a second
        return frame([&] { cache.draw(paint, 1000, true, BANDS); });
    };
    // The pixels off the colour (red, 40, 90) with red `above` over row
    // `edge` and `below` from it on.
    const auto wrongPixels = [](const TPixmap &shot, int edge, int above, int below) {
        long wrong = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const std::uint8_t *p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4];
                wrong += p[0] != (y < edge ? above : below) || p[1] != 40 || p[2] != 90;
            }
        return wrong;
    };
    ASSERT_EQ(VirtualHeight(), static_cast<float>(DisplayHeight())); // bands end on whole rows
    EXPECT_EQ(wrongPixels(next(100), 0, 0, 100), 0);
    int before = 100;
    for (const int value : {200, 250}) {
        SCOPED_TRACE(value);
        for (int band = 0; band < BANDS; ++band) {
            const int edge = DisplayHeight() * (band + 1) / BANDS;
            EXPECT_EQ(wrongPixels(next(value), edge, value, before), 0) << "band " << band;
        }
        before = value;
    }
    EXPECT_EQ(cache.paints, 1 + 2 * BANDS);
}

// A software GL holds every texture in the game's memory, so a picture read
// from its file and a cached scene give their storage back when unseen for a
// few seconds, and come back as they were when next drawn.
TEST_F(CanvasWindowTest, PicturesAndCachedScenesLeftUnseenComeBackAsTheyWere)
{
    const TImagePtr back = LoadImage(u"Game/gfx/backgrounds/background-1/back.jpg");
    ASSERT_TRUE(back);
    const auto paint = [&] {
        SetPlainState(1);
        DrawImage(back, 0, 0);
        SetColor(200, 40, 90);
        DrawRect(100, 100, 50, 50);
        SetPlainState(1);
    };
    SceneCache still;
    const TPixmap first = frame([&] { still.draw(paint, 0, true); });
    const TPixmap direct = frame(paint);
    EXPECT_EQ(still.paints, 1);
    for (int k = 0; k < 300; ++k) // five seconds of other screens
        frame([] {});
    const TPixmap cachedAgain = frame([&] { still.draw(paint, 0, true); });
    EXPECT_EQ(still.paints, 2); // its picture was given back: painted again
    EXPECT_LE(compare(first, cachedAgain).largest, 0);
    for (int k = 0; k < 300; ++k)
        frame([] {});
    EXPECT_LE(compare(direct, frame(paint)).largest, 0);
}

// Each stage scene, its clock held, painted straight onto the screen and
// through its cache with the light detail set's soft layers: the player sees
// the same scene.
// The grid's cells drawn from their picture look as drawn cell by cell (tiles
// of 64 pixels, mipmapped, drawn at 20, under the wide layout's origin); a
// change is drawn straight and pictured once it holds for a frame.
TEST_F(CanvasWindowTest, StillCellsLookTheSameThroughTheirCache)
{
    LoadTileGraphics(dataPath);
    ASSERT_TRUE(tileGraphics.gridImage && tileGraphics.colorImages[1]);
    constexpr float cell = 20, left = 150, top = 120;
    constexpr int side = 15;
    const auto cells = [&] {
        SetPlainState(1);
        SetScale(cell / 64, cell / 64);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                const float x = left + static_cast<float>(c) * cell, y = top + static_cast<float>(r) * cell;
                DrawImage(tileGraphics.gridImage, x, y);
                if ((r * 7 + c * 3) % 4 == 0) {
                    SetColor(200, 80, 60);
                    DrawImage(tileGraphics.colorImages[1], x + cell / 2, y + cell / 2);
                    SetColor(255, 255, 255);
                }
            }
        SetPlainState(1);
    };
    const auto withBackground = [](const std::function<void()> &draw) {
        return frame([&] {
            SetOrigin(40, 0);
            SetPlainState(1);
            SetColor(60, 140, 60);
            DrawRect(0, 0, VirtualWidth(), VirtualHeight());
            draw();
            SetOrigin(0, 0);
        });
    };
    const TPixmap direct = withBackground(cells);
    StillCache cache;
    const auto cached = [&](std::uint64_t key) {
        return withBackground([&] {
            cache.draw(cells, [key] { return key; }, left - cell / 2, top - cell / 2, (side + 1) * cell, (side + 1) * cell);
        });
    };
    EXPECT_LE(compare(direct, cached(1)).largest, 0); // first seen: straight onto the screen
    EXPECT_EQ(cache.paints, 0);
    cached(1);
    const TPixmap fromPicture = cached(1);
    EXPECT_EQ(cache.paints, 1);
    const Difference same = compare(direct, fromPicture);
    EXPECT_LE(same.largest, 3) << "mean " << same.mean;
    EXPECT_LE(compare(direct, cached(2)).largest, 0); // changed: straight again
    EXPECT_EQ(cache.paints, 1);
    cached(2);
    EXPECT_EQ(cache.paints, 2);
}

TEST_F(CanvasWindowTest, EveryStageSceneLooksTheSameThroughItsCache)
{
    CreateBackgrounds();
    const auto blank = [] {
        SetPlainState(1);
        SetColor(255, 0, 255);
        DrawRect(0, 0, VirtualWidth(), VirtualHeight());
        SetPlainState(1);
    };
    for (int scene = 1; scene <= 8; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        TBackground &background = *backgrounds[static_cast<std::size_t>(scene)];
        background.Load();
        // As the play screen paints it: from the plain state, over black where
        // the wide scene leaves this window's corners; the cached picture holds
        // the scenery and the front goes over it.
        const auto scenery = [&] {
            SetPlainState(1);
            SetColor(0, 0, 0);
            DrawRect(0, 0, VirtualWidth(), VirtualHeight());
            SetPlainState(1);
            background.drawScenery();
        };
        const auto paint = [&] {
            scenery();
            background.drawFront();
        };
        // A few seconds of the scene, so its creatures and particles are out.
        const TPixmap direct = stillFrame(paint, 90);
        detailLevel = DETAIL_LIGHT;
        SceneCache cache;
        const TPixmap cached = frame([&] {
            cache.draw(scenery, background.sceneryHertz(), true);
            background.drawFront();
        });
        EXPECT_EQ(cache.paints, 1);
        expectLooksAlike(direct, cached, "scene-" + std::to_string(scene));
        // In the play screen's bands, over a picture of something else: after
        // a round of them only the scene is left. The rate is due every
        // frame, though the clock is held.
        cache.forget();
        frame([&] { cache.draw(blank, 0, true); });
        TPixmap banded;
        for (int band = 0; band < SceneCache::SCENE_BANDS; ++band)
            banded = frame([&] {
                cache.draw(scenery, 2000, true, SceneCache::SCENE_BANDS);
                background.drawFront();
            });
        EXPECT_EQ(cache.paints, 2 + SceneCache::SCENE_BANDS);
        expectLooksAlike(direct, banded, "scene-" + std::to_string(scene) + "-banded");
        resume();
    }
}

} // namespace
