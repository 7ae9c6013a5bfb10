/*
 * Tests a layout widget through updates under a fake mouse and the headless draw record: hover and
 * press blends with eased scale and alpha, when a click counts, inactive looks, pinning and
 * alignment, sliding and fly-in moves, and text sizing and drawing. Pictures are plain PNGs of
 * known sizes, so every expected position and size is a plain sum.
 */
#include "GuiFixture.h"

#include "gui/TGui.h"
#include "screen/TDeltaTime.h"
#include "screen/TMouse.h"

#include <cmath>

namespace {

class TGuiObjectTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Three distinct sizes: 100 x 40 for buttons, 50 x 20 and 200 x 100 for the pinning cases.
        writePicture("Game/gfx/button.png", 100, 40);
        writePicture("Game/gfx/small.png", 50, 20);
        writePicture("Game/gfx/parent.png", 200, 100);
    }

    // The pointer at (x, y), the left button held or not, then one layout update.
    void frame(TGui &gui, float x, float y, bool held = false)
    {
        mouse->x = x;
        mouse->y = y;
        mouse->leftHolded = held ? 1 : 0;
        // One update with the fixture's delta: a blend moves STEPDELTA times delta per call.
        gui.update();
    }

    // The scale the widget's picture is drawn with.
    float drawnScale(TGui &gui)
    {
        headless->clearDraws();
        gui.draw();
        const auto images = pictureDraws();
        // -1 when no picture was drawn, so a missing draw fails every scale check.
        return images.empty() ? -1.0f : images.back().info.scaleX;
    }
};

float eased(float per)
{
    // A quarter sine: eased(0.25) is about 0.383 and eased(1) is 1.
    return std::sin(per * 3.14159265f / 2);
}

TEST_F(TGuiObjectTest, HoverBlendsIntoTheOverLookEasedAndBack)
{
    // The GFX path climbs out of localized/en/gui to Game/gfx; the OVER look doubles the scale.
    const TGuiPtr gui = load("OBJECT b {\n GFX = ../../../gfx/button.png\n POSITION = \"100 100 0 0\"\n"
                             " OVER { SCALE = \"2 2\" }\n STEPDELTA = 0.25\n}\n");
    ASSERT_EQ(output, "");
    const TGuiObjectPtr b = gui->GetObject(u"b");
    EXPECT_EQ(b->dim.w, 100);
    EXPECT_EQ(b->dim.h, 40);

    // STEPDELTA 0.25 with delta 1 reaches 1 in four updates and stays there; the scale is 1 +
    // eased(per), about 1.383 after the first.
    const float hover[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float per : hover) {
        frame(*gui, 150, 120);
        EXPECT_FLOAT_EQ(b->per, per);
        EXPECT_NEAR(drawnScale(*gui), 1 + eased(per), 1e-4);
    }
    // Names match without regard to case: B finds b.
    EXPECT_TRUE(gui->overItem(u"B"));
    // Leaving blends back, then the blend is over.
    const float away[] = {0.75f, 0.5f, 0.25f};
    for (float per : away) {
        frame(*gui, 10, 10);
        EXPECT_FLOAT_EQ(b->per, per);
        EXPECT_TRUE(b->docProps);
    }
    frame(*gui, 10, 10);
    EXPECT_EQ(b->per, 0);
    // docProps is set through the blend back and cleared once per is 0.
    EXPECT_FALSE(b->docProps);
    EXPECT_FLOAT_EQ(drawnScale(*gui), 1);
    EXPECT_FALSE(gui->over);

    // A longer frame moves further: delta 2 is two nominal frames.
    delta = 2;
    frame(*gui, 150, 120);
    EXPECT_FLOAT_EQ(b->per, 0.5f);
}

TEST_F(TGuiObjectTest, WithoutAnOverLookHoverShowsNothingButIsReported)
{
    const TGuiPtr gui = load("OBJECT b { GFX = ../../../gfx/button.png POSITION = \"100 100 0 0\" }");
    // POSITION 100 100 with a 100 x 40 picture spans 100 to 200 by 100 to 140, edges included, so
    // 200.5 is out.
    frame(*gui, 200, 140); // the far corner counts
    EXPECT_EQ(gui->GetObject(u"b")->over, 1);
    EXPECT_TRUE(gui->overItem(u"b"));
    EXPECT_FLOAT_EQ(drawnScale(*gui), 1);
    frame(*gui, 200.5f, 140);
    EXPECT_FALSE(gui->overItem(u"b"));
}

