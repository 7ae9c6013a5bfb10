#include "GameWindow.h"

#include "platform/GlRenderer.h"
#include "platform/Platform.h"
#include "platform/SdlGlBackend.h"
#include "screen/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Where the drawable keeps its pixels between presents, the screen is redrawn
// only where it changed. Read back after each present, a run of frames must
// show exactly what drawing every frame whole shows: moving and fading shapes,
// a canvas repainted in part, a clip, text, and a canvas repainted after the
// screen showed it (which has that frame drawn whole at once). A canvas
// repainted in passes, filled only where a pass changed it, must hold what
// repainting it straight holds.
namespace {

TPixmap pattern(int w, int h, int seed)
{
    TPixmap pixmap;
    pixmap.width = w;
    pixmap.height = h;
    pixmap.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t *p = &pixmap.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>((x * 3 + seed) & 255);
            p[1] = static_cast<std::uint8_t>((y * 2) & 255);
            p[2] = static_cast<std::uint8_t>(((x / 8 + y / 8) & 1) * 180 + 40);
            p[3] = static_cast<std::uint8_t>(seed ? 255 - (x * 255 / std::max(w - 1, 1)) : 255);
        }
    return pixmap;
}

class PartialRedrawWindowTest : public GameWindowTest {
protected:
    static void SetUpTestSuite() { openGame(false); }
    static void TearDownTestSuite() { closeGame(); }

    static void compareFrames(const std::vector<TPixmap> &got, const std::vector<TPixmap> &want)
    {
        for (std::size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            EXPECT_EQ(got[k].pixels.size(), want[k].pixels.size());
            if (got[k].pixels.size() != want[k].pixels.size())
                return;
            std::size_t differing = 0, first = 0;
            for (std::size_t i = 0; i < want[k].pixels.size(); ++i)
                if (got[k].pixels[i] != want[k].pixels[i] && differing++ == 0)
                    first = i / 4;
            EXPECT_EQ(differing, 0u) << "first at x " << first % std::size_t(want[k].width) << ", y "
                                     << first / std::size_t(want[k].width);
        }
    }

    static platform::GlRenderer &renderer()
    {
        return static_cast<platform::SdlGlBackend &>(platform::backend()).renderer();
    }
};

TEST_F(PartialRedrawWindowTest, FramesRedrawnWhereTheyChangedShowWhatWholeFramesShow)
{
    if (!renderer().partialRedraw())
        GTEST_SKIP() << "this drawable does not keep its pixels between presents";
    const TImagePtr backdrop = CreateImage(pattern(1366, 768, 0));
    const TImagePtr sprite = CreateImage(pattern(90, 60, 77));
    const TImagePtr canvas = CreateCanvas(400, 300);
    ASSERT_TRUE(backdrop && sprite && canvas);

    const auto paint = [&](int k) {
        SetViewport(0, 100, 400, 100);
        SetColor(40 * (k % 6), 200, 90);
        DrawRect(0, 0, 400, 300);
        SetColor(255, 255, 255);
        DrawImage(sprite, 20.0f * float(k % 7), 120);
        SetViewport(0, 0, 400, 300);
    };
    const auto draw = [&](int k) {
        platform::resetRenderState();
        SetClsColor(10, 20, 30);
        Cls();
        DrawImage(backdrop, 0, 0);
        // A band of the canvas repainted every third frame, kept otherwise.
        if (k % 3 == 0 && BeginCanvas(canvas, 400, 300, k > 0 ? CANVAS_KEEP : CANVAS_CLEAR)) {
            paint(k);
            EndCanvas();
        }
        SetBlend(BLEND_PREMULTIPLIED);
        DrawImage(canvas, 600, 300);
        SetBlend(BLEND_ALPHA);
        // A shape moving, one fading, one standing still, and one in a clip.
        DrawImage(sprite, 100.0f + 37.5f * float(k), 200.25f);
        SetAlpha(0.1f + 0.07f * float(k % 10));
        DrawImage(sprite, 1000, 600);
        SetAlpha(1);
        DrawImage(sprite, 50, 650);
        SetViewport(300, 50, 200, 80);
        DrawImage(sprite, 260.0f + 11.0f * float(k), 40);
        SetViewport(0, 0, 1366, 768);
        // Unblended panels hiding part of the moving shape's path and of the
        // canvas, and a translucent one that hides nothing.
        SetBlend(BLEND_SOLID);
        SetColor(90, 90, 120);
        DrawRect(300.5f, 180, 200, 120);
        DrawRect(640, 280, 150, 170);
        SetBlend(BLEND_ALPHA);
        SetAlpha(0.5f);
        DrawRect(96, 160, 160, 128);
        SetAlpha(1);
        SetColor(255, 255, 255);
        DrawText(u"Frames redrawn in part", 40, 40);
        // Now and then the canvas changes after the screen showed it.
        if (k % 5 == 4 && BeginCanvas(canvas, 400, 300, CANVAS_KEEP)) {
            paint(k + 1);
            EndCanvas();
            SetBlend(BLEND_PREMULTIPLIED);
            DrawImage(canvas, 650, 420);
            SetBlend(BLEND_ALPHA);
        }
    };
    const auto run = [&](bool partial) {
        renderer().setPartialRedraw(partial, true);
        std::vector<TPixmap> shots;
        for (int k = 0; k < 14; ++k) {
            draw(k);
            Flip(0);
            shots.push_back(*GrabPixmap(0, 0, DisplayWidth(), DisplayHeight())); // as presented
        }
        return shots;
    };
    // Once before, so that both runs find the same pictures stretched for a
    // larger display and the same letters on the font's page.
    run(true);
    const long long pixelsBefore = renderer().pixelsRedrawn(), framesBefore = renderer().framesDrawn();
    const long long wholeBefore = renderer().wholeRedraws();
    const std::vector<TPixmap> partial = run(true);
    const double redrawn = double(renderer().pixelsRedrawn() - pixelsBefore) /
                           double(renderer().framesDrawn() - framesBefore) /
                           (double(DisplayWidth()) * DisplayHeight());
    const long long whole = renderer().wholeRedraws() - wholeBefore;
    const std::vector<TPixmap> full = run(false);
    renderer().setPartialRedraw(true, false);

    compareFrames(partial, full);
    // Most of the screen stood still, and the frames that changed the canvas
    // after showing it were drawn whole.
    EXPECT_LT(redrawn, 0.7);
    EXPECT_GT(whole, 0);
}

