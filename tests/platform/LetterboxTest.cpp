/*
 * Checks how SetLetterbox fits a fixed design area into the opened display, in bordered and plain
 * modes. Each test opens a display on the headless back end, sets the letterbox, then reads the
 * virtual size, offsets, viewport and origin, or the back end's recorded draws and clears.
 * Bordered mode keeps the design's proportions by widening the virtual screen on one axis and
 * centring the design area in it; plain mode makes the virtual size the design size whatever the
 * display's proportions.
 */
#include "HeadlessFixture.h"
#include "platform/HeadlessBackend.h"
#include "platform/Input.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class LetterboxTest : public HeadlessTest {
protected:
    void moveMouse(float realX, float realY)
    {
        // [=] copies the coordinates into the queued callback, which runs later during PumpEvents.
        headless->queue([=](platform::Input &input) { input.mouseMove(realX, realY); });
        PumpEvents();
    }

};

TEST_F(LetterboxTest, FitsTheDesignAreaIntoTheDisplay)
{
    struct Case {
        int displayW, displayH;
        float w, h;
        int mode;
        float virtualW, virtualH, offsetX, offsetY;
        int viewX, viewY, viewW, viewH;
    };
    // Bordered scale is the smaller of the two ratios: 1280/1024 = 1.25 beats 1024/768, so virtual
    // height is 1024 / 1.25 = 819.2 and each band is (819.2 - 768) / 2 = 25.6. Viewport offsets
    // truncate (25.6 to 25) while sizes round up (700.2 to 701).
    const Case cases[] = {
        // 4:3 design on a 5:4 display: scale 1.25, bands above and below.
        {1280, 1024, 1024, 768, LETTERBOX_BORDERED, 1024, 819.2f, 0, 25.6f, 0, 25, 1024, 768},
        // On a wide display: scale 1.40625, bands left and right.
        {1920, 1080, 1024, 768, LETTERBOX_BORDERED, 1365.333f, 768, 170.6667f, 0, 170, 0, 1024, 768},
        {1024, 768, 1024, 768, LETTERBOX_BORDERED, 1024, 768, 0, 0, 0, 0, 1024, 768},
        // Plain mode stretches whatever the proportions.
        {1920, 1080, 1366, 768, LETTERBOX_PLAIN, 1366, 768, 0, 0, 0, 0, 1366, 768},
        {1024, 768, 1000.5f, 700.2f, LETTERBOX_PLAIN, 1000.5f, 700.2f, 0, 0, 0, 0, 1001, 701},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayW << "x" << c.displayH << " mode " << c.mode);
        // Each case reopens the display on the same fixture, so the new display and letterbox must
        // replace the previous ones.
        ASSERT_TRUE(OpenDisplay(c.displayW, c.displayH, 32, 60, 0));
        SetLetterbox(c.w, c.h, c.mode);
        EXPECT_NEAR(VirtualWidth(), c.virtualW, 1e-3f);
        EXPECT_NEAR(VirtualHeight(), c.virtualH, 1e-3f);
        EXPECT_NEAR(LetterboxOffsetX(), c.offsetX, 1e-3f);
        EXPECT_NEAR(LetterboxOffsetY(), c.offsetY, 1e-3f);
        int x = -1, y = -1, w = -1, h = -1;
        GetViewport(x, y, w, h);
        EXPECT_EQ(x, c.viewX);
        EXPECT_EQ(y, c.viewY);
        EXPECT_EQ(w, c.viewW);
        EXPECT_EQ(h, c.viewH);
        float ox = -1, oy = -1;
        GetOrigin(ox, oy);
        EXPECT_FLOAT_EQ(ox, c.offsetX);
        EXPECT_FLOAT_EQ(oy, c.offsetY);
    }
}

TEST_F(LetterboxTest, DesignCoordinatesAndMouseMeetOnScreen)
{
    ASSERT_TRUE(OpenDisplay(1280, 1024, 32, 60, 0));
    SetLetterbox(1024, 768, LETTERBOX_BORDERED);
    // The origin adds to the letterbox offset: 0 + 171 across, and 25.6 + 0 down from the band
    // above.
    LetterboxOrigin(171, 0);
    DrawRect(0, 0, 10, 10);
    ASSERT_EQ(headless->draws().size(), 1u);
    EXPECT_FLOAT_EQ(headless->draws()[0].quad[0].x, 171);
    EXPECT_FLOAT_EQ(headless->draws()[0].quad[0].y, 25.6f);

    // Real (640, 537) is virtual (512, 429.6), design (512, 404).
    moveMouse(640, 537);
    // The 171 origin is not taken off the mouse; only the 25.6 band is removed from y.
    EXPECT_FLOAT_EQ(LetterboxMouseX(), 512);
    EXPECT_NEAR(LetterboxMouseY(), 404, 1e-3f);
}

TEST_F(LetterboxTest, BorderedClearPaintsTheBandsAndThenTheDesignArea)
{
    ASSERT_TRUE(OpenDisplay(1920, 1080, 32, 60, 0));
    SetClsColor(10, 20, 30);
    SetLetterbox(1024, 768, LETTERBOX_BORDERED);
    // Setting a bordered letterbox already clears once, in black, before any LetterboxCls.
    ASSERT_EQ(headless->clearRecords().size(), 1u);
    EXPECT_EQ(headless->clearRecords()[0].r, 0); // the border colour
    // clearDraws must empty the clear records too, or the count below would be 3.
    headless->clearDraws();

    LetterboxCls();
    const auto &clears = headless->clearRecords();
    ASSERT_EQ(clears.size(), 2u);
    // The whole virtual screen (1365.33 x 768, rounded up, one more) in black...
    EXPECT_EQ(clears[0].r + clears[0].g + clears[0].b, 0);
    EXPECT_EQ(clears[0].viewX, 0);
    EXPECT_EQ(clears[0].viewW, 1367);
    EXPECT_EQ(clears[0].viewH, 769);
    // ...then the design area in the game's clear colour, which stays the game's.
    EXPECT_EQ(clears[1].r, 10);
    // x 170 is the 170.667 band offset truncated.
    EXPECT_EQ(clears[1].viewX, 170);
    EXPECT_EQ(clears[1].viewW, 1024);
    int r = 0, g = 0, b = 0;
    // The stored clear colour must still be the game's after the black band clear.
    GetClsColor(r, g, b);
    EXPECT_EQ(b, 30);
}

TEST_F(LetterboxTest, PlainClearIsOneClearOfTheViewport)
{
    ASSERT_TRUE(OpenDisplay(1024, 768, 0, 60, 0));
    SetLetterbox(1024, 768, LETTERBOX_PLAIN);
    // Plain mode clears nothing when set; the only clear comes from LetterboxCls.
    EXPECT_EQ(headless->clears(), 0);
    LetterboxCls();
    EXPECT_EQ(headless->clears(), 1);
}

TEST_F(LetterboxTest, BorderedWithoutADisplayStretchesInsteadOfDividingByZero)
{
    // No display has been opened, so there is no size to scale against.
    SetLetterbox(1024, 768, LETTERBOX_BORDERED);
    EXPECT_EQ(VirtualWidth(), 1024);
    EXPECT_EQ(VirtualHeight(), 768);
    EXPECT_EQ(LetterboxOffsetX(), 0);
    EXPECT_EQ(LetterboxOffsetY(), 0);
}

} // namespace
