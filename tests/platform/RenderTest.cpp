/*
 * Checks the drawing layer against the headless back end from HeadlessTest. Each test sets render
 * state (rotation, scale, origin, colour, alpha, blend, line width, virtual size, viewport), makes
 * one draw or clear call, and inspects what the back end captured, mostly the four vertices of a
 * DrawRecord. State set in one loop case carries into the next, so looping tests set every value
 * they depend on and call clearDraws so that onlyDraw sees only that case's record. Frame pacing
 * is checked twice: through Flip on the back end's fake clock, and directly on a FramePacer.
 */
#include "platform/Draw.h"
#include "HeadlessFixture.h"
#include "platform/FramePacer.h"
#include "platform/HeadlessBackend.h"
#include "platform/Input.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// One expected vertex position in screen pixels, compared within 1e-4 against DrawRecord::quad.
struct Point {
    float x, y;
};

class RenderTest : public HeadlessTest {
protected:
    // An image of w x h pixels with its handle at (hx, hy).
    static TImagePtr image(int w, int h, float hx = 0, float hy = 0)
    {
        TPixmap pixmap;
        pixmap.width = w;
        pixmap.height = h;
        // Four bytes per pixel, all 255, so every pixel is opaque white; the size_t cast keeps w *
        // h * 4 out of int arithmetic.
        pixmap.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
        TImagePtr made = CreateImage(pixmap);
        // DrawImage places this handle at the draw position: in the "handle" case below, handle
        // (2, 1) drawn at (10, 20) puts the top-left corner at (8, 19).
        SetPivot(made, hx, hy);
        return made;
    }

    // Records a failure unless exactly one draw was captured, then returns the newest record.
    const platform::DrawRecord &onlyDraw() const
    {
        EXPECT_EQ(headless->draws().size(), 1u);
        return headless->draws().back();
    }

    // corners is in quad order: top-left, top-right, bottom-right, bottom-left of the unturned
    // image. SCOPED_TRACE names the corner that failed, and the tolerance absorbs sin/cos
    // rounding.
    static void expectCorners(const platform::DrawRecord &record, const Point (&corners)[4])
    {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(record.quad[i].x, corners[i].x, 1e-4f);
            EXPECT_NEAR(record.quad[i].y, corners[i].y, 1e-4f);
        }
    }

};