TEST_F(PartialRedrawWindowTest, CanvasRepaintedInPassesHoldsWhatStraightRepaintsHold)
{
    if (!renderer().repaintsInPasses())
        GTEST_SKIP() << "canvases are repainted straight on this renderer";
    const TImagePtr sprite = CreateImage(pattern(90, 60, 77));
    const TImagePtr canvas = CreateCanvas(600, 400);
    const TImagePtr soft = CreateCanvas(150, 100); // a quarter of its resolution
    ASSERT_TRUE(sprite && canvas && soft);

    const auto softLayer = [&](int k) {
        if (!BeginCanvas(soft, 600, 400))
            return;
        SetColor(255, 255, 255);
        SetAlpha(0.5f);
        DrawImage(sprite, 30.0f + 9.0f * float(k), 320);
        SetAlpha(1);
        EndCanvas();
        SetBlend(BLEND_PREMULTIPLIED);
        DrawImageRegion(soft, 0, 300, 300, 100, 0, 75, 75, 25);
        SetBlend(BLEND_ALPHA);
    };
    // Two bands, each repainted whole every other frame: a backdrop covering
    // it, shapes standing still, one moving, one fading, and in some frames a
    // soft layer; now and then the soft layer is repainted after the pass
    // showed it, which has the pass drawn whole at once.
    const auto pass = [&](int k) {
        const int band = k % 2;
        if (!BeginCanvas(canvas, 600, 400, k < 2 ? CANVAS_CLEAR : CANVAS_REPAINT))
            return;
        SetViewport(0, band * 200, 600, 200);
        SetColor(30, 60, 90);
        DrawRect(0, 0, 600, 400);
        SetColor(255, 255, 255);
        for (int i = 0; i < 6; ++i)
            DrawImage(sprite, 20.0f + 95.0f * float(i), 20.0f + 65.0f * float(i % 6));
        DrawImage(sprite, 10.0f + 23.0f * float(k), 150.5f);
        SetAlpha(0.2f + 0.1f * float(k % 7));
        DrawImage(sprite, 480, 320);
        SetAlpha(1);
        if (k % 4 >= 2)
            softLayer(k);
        if (k % 6 == 5)
            softLayer(k + 1);
        EndCanvas();
    };
    const bool partial = renderer().partialRedraw();
    renderer().setPartialRedraw(partial, true); // passes at the layout's own size too
    const auto run = [&](bool passes) {
        renderer().setRepaintPasses(passes);
        std::vector<TPixmap> shots;
        for (int k = 0; k < 24; ++k) {
            platform::resetRenderState();
            SetClsColor(0, 0, 0);
            Cls();
            pass(k);
            SetBlend(BLEND_SOLID);
            DrawImage(canvas, 100, 100);
            SetBlend(BLEND_ALPHA);
            Flip(0);
            shots.push_back(*GrabPixmap(0, 0, DisplayWidth(), DisplayHeight()));
        }
        return shots;
    };
    const long long passedBefore = renderer().passPixels(), filledBefore = renderer().passPixelsFilled();
    const std::vector<TPixmap> inPasses = run(true);
    const long long passed = renderer().passPixels() - passedBefore;
    const double filled = double(renderer().passPixelsFilled() - filledBefore) / double(std::max(passed, 1LL));
    const std::vector<TPixmap> straight = run(false);
    renderer().setRepaintPasses(true);
    renderer().setPartialRedraw(partial, false);

    compareFrames(inPasses, straight);
    // Most of each band stood still between its passes.
    EXPECT_GT(passed, 0);
    EXPECT_LT(filled, 0.8);
}

} // namespace
