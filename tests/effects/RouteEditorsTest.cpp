#include "EffectsFixture.h"

#include "effects/RouteEditors.h"
#include "effects/TCreatures.h"
#include "gui/TDim.h"
#include "platform/Input.h"
#include "screen/Globals.h"
#include "screen/TMouse.h"

#include <string>

namespace {

// The designers' two route editors driven frame by frame: keys through the
// headless input, the mouse state set as its per-frame update would leave it,
// and the printed route captured from the standard output.
class RouteEditorsTest : public EffectsFixture {
protected:
    void start(bool withFlagFile)
    {
        if (withFlagFile)
            writeFile("cheats.txt", "");
        initGlobals();
        ASSERT_EQ(cheats != 0, withFlagFile);
        ResetCreatures();
        delta = 1;
    }

    void TearDown() override
    {
        ResetCreatures();
        cheats = 0;
        EffectsFixture::TearDown();
    }

    void press(int key)
    {
        headless->pressKey(key);
        PumpEvents();
    }
    void hold(int key, bool down)
    {
        headless->queue([key, down](platform::Input &input) {
            if (down)
                input.keyDown(key);
            else
                input.keyUp(key);
        });
        PumpEvents();
    }
    // The mouse as one frame's update leaves it: moved to (x, y) from where it was.
    void mouseAt(float x, float y, int left = 0, int rightPressed = 0)
    {
        mouse->vx = x - mouse->x;
        mouse->vy = y - mouse->y;
        mouse->x = x;
        mouse->y = y;
        mouse->leftHolded = left;
        mouse->rightPressed = rightPressed;
    }
    // One frame of the fireflies (and so of the route editor); what it printed.
    std::string fireflyFrame()
    {
        testing::internal::CaptureStdout();
        TFireFly.DrawAll();
        return testing::internal::GetCapturedStdout();
    }
    std::string pointsFrame()
    {
        testing::internal::CaptureStdout();
        PointsEditor.Update();
        PointsEditor.Draw();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(RouteEditorsTest, RouteEditorBuildsDragsClosesAndPrintsARoute)
{
    start(true);
    // A right click with no route does nothing.
    mouseAt(50, 50, 0, 1);
    EXPECT_EQ(fireflyFrame(), "");
    EXPECT_TRUE(TFireFly.list.empty());

    // A fires the amulet in play: it adds nothing.
    mouseAt(10, 10);
    press(KEY_A);
    fireflyFrame();
    EXPECT_TRUE(TFireFly.editRoute.empty());

    // R adds points at the mouse, each new curve's control half-way from the last point.
    for (auto [x, y] : {std::pair{100.0f, 200.0f}, {300.0f, 200.0f}, {300.0f, 400.0f}}) {
        mouseAt(x, y);
        press(KEY_A + ('R' - 'A'));
        fireflyFrame();
    }
    ASSERT_EQ(TFireFly.editRoute.size(), 3u);
    EXPECT_EQ(TFireFly.editRoute[1].w, 200);
    EXPECT_EQ(TFireFly.editRoute[2].h, 300);

    // The left button drags the point under the mouse, then the control under it,
    // by the mouse's motion, until released.
    struct Drag {
        float fromX, fromY, byX, byY;
    };
    for (const Drag &d : {Drag{300, 200, 10, -5}, Drag{300, 300, -20, 0}}) {
        mouseAt(d.fromX, d.fromY, 1);
        fireflyFrame();
        mouseAt(d.fromX + d.byX, d.fromY + d.byY, 1);
        fireflyFrame();
        mouseAt(d.fromX + d.byX, d.fromY + d.byY, 0);
        fireflyFrame();
        mouseAt(d.fromX + 2 * d.byX, d.fromY + 2 * d.byY, 0); // released: no longer follows
        fireflyFrame();
    }
    EXPECT_EQ(TFireFly.editRoute[1].x, 310);
    EXPECT_EQ(TFireFly.editRoute[1].y, 195);
    EXPECT_EQ(TFireFly.editRoute[2].w, 280);
    EXPECT_EQ(TFireFly.editRoute[2].h, 300);

    // A right click closes the loop on the first point, flies a test firefly on
    // it and prints the route, then an empty line.
    mouseAt(0, 0, 0, 1);
    const std::string printed = fireflyFrame();
    EXPECT_EQ(printed, "Dims {\n"
                       "\ti = 3\n"
                       "\td0 = 100.000000, 200.000000, 0.00000000, 0.00000000\n"
                       "\td1 = 310.000000, 195.000000, 200.000000, 200.000000\n"
                       "\td2 = 100.000000, 200.000000, 280.000000, 300.000000\n"
                       "}\n"
                       "\n");
    EXPECT_TRUE(TFireFly.editRoute.empty());
    ASSERT_EQ(TFireFly.list.size(), 1u);
    const TFireFlyOne &fly = TFireFly.list.front();
    EXPECT_EQ(fly.speed, 0.01f);
    EXPECT_EQ(fly.scale, 0.5f);
    EXPECT_EQ(fly.r * 65536 + fly.g * 256 + fly.b, 250 * 65536 + 200 * 256 + 50);

    // Saved to a file, the text reads back as the same route.
    writeFile("route.txt", printed);
    const std::vector<TDim> route = LoadDims(u"route.txt");
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route[1].x, 310);
    EXPECT_EQ(route[2].x, 100);
    EXPECT_EQ(route[2].w, 280);
}

TEST_F(RouteEditorsTest, PointsEditorAddsNudgesSizesRemovesAndPrints)
{
    start(true);
    mouseAt(10.7f, 20.2f);
    press(81); // Q
    EXPECT_EQ(pointsFrame(), "xy = 10, 20\nlist: 1\n");
    mouseAt(50, 60);
    press(81);
    EXPECT_EQ(pointsFrame(), "xy = 50, 60\nlist: 2\n");

    // The arrows alone move the play screen's cursor, not the point.
    hold(KEY_RIGHT, true);
    pointsFrame();
    hold(KEY_RIGHT, false);
    EXPECT_EQ(PointsEditor.points[1].x, 50);

    // With Shift the arrows move the last point one pixel a frame while held;
    // with left Ctrl too they size its ellipse, never below 0.
    hold(KEY_SHIFT, true);
    struct Step {
        bool ctrl;
        int key, frames;
    };
    const Step steps[] = {
        {false, KEY_RIGHT, 3}, {false, KEY_DOWN, 2}, {false, KEY_UP, 1},   {false, KEY_LEFT, 1},
        {true, KEY_RIGHT, 4},  {true, KEY_LEFT, 6},  {true, KEY_RIGHT, 2}, {true, KEY_UP, 5},
        {true, KEY_DOWN, 2},
    };
    for (const Step &s : steps) {
        hold(KEY_LCONTROL, s.ctrl);
        hold(s.key, true);
        for (int k = 0; k < s.frames; ++k)
            pointsFrame();
        hold(s.key, false);
    }
    hold(KEY_LCONTROL, false);
    hold(KEY_SHIFT, false);
    const TDim &moved = PointsEditor.points[1];
    EXPECT_EQ(moved.x, 52);
    EXPECT_EQ(moved.y, 61);
    EXPECT_EQ(moved.w, 2);
    EXPECT_EQ(moved.h, 3);
    EXPECT_EQ(PointsEditor.points[0].x, 10);

    // Each point is drawn: a line from the one before, a dot and its ellipse.
    headless->clearDraws();
    pointsFrame();
    int ovals = 0;
    for (const platform::DrawRecord &record : headless->draws()) {
        EXPECT_EQ(record.info.r * 65536 + record.info.g * 256 + record.info.b, 0xFF00FF);
        ovals += record.info.kind == platform::DrawKind::Oval;
    }
    EXPECT_EQ(ovals, 2);

    // Backspace takes the last point back and the arrows go on with the one before.
    press(KEY_BACKSPACE);
    pointsFrame();
    hold(KEY_SHIFT, true);
    hold(KEY_RIGHT, true);
    pointsFrame();
    hold(KEY_RIGHT, false);
    hold(KEY_SHIFT, false);
    press(83); // S
    EXPECT_EQ(pointsFrame(), "Dims {\n"
                             "\ti = 1\n"
                             "\td0 = 11.0000000, 20.0000000, 0.00000000, 0.00000000\n"
                             "}\n"
                             " \n");

    // C starts a new list; Backspace on it and the arrows do nothing.
    press(67);
    press(KEY_BACKSPACE);
    hold(KEY_LEFT, true);
    pointsFrame();
    hold(KEY_LEFT, false);
    press(83);
    EXPECT_EQ(pointsFrame(), "Dims {\n\ti = 0\n}\n \n");
}

TEST_F(RouteEditorsTest, WithoutTheFlagFileKeysAndClicksReachNeitherEditor)
{
    start(false);
    std::vector<TDim> route = {CreateDim4(0, 0, 0, 0), CreateDim4(100, 0, 50, 0)};
    TFireFly.AddFireFly(route, 0.01f, 1, 255, 0, 0);
    headless->clearDraws();
    std::string printed;
    for (int key : {KEY_A + ('R' - 'A'), KEY_A + ('R' - 'A'), 81, 81, 83}) {
        mouseAt(100, 100 + static_cast<float>(key), 1, 1);
        press(key);
        printed += fireflyFrame() + pointsFrame();
    }
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(TFireFly.editRoute.empty());
    EXPECT_TRUE(PointsEditor.points.empty());
    EXPECT_EQ(TFireFly.list.size(), 1u);
    EXPECT_TRUE(headless->draws().empty()); // the firefly has no picture here
}

} // namespace