TEST_F(RenderTest, ImageCornersGoThroughTheDrawingTransform)
{
    // A 4 x 2 image drawn at (10, 20); corners top-left, top-right, bottom-right, bottom-left.
    struct Case {
        const char *name;
        float rotation, scaleX, scaleY, originX, originY, handleX, handleY;
        Point corners[4];
    };
    // Cosine and sine of 30 degrees for the last case. Its top-right corner sits 4 pixels along
    // the turned top edge, at (10 + 4c, 20 + 4s).
    const float c30 = std::cos(30 * 3.14159265f / 180), s30 = std::sin(30 * 3.14159265f / 180);
    // Worked case "rotation 90 about the handle": the top-left corner lies (-2, -1) from the
    // handle. x' = x cos - y sin = 1 and y' = x sin + y cos = -2, so it lands at (11, 18). In
    // "scale about the handle", (-2, -1) times (2, 3) gives (-4, -3), which lands at (6, 17).
    const Case cases[] = {
        {"plain", 0, 1, 1, 0, 0, 0, 0, {{10, 20}, {14, 20}, {14, 22}, {10, 22}}},
        {"handle", 0, 1, 1, 0, 0, 2, 1, {{8, 19}, {12, 19}, {12, 21}, {8, 21}}},
        // A quarter turn about the centre: the top-left corner goes to the top right.
        {"rotation 90 about the handle", 90, 1, 1, 0, 0, 2, 1,
         {{11, 18}, {11, 22}, {9, 22}, {9, 18}}},
        {"rotation -90", -90, 1, 1, 0, 0, 0, 0, {{10, 20}, {10, 16}, {12, 16}, {12, 20}}},
        {"scale about the handle", 0, 2, 3, 0, 0, 2, 1, {{6, 17}, {14, 17}, {14, 23}, {6, 23}}},
        {"origin", 0, 1, 1, 100, 50, 0, 0, {{110, 70}, {114, 70}, {114, 72}, {110, 72}}},
        // Scale before rotation: the 8-wide top edge turns as a whole.
        {"scale then rotation 90", 90, 2, 1, 0, 0, 0, 0, {{10, 20}, {10, 28}, {8, 28}, {8, 20}}},
        {"rotation 30", 30, 1, 1, 0, 0, 0, 0,
         {{10, 20}, {10 + 4 * c30, 20 + 4 * s30}, {10 + 4 * c30 - 2 * s30, 20 + 4 * s30 + 2 * c30},
          {10 - 2 * s30, 20 + 2 * c30}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headless->clearDraws();
        // A fresh image each case, because the handle differs between cases.
        const TImagePtr picture = image(4, 2, c.handleX, c.handleY);
        SetRotation(c.rotation);
        SetScale(c.scaleX, c.scaleY);
        SetOrigin(c.originX, c.originY);
        DrawImage(picture, 10, 20);
        const platform::DrawRecord &record = onlyDraw();
        expectCorners(record, c.corners);
        EXPECT_EQ(record.texture, picture->texture.get());
        // info carries the draw position plus the origin; the handle does not enter it.
        EXPECT_FLOAT_EQ(record.info.x, 10 + c.originX);
        EXPECT_FLOAT_EQ(record.info.y, 20 + c.originY);
    }
}

TEST_F(RenderTest, PositiveAngleTurnsClockwiseOnScreen)
{
    // y grows downwards: a point right of the pivot goes down, one below it goes left.
    SetRotation(10);
    // Corner 1 starts level with the top edge and corner 3 directly below the top-left. These two
    // inequalities hold only if the turn is clockwise with y pointing down.
    DrawRect(0, 0, 10, 10);
    const platform::DrawRecord &record = onlyDraw();
    EXPECT_GT(record.quad[1].y, 0.0f);
    EXPECT_LT(record.quad[3].x, 0.0f);
}

TEST_F(RenderTest, RegionScalesItsHandleAndPicksTheSourceRectangle)
{
    const TImagePtr picture = image(8, 8, 3, 3); // the image's own handle plays no part
    // Arguments: position (100, 100), drawn size 32 x 16, source rectangle (2, 2, 4, 4), handle
    // (2, 2). The source is stretched 8 times across and 4 times down.
    DrawImageRegion(picture, 100, 100, 32, 16, 2, 2, 4, 4, 2, 2);
    const platform::DrawRecord &record = onlyDraw();
    // Handle (2, 2) of a 4 x 4 source stretched to 32 x 16 lands at (16, 8).
    expectCorners(record, {{84, 92}, {116, 92}, {116, 108}, {84, 108}});
    // Source pixels 2..6 of the picture, wherever its texture holds it.
    const float texW = static_cast<float>(picture->texture->width);
    const float texH = static_cast<float>(picture->texture->height);
    EXPECT_FLOAT_EQ(record.quad[0].u, static_cast<float>(picture->pageX + 2) / texW);
    EXPECT_FLOAT_EQ(record.quad[0].v, static_cast<float>(picture->pageY + 2) / texH);
    EXPECT_FLOAT_EQ(record.quad[2].u, static_cast<float>(picture->pageX + 6) / texW);
    EXPECT_FLOAT_EQ(record.quad[2].v, static_cast<float>(picture->pageY + 6) / texH);
}

TEST_F(RenderTest, NothingIsDrawnForNullImagesBadFramesOrEmptySources)
{
    const TImagePtr picture = image(8, 8);
    DrawImage(nullptr, 0, 0);
    DrawImageRegion(nullptr, 0, 0, 8, 8, 0, 0, 8, 8);
    // The image comes from a single pixmap, so frames 1 and -1 are both out of range.
    DrawImage(picture, 0, 0, 1);
    DrawImage(picture, 0, 0, -1);
    DrawImageRegion(picture, 0, 0, 8, 8, 0, 0, 0, 8);
    EXPECT_TRUE(headless->draws().empty());
    // drawCount stays at zero too, so nothing reached the back end at all.
    EXPECT_EQ(headless->drawCount, 0);
}

TEST_F(RenderTest, ColourIsClampedAndReachesEveryVertexWithAlpha)
{
    struct Case {
        int r, g, b;
        float alpha;
        std::uint32_t vertex; // R | G << 8 | B << 16 | A << 24
    };
    // Worked case (10, 20, 30, 0.5): alpha 0.5 becomes 0x80, B = 0x1e, G = 0x14 and R = 0x0a,
    // giving 0x801e140a. In (300, -5, 128), the channels clamp to 255 and 0, giving 0xff8000ff.
    // Alpha below 0 or NaN packs as 0.
    const Case cases[] = {
        {255, 255, 255, 1, 0xffffffff},
        {300, -5, 128, 1, 0xff8000ff},
        {10, 20, 30, 0.5f, 0x801e140a},
        {0, 0, 0, 2, 0xff000000},     // alpha above 1 draws opaque
        {0, 0, 0, -1, 0x00000000},
        {0, 0, 0, NAN, 0x00000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b << " " << c.alpha);
        headless->clearDraws();
        SetColor(c.r, c.g, c.b);
        SetAlpha(c.alpha);
        DrawRect(0, 0, 1, 1);
        const platform::DrawRecord &record = onlyDraw();
        for (const platform::Vertex &v : record.quad)
            EXPECT_EQ(v.color, c.vertex);
        int r = -1, g = -1, b = -1;
        GetColor(r, g, b);
        // GetColor reports the clamped values, so the test compares them with the low 24 bits of
        // the packed vertex.
        EXPECT_EQ(static_cast<std::uint32_t>(r | g << 8 | b << 16), c.vertex & 0xffffff);
        EXPECT_EQ(record.info.r, r);
        EXPECT_EQ(record.info.g, g);
        EXPECT_EQ(record.info.b, b);
    }
}

TEST_F(RenderTest, BlendModeIsKeptAndPassedOn)
{
    SetBlend(BLEND_LIGHT);
    // Values that are not modes are ignored and the previous mode stays.
    SetBlend(0); // not a mode
    SetBlend(9);
    EXPECT_EQ(GetBlend(), BLEND_LIGHT);
    DrawRect(0, 0, 1, 1);
    EXPECT_EQ(onlyDraw().info.blend, BLEND_LIGHT);
    SetBlend(BLEND_SHADE);
    EXPECT_EQ(GetBlend(), BLEND_SHADE);
}

TEST_F(RenderTest, LineIsABandOfTheLineWidthThroughPixelCentres)
{
    struct Case {
        const char *name;
        float width;
        int lastPixel;
        Point corners[4];
    };
    // The band is centred on the pixel centres, y = 5.5 and x from 0.5 to 10.5 (9.5 without the
    // end pixel), and extends half the width on every side. At width 2 that gives 4.5..6.5 across
    // and -0.5..11.5 along.
    const Case cases[] = {
        {"end point drawn", 1, 1, {{0, 5}, {11, 5}, {11, 6}, {0, 6}}},
        {"end point left out", 1, 0, {{0, 5}, {10, 5}, {10, 6}, {0, 6}}},
        {"width 2", 2, 1, {{-0.5f, 4.5f}, {11.5f, 4.5f}, {11.5f, 6.5f}, {-0.5f, 6.5f}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        headless->clearDraws();
        SetLineWidth(c.width);
        DrawLine(0, 5, 10, 5, c.lastPixel);
        const platform::DrawRecord &record = onlyDraw();
        expectCorners(record, c.corners);
        EXPECT_EQ(record.info.kind, platform::DrawKind::Line);
        // Lines are drawn untextured.
        EXPECT_EQ(record.texture, nullptr);
    }
}

TEST_F(RenderTest, LineEndsFollowRotationAndOrigin)
{
    SetOrigin(100, 0);
    SetRotation(90);
    // The end (10, 0) turns to (0, 10) and then moves by the origin, so the band runs from y = 0
    // to 11 around x = 100.5.
    DrawLine(0, 0, 10, 0);
    // The line now points down from (100, 0), one pixel wide around x = 100.5.
    expectCorners(onlyDraw(), {{101, 0}, {101, 11}, {100, 11}, {100, 0}});
}

TEST_F(RenderTest, OvalIsATriangleFanInscribedInItsRectangle)
{
    SetOrigin(5, 5);
    // With origin (5, 5), the rectangle spans x 15..55 and y 25..45, giving centre (35, 35) and
    // radii 20 and 10.
    DrawOval(10, 20, 40, 20);
    const platform::DrawRecord &record = onlyDraw();
    EXPECT_EQ(record.info.kind, platform::DrawKind::Oval);
    // The vertices form whole triangles, at least 12 of them.
    EXPECT_EQ(record.vertexCount % 3, 0);
    EXPECT_GE(record.vertexCount, 36);
    EXPECT_FLOAT_EQ(record.quad[0].x, 35); // the centre
    EXPECT_FLOAT_EQ(record.quad[0].y, 35);
    EXPECT_NEAR(record.quad[1].x, 55, 1e-4f); // the right end of the rim
    EXPECT_NEAR(record.quad[1].y, 35, 1e-4f);
    // Rim vertices 1 and 2 must satisfy ((x - 35) / 20)^2 + ((y - 35) / 10)^2 = 1.
    for (int i = 1; i < 3; ++i) {
        const float dx = (record.quad[i].x - 35) / 20, dy = (record.quad[i].y - 35) / 10;
        EXPECT_NEAR(dx * dx + dy * dy, 1, 1e-4f);
    }
}

TEST_F(RenderTest, FlipWaitsOutTheFrameBudgetInEveryMode)
{
    // Frame length on the fake clock (microseconds) -> what Flip waits; the
    // first Flip only starts counting.
    struct Case {
        int frame;
        std::int64_t wait;
    };
    // The budget is 16667 us at 60 Hz. A 2000 us frame waits 16667 - 2000 = 14667. Frames of 16667
    // us or more wait nothing. The 5000 us frame after the slow one waits the full 11667, with
    // nothing owed from before.
    const Case cases[] = {{2000, 14667}, {0, 16667}, {16000, 667}, {16667, 0}, {25000, 0},
                          {5000, 11667}};
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        // The display is reopened for each mode, and the clock is set before the first Flip so
        // every mode counts from the same start.
        ASSERT_TRUE(fullScreen ? OpenDisplay(1280, 1024, 32, 60, 0) : OpenDisplay(1024, 768, 0, 60, 0));
        headless->setClock(100);
        Flip(-1);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.frame);
            headless->advanceClockMicros(c.frame);
            const std::int64_t before = headless->micros();
            Flip(-1);
            EXPECT_EQ(headless->micros() - before, c.wait);
        }
    }
    // Flip(0) presents without pacing, and the next paced frame starts afresh.
    headless->advanceClockMicros(1000);
    std::int64_t before = headless->micros();
    Flip(0);
    EXPECT_EQ(headless->micros(), before);
    headless->advanceClockMicros(1000);
    before = headless->micros();
    Flip(-1);
    // After an unpaced Flip(0), the next paced Flip counts from itself and waits nothing.
    EXPECT_EQ(headless->micros(), before);
}

TEST_F(RenderTest, PacerTakesOversleepBackAndForgetsSlowFrames)
{
    platform::FramePacer pacer;
    // waitAt takes the current time in microseconds and returns how long to wait. The first call
    // has no earlier frame, so it returns 0.
    EXPECT_EQ(pacer.waitAt(1'000'000), 0);
    // Frame of 2 ms: waits 14.667 ms, but the sleep overshoots by 1 ms.
    EXPECT_EQ(pacer.waitAt(1'002'000), 14667);
    // The next frame began 1 ms late: its wait is 1 ms shorter.
    EXPECT_EQ(pacer.waitAt(1'017'667 + 2000), 13667);
    // A slow frame waits nothing and is not made up for by the next one.
    EXPECT_EQ(pacer.waitAt(1'100'000), 0);
    // Counted from the slow frame at 1'100'000, not from the missed deadline.
    EXPECT_EQ(pacer.waitAt(1'102'000), 14667);
    // A clock that went back starts afresh.
    EXPECT_EQ(pacer.waitAt(500), 0);
}

TEST_F(RenderTest, FlipKeepsTheRenderStateAndResetRestoresIt)
{
    SetColor(1, 2, 3);
    SetAlpha(0.25f);
    SetBlend(BLEND_LIGHT);
    SetRotation(45);
    SetScale(2, 3);
    SetOrigin(7, 8);
    Flip(-1);
    int r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    // 1 + 2 + 3: the colour survived the Flip.
    EXPECT_EQ(r + g + b, 6);
    EXPECT_EQ(GetBlend(), BLEND_LIGHT);

    // Restores white, alpha 1, BLEND_ALPHA, no rotation, scale 1 and origin (0, 0); the rectangle
    // below then lands untransformed.
    platform::resetRenderState();
    float sx = 0, sy = 0, ox = 1, oy = 1;
    GetColor(r, g, b);
    GetScale(sx, sy);
    GetOrigin(ox, oy);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(GetAlpha(), 1);
    EXPECT_EQ(GetBlend(), BLEND_ALPHA);
    EXPECT_EQ(GetRotation(), 0);
    EXPECT_EQ(sx * sy, 1);
    EXPECT_EQ(ox + oy, 0);
    DrawRect(0, 0, 2, 2);
    expectCorners(onlyDraw(), {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
}

TEST_F(RenderTest, VirtualSizeFollowsTheDisplayAndScalesTheMouse)
{
    ASSERT_TRUE(OpenDisplay(1280, 1024, 0, 60, 0));
    EXPECT_EQ(VirtualWidth(), 1280);
    EXPECT_EQ(headless->viewVirtualH(), 1024);
    SetVirtualSize(1024, 768);
    SetVirtualSize(0, 100); // ignored: no space to stretch
    EXPECT_EQ(headless->viewVirtualW(), 1024);
    headless->queue([](platform::Input &input) { input.mouseMove(640, 512); });
    PumpEvents();
    // The mouse maps from display to virtual pixels: 640 * 1024 / 1280 = 512 and 512 * 768 / 1024
    // = 384.
    EXPECT_FLOAT_EQ(MouseVirtualX(), 512);
    EXPECT_FLOAT_EQ(MouseVirtualY(), 384);
}

TEST_F(RenderTest, ClsFillsTheViewportWithTheClearColour)
{
    // The clear colour is clamped like SetColor's: 300 becomes 255 and -4 becomes 0.
    SetClsColor(10, 300, -4);
    SetViewport(5, 6, 70, 80);
    Cls();
    ASSERT_EQ(headless->clearRecords().size(), 1u);
    const platform::ClearRecord &clear = headless->clearRecords()[0];
    EXPECT_EQ(clear.r, 10);
    EXPECT_EQ(clear.g, 255);
    EXPECT_EQ(clear.b, 0);
    EXPECT_EQ(clear.viewX, 5);
    EXPECT_EQ(clear.viewY, 6);
    EXPECT_EQ(clear.viewW, 70);
    EXPECT_EQ(clear.viewH, 80);
}

TEST_F(RenderTest, ImagesMadeBeforeABackEndGetTheirTextureAtTheFirstDraw)
{
    // With no back end installed, the image keeps its pixels pending and gets no texture.
    platform::install(nullptr);
    const TImagePtr picture = image(2, 2);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->texture);
    // A back end is installed again before the draw, which is where the pending pixels become a
    // texture.
    SetUp();
    DrawImage(picture, 0, 0);
    ASSERT_TRUE(picture->texture);
    EXPECT_FALSE(picture->pendingPixels);
    EXPECT_EQ(onlyDraw().texture, picture->texture.get());
}

} // namespace
