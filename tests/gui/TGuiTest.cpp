/*
 * Tests the GUI description reader and the layout it builds. Each test loads text through the
 * fixture's load helper, then checks both the exact diagnostics the fixture collects in output and
 * the widgets that result. ReaderCases runs a table of small descriptions, each paired with its
 * expected printout and a check run on the built TGui. The later tests cover the nesting limit,
 * tokenising, missing files and widgets, operations on a whole layout, the cheat-key reload and
 * keyboard focus. Input is driven by queueing events on the headless platform; each frame then
 * calls PumpEvents, UpdateKeyNav and TGui::update in that order.
 */
#include "GuiFixture.h"

#include "gui/TGui.h"
#include "screen/KeyNav.h"
#include "screen/TMouse.h"

#include <functional>

namespace {

// Adds nothing to GuiFixture; TEST_F takes its suite name from this class.
class TGuiTest : public GuiFixture {};

// The reader against small descriptions: what it prints and what it builds.
TEST_F(TGuiTest, ReaderCases)
{
    // One row of the table: what labels the case in failure traces, description is the whole .gui
    // text, printed is the exact output expected (empty when the reader must stay silent), and
    // check inspects the layout that was built.
    struct Case {
        const char *what;
        const char *description;
        const char *printed;
        std::function<void(TGui &)> check;
    };
    const Case cases[] = {
        {"quotes keep blanks, join what follows and swallow line breaks and ;",
         "OBJECT a {\n\tTXT = \"Hello world\"\n}\n"
         "OBJECT b {\n\tTXT = \"a\"b\n}\n"
         "OBJECT c {\n\tTXT = \"one;\ntwo\"\n}\n",
         "",
         [](TGui &gui) {
             // Quoted text keeps its inner blank, and a token glued to the closing quote joins it,
             // so "a"b gives ab. A line break or ; inside quotes vanishes, so one; and two join as
             // onetwo.
             EXPECT_EQ(gui.FindObject(u"a")->standardProps->txt, u"Hello world");
             EXPECT_EQ(gui.FindObject(u"b")->standardProps->txt, u"ab");
             EXPECT_EQ(gui.FindObject(u"c")->standardProps->txt, u"onetwo");
         }},
        {"; separates tokens",
         "OBJECT a { ALPHA = 0.5;RGB = \"1 2 3\" }",
         "",
         [](TGui &gui) {
             // The ; splits 0.5 from RGB even with no blank between them, so both values are read.
             const TProperties &s = *gui.FindObject(u"a")->standardProps;
             EXPECT_FLOAT_EQ(s.alpha->a, 0.5f);
             EXPECT_EQ(s.rgb->g, 2);
         }},
        {"text after ; is read on, not skipped as a comment",
         "OBJECT a {\n\tALPHA = 0.5 ; this is a note\n}\nOBJECT b { TXT = x }\n",
         "ERROR: Expected '=' or '{' but is found in line 2!\n"
         "ERROR: No data for object 'A'!\n",
         [](TGui &gui) {
             // The ; starts no comment: 'this' is read as the next key and 'is' stands where = or
             // { must be, so a is dropped. Reports name the object in upper case. b, after the
             // failure, still loads.
             EXPECT_FALSE(gui.FindObject(u"a"));
             EXPECT_TRUE(gui.FindObject(u"b"));
         }},
        {"POSITION in quotes",
         "OBJECT a {\n\tTXT = x\n\tPOSITION = \"312 600 7 8\"\n}\n",
         "",
         [](TGui &gui) {
             // The quoted POSITION puts all four numbers into standardProps->dim.
             const TGuiObject &a = *gui.FindObject(u"a");
             EXPECT_EQ(a.standardProps->dim.x, 312);
             EXPECT_EQ(a.standardProps->dim.y, 600);
             EXPECT_EQ(a.standardProps->dim.w, 7);
             EXPECT_EQ(a.dim.x, 312); // the size comes from the text, not from POSITION
             EXPECT_NE(a.dim.w, 7);
         }},
        {"POSITION without quotes fails on the third number",
         "OBJECT a {\n\tTXT = x\n\tPOSITION = 312 600 0 0\n}\nOBJECT b { TXT = y }\n",
         "ERROR: Expected '=' or '{' but 0 found in line 3!\n"
         "ERROR: No data for object 'A'!\n",
         [](TGui &gui) {
             // Unquoted, POSITION takes only 312 as its value, 600 is read as a new key, and the
             // first 0 stands where = or { must be.
             EXPECT_FALSE(gui.FindObject(u"a"));
             EXPECT_TRUE(gui.FindObject(u"b"));
         }},
        {"GFX=a.png without blanks is one token",
         "OBJECT a {\n\tGFX=a.png\n\tPOSITION = \"1 2 0 0\"\n}\n",
         "ERROR: Expected '=' or '{' but POSITION found in line 3!\n"
         "ERROR: No data for object 'A'!\n",
         [](TGui &gui) { EXPECT_TRUE(gui.objects.empty()); }},
        {"the last widget closes without a final line break",
         "OBJECT a { TXT = x }",
         "",
         [](TGui &gui) { EXPECT_TRUE(gui.FindObject(u"a")); }},
        {"a block left open drops its widget only",
         "OBJECT a {\n\tTXT = x\n}\nOBJECT b {\n\tOVER {\n\t\tRGB = \"1 2 3\"\n",
         "ERROR: Not enough tokens in line 5!\n"
         "ERROR: No data for object 'B'!\n",
         [](TGui &gui) {
             // The OVER block never closes, so the reader runs out of tokens and reports the line
             // where that block opened. Only b is dropped; a, closed earlier, survives.
             EXPECT_TRUE(gui.FindObject(u"a"));
             EXPECT_FALSE(gui.FindObject(u"b"));
         }},
        {"a failing nested block reports at every level",
         "OBJECT a {\n\tOVER {\n\t\tINNER {\n\t\t\tX Y\n\t\t}\n\t}\n}\nOBJECT b { TXT = y }\n",
         "ERROR: Expected '=' or '{' but Y found in line 4!\n"
         "ERROR: Not enough tokens in line 3!\n"
         "ERROR: Not enough tokens in line 2!\n"
         "ERROR: No data for object 'A'!\n",
         [](TGui &gui) {
             // X is read as a key and Y fails it. Each enclosing block then adds a report for the
             // line where it opened, innermost first (4, 3, 2), before the object itself is
             // dropped.
             EXPECT_FALSE(gui.FindObject(u"a"));
             EXPECT_TRUE(gui.FindObject(u"b"));
         }},
        {"a declaration cut short",
         "OBJECT a { TXT = x }\nOBJECT b {",
         "ERROR: Not enough tokens in object declaration!\n",
         [](TGui &gui) { EXPECT_EQ(gui.objects.size(), 1u); }},
        {"an unknown state class",
         "OBJECT a {\n\tTXT = x\n\tOVER = nope\n}\n",
         "ERROR: Couldn't find properties class 'nope'!\n",
         [](TGui &gui) {
             // OVER = nope names no known class: the error is printed, but a still loads, with no
             // state entry at all.
             const TGuiObject &a = *gui.FindObject(u"a");
             EXPECT_TRUE(a.properties.empty());
             EXPECT_FALSE(a.GetPropertiesByAction(ACTION_OVER));
         }},
        {"} in place of a value closes the block",
         "OBJECT a { TXT = x RGB = }\nOBJECT b { TXT = y }",
         "",
         [](TGui &gui) {
             // A } where RGB's value should be closes a's block and leaves RGB unset; reading then
             // goes on with b.
             EXPECT_EQ(gui.FindObject(u"a")->standardProps->rgb->r, 255); // the default
             EXPECT_TRUE(gui.FindObject(u"b"));
         }},
        {"an empty quoted value takes the next token",
         "OBJECT a { TXT = \"\" RGB = \"1 2 3\" }",
         "ERROR: Expected '=' or '{' but 1 2 3 found in line 1!\n"
         "ERROR: No data for object 'A'!\n",
         [](TGui &gui) { EXPECT_TRUE(gui.objects.empty()); }},
        {"classes, state blocks and ids in any case",
         "PROPCLASS pressedLook {\n\tSCALE = \"0.95 0.95\"\n}\n"
         "object startButton {\n\tTXT = Play\n\tOVER {\n\t\tRGB = \"255 230 180\"\n\t}\n"
         "\tCLICK = PRESSEDLOOK\n\tEXTRA {\n\t\tALPHA = 0.3\n\t}\n}\n",
         "",
         [](TGui &gui) {
             // Keys, class names and ids match in any case: 'object' is read as OBJECT, and
             // PRESSEDLOOK finds the class declared as pressedLook. The object's id is stored
             // upper-cased.
             const TGuiObjectPtr button = gui.GetObject(u"STARTBUTTON");
             ASSERT_TRUE(button);
             EXPECT_EQ(button, gui.GetObject(u"startbutton"));
             EXPECT_EQ(button->id, u"STARTBUTTON");
             // State entries keep their order in the source: the inline OVER block, then CLICK
             // from the class, then the EXTRA block.
             ASSERT_EQ(button->properties.size(), 3u);
             EXPECT_EQ(button->properties[0]->action, ACTION_OVER);
             EXPECT_EQ(button->properties[0]->rgb->g, 230);
             EXPECT_EQ(button->properties[1]->action, ACTION_CLICK);
             EXPECT_FLOAT_EQ(button->properties[1]->scale->sx, 0.95f);
             EXPECT_EQ(button->properties[2]->action, ACTION_STANDARD); // a block of another name
             EXPECT_FLOAT_EQ(button->properties[2]->alpha->a, 0.3f);
             // The lookup ignores case, but the class keeps its id spelled as declared.
             ASSERT_TRUE(gui.GetPropertiesClass(u"PRESSEDLOOK"));
             EXPECT_EQ(gui.GetPropertiesClass(u"PRESSEDLOOK")->id, u"pressedLook");
         }},
        {"a property class cut short is dropped silently",
         "OBJECT a { TXT = x }\nPROPCLASS look {",
         "",
         [](TGui &gui) { EXPECT_TRUE(gui.propClasses.empty()); }},
        {"alignment words",
         "OBJECT a { TXT = x ALIGN = left }\nOBJECT b { TXT = x ALIGN = CENTER }\n"
         "OBJECT c { TXT = x ALIGN = Rigth }\nOBJECT d { TXT = x ALIGN = DOWN }",
         "",
         [](TGui &gui) {
             // LEFT gives 1, CENTER 0 and DOWN 3. Rigth, which the reader does not know, also
             // gives 0.
             EXPECT_EQ(gui.FindObject(u"a")->standardProps->dimAlign, 1);
             EXPECT_EQ(gui.FindObject(u"b")->standardProps->dimAlign, 0);
             EXPECT_EQ(gui.FindObject(u"c")->standardProps->dimAlign, 0);
             EXPECT_EQ(gui.FindObject(u"d")->standardProps->dimAlign, 3);
         }},
        {"text shadows, colours and scales with items missing",
         "OBJECT a { TXT = x TEXTSHADOW = \"3 2 0.5\" RGB = \"10\" SCALE = \"2\" TEXTSCALE = \"2 3\" }\n"
         "OBJECT b { TXT = x TEXTSHADOW = \"3 2 0\" }\n"
         "OBJECT c { TXT = x TEXTSHADOW = \"3 2\" }\n",
         "",
         [](TGui &gui) {
             // TEXTSHADOW with a non-zero third item is kept. A one-item RGB sets only r, leaving
             // g at 255 and alpha at 1. A two-item TEXTSCALE sets both axes.
             const TProperties &a = *gui.FindObject(u"a")->standardProps;
             ASSERT_TRUE(a.tShadow);
             EXPECT_EQ(a.tShadow->x, 3);
             EXPECT_FLOAT_EQ(a.tShadow->a, 0.5f);
             EXPECT_EQ(a.rgb->r, 10);
             EXPECT_EQ(a.rgb->g, 255);
             EXPECT_FLOAT_EQ(a.rgb->a, 1);
             EXPECT_FLOAT_EQ(a.scale->sx, 1); // one item: left as it was (then the default)
             EXPECT_FLOAT_EQ(a.tScale->sy, 3);
             // A third item of 0, or none at all, leaves the widget with no text shadow.
             EXPECT_FALSE(gui.FindObject(u"b")->standardProps->tShadow);
             EXPECT_FALSE(gui.FindObject(u"c")->standardProps->tShadow);
         }},
        {"text references resolve against the description's folder",
         "OBJECT a { TXT = \"[../txt/t.txt|2]\" }\nOBJECT b { TXT = [a|1] }\n"
         "OBJECT c { TXT = \"[../txt/t.txt|9]\" }",
         "",
         [](TGui &gui) {
             // [file|n] is resolved from the description's own folder, so ../txt/t.txt reaches the
             // file written below and entry 2 reads second. b's unquoted [a|1] stays as written.
             // An entry past the file's end gives BEYOND_TEXT_MARKER.
             EXPECT_EQ(gui.FindObject(u"a")->standardProps->txt, u"second");
             EXPECT_EQ(gui.FindObject(u"b")->standardProps->txt, u"[a|1]");
             EXPECT_EQ(gui.FindObject(u"c")->standardProps->txt, BEYOND_TEXT_MARKER);
         }},
        {"standard defaults: text values only with a text",
         "OBJECT a { TXT = x }\nOBJECT b { POSITION = \"1 1 0 0\" }",
         "",
         [](TGui &gui) {
             // a, with a text, gets the text alpha, scale and colour defaults. b, with none, gets
             // colour, scale, alpha and offset but none of the text values.
             const TProperties &a = *gui.FindObject(u"a")->standardProps;
             EXPECT_TRUE(a.tAlpha && a.tScale && a.tRgb && a.addDim);
             const TProperties &b = *gui.FindObject(u"b")->standardProps;
             EXPECT_TRUE(b.rgb && b.scale && b.alpha && b.addDim);
             EXPECT_FALSE(b.tAlpha || b.tScale || b.tRgb);
         }},
    };
    // The two-entry text file that the text-reference case reaches.
    writeFile("Game/localized/en/txt/t.txt", "first\nsecond\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh layout; output is then compared against that case's expected
        // printout.
        const TGuiPtr gui = load(c.description);
        EXPECT_EQ(output, c.printed);
        c.check(*gui);
    }
}

TEST_F(TGuiTest, BlocksNestedBeyondReasonAreRefused)
{
    std::string deep = "OBJECT a {\n";
    for (int i = 0; i < 100000; ++i)
        deep += "b {\n";
    deep += "\nOBJECT c { TXT = x }";
    const TGuiPtr gui = load(deep);
    // Only the start and end of the report are checked, since the lines between them are many.
    EXPECT_TRUE(output.starts_with("ERROR: Blocks nested too deep in line 65!\n")) << output.substr(0, 200);
    EXPECT_TRUE(output.ends_with("ERROR: No data for object 'A'!\n"));
    EXPECT_FALSE(gui->FindObject(u"a"));
    EXPECT_TRUE(gui->FindObject(u"c")); // reading went on
}

TEST_F(TGuiTest, TokensCarryTheirLineAndLoseTheirBlanks)
{
    // A bare TGui, tokenised directly with no file loaded.
    TGui gui;
    gui.parseTokens(u"a\tb  \"c d\"\r\n;\t\n\"x\ny\" last");
    std::vector<std::pair<std::u16string, int>> got;
    for (const TGuiTOken &t : gui.tokens)
        got.emplace_back(t.txt, t.line);
    // TAB is not a separator; CR and TAB fall off only at a token's ends.
    const std::vector<std::pair<std::u16string, int>> want = {
        {u"a\tb", 1}, {u"c d", 1}, {u"xy", 4}, {u"last", 4}};
    EXPECT_EQ(got, want);
}

TEST_F(TGuiTest, AMissingDescriptionLeavesAnEmptyLayoutThatSaysSo)
{
    // The path holds #LANG#, which the report is expected to show as en.
    testing::internal::CaptureStdout();
    const TGuiPtr gui = CreateGui(dataPath + u"localized/#LANG#/gui/none.gui");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Couldn't read GUI description 'Game/localized/en/gui/none.gui'!\n");
    ASSERT_TRUE(gui);
    EXPECT_TRUE(gui->objects.empty());
    // Update and draw must both run on the empty layout without failing.
    gui->update();
    gui->draw();
}

TEST_F(TGuiTest, AMissingWidgetIsReportedOnceAndGivesNull)
{
    const TGuiPtr gui = load("OBJECT ok { TXT = OK }");
    testing::internal::CaptureStdout();
    // Two lookups of the same missing id in different case print one report between them.
    EXPECT_FALSE(gui->GetObject(u"cancel"));
    EXPECT_FALSE(gui->GetObject(u"CANCEL"));
    EXPECT_TRUE(gui->GetObject(u"OK"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Couldn't find object 'cancel' in 'Game/localized/en/gui/test.gui'!\n");
    // A missing id is never clicked. This runs after the capture has ended, so whether it prints
    // anything is not checked.
    EXPECT_FALSE(gui->clickedItem(u"cancel"));
}

TEST_F(TGuiTest, LayoutOperationsReachEveryWidget)
{
    const TGuiPtr gui = load("OBJECT a { TXT = x POSITION = \"10 20 0 0\" }\n"
                             "OBJECT b { TXT = y POSITION = \"30 40 0 0\" }");
    // setGuiAlpha sets every widget's alpha. MoveObjects shifts each dim by (5, -5): a's x goes
    // from 10 to 15, b's y from 40 to 35, and cy follows as y + h / 2.
    gui->setGuiAlpha(0.25f);
    gui->MoveObjects(5, -5);
    for (const TGuiObjectPtr &o : gui->objects)
        EXPECT_FLOAT_EQ(o->alpha, 0.25f);
    EXPECT_EQ(gui->objects[0]->dim.x, 15);
    EXPECT_EQ(gui->objects[1]->dim.y, 35);
    EXPECT_EQ(gui->objects[1]->dim.cy, 35 + gui->objects[1]->dim.h / 2);

    testing::internal::CaptureStdout();
    // One line per widget, in load order, with the upper-cased id.
    gui->printObjects();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ob.id = A\nob.id = B\n");

    // A hidden layout neither updates nor draws.
    gui->hide();
    // (16, 20) lies just inside a, whose top-left corner is now at (15, 15).
    mouse->x = 16;
    mouse->y = 20;
    gui->update();
    // While hidden, update ignores the mouse that sits over a.
    EXPECT_FALSE(gui->over);
    headless->clearDraws();
    gui->draw();
    EXPECT_TRUE(headless->draws().empty());
    gui->show();
    // Once shown, the same mouse position marks a as under it.
    gui->update();
    EXPECT_TRUE(gui->overItem(u"a"));

    gui->Clear();
    EXPECT_TRUE(gui->objects.empty());
}

TEST_F(TGuiTest, CheatKeyReloadsTheLayout)
{
    // With guiCheats set, the layout reacts to the reload key combination.
    guiCheats = 1;
    const TGuiPtr gui = load("OBJECT a { TXT = x }");
    // Overwrite the file the layout was read from, so that a reload can be told apart.
    writeFile("Game/localized/en/gui/test.gui", "OBJECT b { TXT = y }");
    // Left Control together with key code 76. PumpEvents delivers them, and the next update
    // rereads the file.
    headless->queue([](platform::Input &input) {
        input.keyDown(KEY_LCONTROL);
        input.keyDown(76);
    });
    PumpEvents();
    gui->update();
    // The layout is replaced, not merged: a is gone.
    EXPECT_FALSE(gui->FindObject(u"a"));
    EXPECT_TRUE(gui->FindObject(u"b"));
}

// The keys' focus over a layout's buttons: arrows go to the nearest button
// that way, Tab in the layout's order, Enter presses; the mouse hides it, and
// until the keys have shown it Enter keeps the meaning the screen gives it.
TEST_F(TGuiTest, TheKeysMoveAFocusOverTheButtonsAndEnterPressesIt)
{
    // The 80 by 40 picture gives the three buttons a size. The text-only label lies among them and
    // is passed over by every move.
    writePicture("Game/gfx/button.png", 80, 40);
    const char *button = "GFX = ../../../gfx/button.png OVER { ALPHA = 0.9 }";
    const TGuiPtr gui = load(std::string("OBJECT a { ") + button + " POSITION = \"100 100 0 0\" }\n" +
                             "OBJECT label { TXT = words POSITION = \"300 300 0 0\" }\n" +
                             "OBJECT b { " + button + " POSITION = \"400 100 0 0\" }\n" +
                             "OBJECT c { " + button + " POSITION = \"100 400 0 0\" }\n");
    ASSERT_EQ(gui->objects.size(), 4u);
    // One frame: queue the input if any, deliver it, update key navigation, then the layout. A
    // press and its release fit in the same frame.
    const auto frame = [&](std::function<void(platform::Input &)> input) {
        if (input)
            headless->queue(input);
        PumpEvents();
        UpdateKeyNav();
        gui->update();
    };
    // With shift, Shift goes down in a frame of its own before the key and comes up in one after
    // it.
    const auto key = [&](int code, bool shift = false) {
        if (shift)
            frame([](platform::Input &in) { in.keyDown(KEY_SHIFT); });
        frame([=](platform::Input &in) {
            in.keyDown(code);
            in.keyUp(code);
        });
        if (shift)
            frame([](platform::Input &in) { in.keyUp(KEY_SHIFT); });
    };
    // Gives the focused id only while the focus is shown, so a hidden focus reads as "".
    const auto focused = [&] { return gui->focusShown && gui->focus ? ToUtf8(gui->focus->id) : ""; };

    // After a mouse move the focus stays hidden, so Enter clicks nothing and its hit stays unread.
    frame([](platform::Input &in) { in.mouseMove(1, 1); });
    key(KEY_ENTER);
    EXPECT_EQ(focused(), "");
    EXPECT_FALSE(gui->click);
    EXPECT_EQ(KeyHits(KEY_ENTER), 1); // left for the screen

    // An Enter nobody read before the focus showed is not the focused button's.
    headless->queue([](platform::Input &in) {
        in.keyDown(KEY_ENTER);
        in.keyUp(KEY_ENTER);
    });
    key(KEY_RIGHT); // shows the focus on the first button, not moving yet
    EXPECT_EQ(focused(), "A");
    EXPECT_FALSE(gui->click);
    frame({});
    EXPECT_FALSE(gui->click);
    EXPECT_TRUE(gui->overItem(u"a")); // drawn as under the mouse
    key(KEY_RIGHT);
    EXPECT_EQ(focused(), "B");
    key(KEY_RIGHT); // nothing further that way
    EXPECT_EQ(focused(), "B");
    // Down from B lands on C, the button below.
    key(KEY_DOWN);
    EXPECT_EQ(focused(), "C");
    key(KEY_UP);
    EXPECT_EQ(focused(), "A");
    key(KEY_TAB);
    EXPECT_EQ(focused(), "B");
    key(KEY_TAB);
    EXPECT_EQ(focused(), "C");
    key(KEY_TAB);
    EXPECT_EQ(focused(), "A"); // round, past the label
    // Shift+Tab from A wraps back to C.
    key(KEY_TAB, true);
    EXPECT_EQ(focused(), "C");
    // A quick Shift+Tab, let go within the frame, still goes backwards.
    frame([](platform::Input &in) {
        in.keyDown(KEY_SHIFT);
        in.keyDown(KEY_TAB);
        in.keyUp(KEY_TAB);
        in.keyUp(KEY_SHIFT);
    });
    EXPECT_EQ(focused(), "B");
    key(KEY_TAB);
    EXPECT_EQ(focused(), "C");
    // A controller's shoulders step as Shift+Tab and Tab do.
    const auto shoulder = [&](int button) {
        frame([=](platform::Input &in) {
            in.padDown(button);
            in.padUp(button);
        });
    };
    shoulder(PAD_LB);
    EXPECT_EQ(focused(), "B");
    shoulder(PAD_RB);
    EXPECT_EQ(focused(), "C");

    // With the focus shown, Enter clicks C and consumes the hit, leaving none for the screen.
    key(KEY_ENTER);
    EXPECT_TRUE(gui->clickedItem(u"c"));
    EXPECT_EQ(KeyHits(KEY_ENTER), 0);

    // A layout away for a frame (its panel closed) comes back without the focus shown.
    PumpEvents();
    UpdateKeyNav();
    frame({});
    EXPECT_EQ(focused(), "");
    key(KEY_TAB);
    EXPECT_EQ(focused(), "C"); // shown again where it was

    // A hidden button loses the focus to the next arrow's first button.
    gui->FindObject(u"c")->SetState(0, 0);
    key(KEY_LEFT);
    EXPECT_EQ(focused(), "A");

    // The mouse hides it, and Enter is the screen's again.
    frame([](platform::Input &in) { in.mouseMove(600, 600); });
    EXPECT_EQ(focused(), "");
    // a loses its under-the-mouse look along with the focus.
    EXPECT_FALSE(gui->FindObject(u"a")->over);
    key(KEY_ENTER);
    EXPECT_FALSE(gui->click);
    EXPECT_EQ(KeyHits(KEY_ENTER), 1);

    // A layout the keys do not move over leaves the arrows to its screen.
    gui->keyNav = 0;
    key(KEY_RIGHT);
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(KeyHits(KEY_RIGHT), 1);
}

} // namespace