TEST_F(TGuiObjectTest, AClickCountsOnReleaseWhereverThePointerIs)
{
    const TGuiPtr gui = load("OBJECT b { GFX = ../../../gfx/button.png POSITION = \"100 100 0 0\" }");
    const TGuiObjectPtr b = gui->GetObject(u"b");
    frame(*gui, 150, 120, true); // pressed on it
    EXPECT_EQ(b->holded, 1);
    EXPECT_FALSE(gui->clickedItem(u"b"));
    frame(*gui, 600, 600, true); // dragged away, still held
    // over stays set while the button is held, wherever the pointer has gone.
    EXPECT_EQ(b->over, 1);
    frame(*gui, 600, 600, false); // released off the button
    EXPECT_TRUE(gui->clickedItem(u"b"));
    frame(*gui, 600, 600, false);
    EXPECT_FALSE(gui->clickedItem(u"b")); // one update only

    // Pressed elsewhere and dragged onto the button: that counts too.
    frame(*gui, 10, 10, true);
    // Dragged onto the button while held, then released on it.
    frame(*gui, 150, 120, true);
    frame(*gui, 150, 120, false);
    EXPECT_TRUE(gui->clickedItem(u"B"));
}

TEST_F(TGuiObjectTest, AButtonWhosePictureIsLostIsSizedByItsTextAndStillClicks)
{
    const TGuiPtr gui = load("OBJECT b { GFX = ../../../gfx/gone.png POSITION = \"100 100 0 0\" TXT = Continue }\n"
                             "OBJECT bare { GFX = ../../../gfx/gone.png POSITION = \"300 300 0 0\" }\n");
    const TGuiObjectPtr b = gui->GetObject(u"b");
    // With the picture missing the size comes from the text, so the widget still has an area to be
    // clicked in.
    EXPECT_EQ(b->dim.w, TextWidth(u"Continue"));
    EXPECT_GT(b->dim.h, 0);
    frame(*gui, b->dim.cx, b->dim.cy, true);
    frame(*gui, b->dim.cx, b->dim.cy, false);
    EXPECT_TRUE(gui->clickedItem(u"b"));
    // Without a text either, nothing to size it by: it stays out of reach.
    EXPECT_EQ(gui->GetObject(u"bare")->dim.w, 0);
}

TEST_F(TGuiObjectTest, TheLaterOfTwoClickedWidgetsWins)
{
    const TGuiPtr gui = load("OBJECT first { GFX = ../../../gfx/button.png POSITION = \"100 100 0 0\" }\n"
                             "OBJECT second { GFX = ../../../gfx/button.png POSITION = \"120 110 0 0\" }");
    // (150, 120) lies in both: first spans 100 to 200, second 120 to 220 across and 110 to 150
    // down.
    frame(*gui, 150, 120, true);
    frame(*gui, 150, 120, false);
    // The later widget takes the layout's click; the first keeps its own clicked flag, but
    // clickedItem answers from the layout's click only.
    EXPECT_EQ(gui->click, gui->GetObject(u"second"));
    EXPECT_TRUE(gui->GetObject(u"first")->clicked);
    EXPECT_FALSE(gui->clickedItem(u"first"));
}

TEST_F(TGuiObjectTest, AnInactiveWidgetIgnoresTheMouseAndShowsItsUnactiveLook)
{
    const TGuiPtr gui = load(
        "OBJECT b { GFX = ../../../gfx/button.png POSITION = \"100 100 0 0\" UNACTIVE { RGB = \"90 90 90\" } }\n"
        "OBJECT c { GFX = ../../../gfx/button.png POSITION = \"300 100 0 0\" RGB = \"200 10 10\" }");
    const TGuiObjectPtr b = gui->GetObject(u"b");
    const TGuiObjectPtr c = gui->GetObject(u"c");
    // Both made inactive: b has an UNACTIVE look, c has none.
    b->SetState(1, 0);
    c->SetState(1, 0);
    frame(*gui, 150, 120, true);
    frame(*gui, 150, 120, false);
    EXPECT_FALSE(b->over || b->clicked || gui->click || gui->over);
    headless->clearDraws();
    gui->draw();
    const auto images = pictureDraws();
    // Pictures are drawn in declaration order, b then c.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].info.r, 90);  // the unactive look
    EXPECT_EQ(images[1].info.r, 200); // no unactive look: the standard one

    // Active again: the standard look, and the mouse counts again.
    b->SetState(1, 1);
    frame(*gui, 150, 120);
    EXPECT_TRUE(gui->overItem(u"b"));
    headless->clearDraws();
    gui->draw();
    // 255 is the untinted colour: b sets no RGB of its own.
    EXPECT_EQ(pictureDraws()[0].info.r, 255);
}

TEST_F(TGuiObjectTest, PinnedWidgetsAlignAgainstTheirTarget)
{
    // Expected top-left of the child per ALIGN. LEFT: x = 100 + 5 = 105, and y centres 20 in 100,
    // 200 + 40 + 6 = 246.
    struct Case {
        const char *align;
        float x, y;
    };
    // Parent hit rectangle (100, 200, 200 x 100); child 50 x 20 with ADDDIM (5, 6).
    const Case cases[] = {
        {"LEFT", 100 + 5, 200 + 50 - 10 + 6},
        {"UP", 100 + 100 - 25 + 5, 200 + 6},
        {"DOWN", 100 + 100 - 25 + 5, 200 + 100 - 20 + 6},
        {"RIGHT", 100 + 200 - 50 + 5, 200 + 50 - 10 + 6},
        // No alignment: own placement plus the target's placement and offset.
        {"NONE", 7 + 5 + 97 + 3, 9 + 6 + 196 + 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.align);
        // The child comes first: a pin may name a widget declared later.
        const TGuiPtr gui = load(
            std::string("OBJECT child {\n GFX = ../../../gfx/small.png\n POSITION = \"7 9 0 0\"\n"
                        " ADDDIM = \"5 6 0 0\"\n PINTO = parent\n ALIGN = ") +
            c.align +
            "\n}\nOBJECT parent {\n GFX = ../../../gfx/parent.png\n POSITION = \"97 196 0 0\"\n"
            " ADDDIM = \"3 4 0 0\"\n}\n");
        ASSERT_EQ(output, "");
        const TGuiObjectPtr child = gui->GetObject(u"child");
        const TGuiObjectPtr parent = gui->GetObject(u"parent");
        // The parent's rectangle is its POSITION plus its ADDDIM: 97 + 3 and 196 + 4.
        EXPECT_EQ(parent->dim.x, 100);
        EXPECT_EQ(parent->dim.y, 200);
        EXPECT_EQ(child->pinTo.lock(), parent);
        // Pinning makes the child one of the parent's objects.
        ASSERT_EQ(parent->objects.size(), 1u);
        EXPECT_FLOAT_EQ(child->dim.x, c.x);
        EXPECT_FLOAT_EQ(child->dim.y, c.y);
        // cx and cy are the centre: half of 50 x 20 added to x and y.
        EXPECT_FLOAT_EQ(child->dim.cx, c.x + 25);
        EXPECT_FLOAT_EQ(child->dim.cy, c.y + 10);
    }
}

TEST_F(TGuiObjectTest, APinToNothingLeavesTheWidgetWhereItIs)
{
    const TGuiPtr gui = load("OBJECT child { GFX = ../../../gfx/small.png POSITION = \"7 9 0 0\" "
                             "PINTO = nobody ALIGN = LEFT }");
    // The missing name is reported in upper case, with the layout's path.
    EXPECT_EQ(output, "ERROR: Couldn't find object 'NOBODY' in 'Game/localized/en/gui/test.gui'!\n");
    const TGuiObjectPtr child = gui->GetObject(u"child");
    EXPECT_FALSE(child->pinTo.lock());
    // Aligned but not pinned: the rectangle stays as it was made (at 0, 0).
    EXPECT_EQ(child->dim.x, 0);
    // An unpinned widget can still be placed by hand.
    child->SetMyPosition(40, 50);
    EXPECT_EQ(child->GetX(), 40);
}

TEST_F(TGuiObjectTest, SlidingMovesTheDrawingNotTheHitRectangle)
{
    const TGuiPtr gui = load("OBJECT b { GFX = ../../../gfx/button.png POSITION = \"100 100 0 0\" }");
    const struct {
        float t, x;
    } cases[] = {{0, 150 - 300}, {0.5f, 150 - 150}, {1, 150}};
    for (const auto &c : cases) {
        gui->VectorMe(-300, 0, c.t);
        headless->clearDraws();
        gui->draw();
        EXPECT_FLOAT_EQ(pictureDraws().at(0).info.x, c.x) << c.t;
    }
    gui->VectorMe(-300, 0, 0);
    frame(*gui, 150, 120); // home still answers the mouse
    EXPECT_TRUE(gui->overItem(u"b"));
}

TEST_F(TGuiObjectTest, AFlyInWaitsOnTheGameClockThenFollowsItsCurve)
{
    const TGuiPtr gui = load("OBJECT b { GFX = ../../../gfx/button.png POSITION = \"100 100 0 0\" }");
    const TGuiObjectPtr b = gui->GetObject(u"b");
    // From x -400 to 0 through -300 and -100, stepping 0.25 per update after a delay of 500 ms of
    // game time.
    b->MoveMeFromTo(-400, 0, 0, 0, -300, 0, -100, 0, 0.25f, 500);
    tick(300);
    frame(*gui, 0, 0);
    // 300 ms into the 500 ms delay: hidden and still at its start.
    EXPECT_EQ(b->alpha, 0);
    EXPECT_EQ(b->VX, -400);
    // A paused game clock pauses the delay.
    PauseGameTime();
    tick(1000);
    frame(*gui, 0, 0);
    // Paused time does not count: still 300 ms.
    EXPECT_EQ(b->alpha, 0);
    ResumeGameTime();
    tick(150);
    frame(*gui, 0, 0);
    // 450 ms: still waiting.
    EXPECT_EQ(b->p, 0);
    tick(100);
    frame(*gui, 0, 0); // 550 ms of game time: moving
    // 550 ms: the first step, p 0.25, with alpha eased like the blends.
    EXPECT_FLOAT_EQ(b->p, 0.25f);
    EXPECT_NEAR(b->alpha, eased(0.25f), 1e-5);
    const float q = 0.75f, p = 0.25f;
    // A cubic Bézier through -400, -300, -100 and 0: at p 0.25 it is -168.75 - 126.5625 - 14.0625
    // = -309.375.
    EXPECT_NEAR(b->VX, -400 * q * q * q - 900 * q * q * p - 300 * q * p * p, 1e-3);
    // Three more steps of 0.25 bring p to 1 and end the move.
    for (int i = 0; i < 3; ++i)
        frame(*gui, 0, 0);
    EXPECT_EQ(b->isMoving, 0);
    EXPECT_EQ(b->VX, 0);
    EXPECT_FLOAT_EQ(b->alpha, 1);
    // The hit rectangle never moved.
    EXPECT_EQ(b->dim.x, 100);
}

TEST_F(TGuiObjectTest, TextWidgetsAreSizedByTheirFontOrTheCurrentOne)
{
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::create_directories(root / "Game/gfx/fonts");
    // Copied into the program folder so that the layout's relative FONT path finds it.
    std::filesystem::copy_file(dejavu, root / "Game/gfx/fonts/font.ttf");
    // No current font before reading, so plain can only be measured in big's font.
    SetFont(nullptr);
    const TGuiPtr gui = load("OBJECT big { TXT = \"Hello there\" FONT = \"../../../gfx/fonts/font.ttf|40\" }\n"
                             "OBJECT plain { TXT = \"Hello there\" }\n");
    SetFont(LoadFont(u"Game/gfx/fonts/font.ttf", 40));
    const int w40 = TextWidth(u"Hello there");
    SetFont(nullptr);
    const TGuiObjectPtr big = gui->GetObject(u"big");
    EXPECT_EQ(big->dim.w, w40);
    // Measured in the font current while reading: big's font, set just before.
    EXPECT_EQ(gui->GetObject(u"plain")->dim.w, w40);
    // A second layout, read after the reset, measures plain in the font current then, not at 40.
    const TGuiPtr other = load("OBJECT plain { TXT = \"Hello there\" }", "other.gui");
    EXPECT_EQ(other->GetObject(u"plain")->dim.w, TextWidth(u"Hello there"));
}

TEST_F(TGuiObjectTest, TextIsCentredWithItsShadowAndOutline)
{
    SetFont(nullptr);
    const TGuiPtr gui = load("OBJECT t { TXT = Hi POSITION = \"100 100 0 0\" TEXTSHADOW = \"3 2 0.5\" "
                             "TEXTRGB = \"10 20 30\" }\n"
                             "OBJECT o { TXT = Hi POSITION = \"300 100 0 0\" TEXTOUTLINE = \"200 0 0\" "
                             "TEXTADDDIM = \"0 10 0 0\" }");
    const float w = static_cast<float>(TextWidth(u"Hi")), h = static_cast<float>(TextHeight(u"Hi"));
    // The layout alpha multiplies each text's alpha: the shadow's 0.5 becomes 0.4.
    gui->setGuiAlpha(0.8f);
    headless->clearDraws();
    gui->draw();
    const auto texts = drawnTexts();
    // Seven runs: t's shadow and text, then o's four outline copies and its text.
    ASSERT_EQ(texts.size(), 7u);
    // t: the shadow 3 right and 2 down, in black at shadow alpha x widget alpha.
    const float tx = 100 + w / 2 - static_cast<int>(w) / 2, ty = 100 + h / 2 - static_cast<int>(h) / 2;
    EXPECT_EQ(texts[0].r, 0);
    EXPECT_FLOAT_EQ(texts[0].alpha, 0.4f);
    EXPECT_FLOAT_EQ(texts[0].x, tx + 3);
    EXPECT_FLOAT_EQ(texts[0].y, ty + 2);
    EXPECT_EQ(texts[1].r, 10);
    EXPECT_FLOAT_EQ(texts[1].alpha, 0.8f);
    EXPECT_FLOAT_EQ(texts[1].x, tx);
    // o: four outline copies one pixel off on the diagonals, then the text.
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(texts[k].r, 200) << k;
    // o lies 200 right of t and TEXTADDDIM puts it 10 lower; the first outline copy is one up and
    // left of that.
    EXPECT_FLOAT_EQ(texts[2].x, texts[1].x + 200 - 1);
    EXPECT_FLOAT_EQ(texts[2].y, texts[1].y + 10 - 1);
    EXPECT_FLOAT_EQ(texts[5].x, texts[1].x + 200 + 1);
    EXPECT_EQ(texts[6].r, 255);
    EXPECT_FLOAT_EQ(texts[6].x, texts[1].x + 200);
}

TEST_F(TGuiObjectTest, PressingCrossFadesToTheClickLook)
{
    writePicture("Game/gfx/down.png", 100, 40);
    // STEPDELTA 0.5: one held update takes the press blend to 0.5.
    const TGuiPtr gui = load("OBJECT b { GFX = ../../../gfx/button.png POSITION = \"100 100 0 0\" "
                             "CLICK { GFX = ../../../gfx/down.png } STEPDELTA = 0.5 }");
    frame(*gui, 150, 120, true);
    headless->clearDraws();
    gui->draw();
    auto images = pictureDraws();
    ASSERT_EQ(images.size(), 2u);
    // Held: the standard picture fades out as the click picture fades in.
    EXPECT_NEAR(images[0].info.alpha, 1 - eased(0.5f), 1e-5);
    // Both pictures share the blend: about 0.293 for the standard one and 0.707 for the click one.
    EXPECT_NEAR(images[1].info.alpha, eased(0.5f), 1e-5);
    EXPECT_NE(images[0].info.image, images[1].info.image);
}

} // namespace
