/*
 * Checks the input state that PumpEvents builds from events queued on a headless back end: key,
 * mouse and controller hits and held flags, typed characters, window flags and the wheel. Tests
 * queue events through the back end's helpers or as lambdas calling platform::Input directly, pump
 * them, then read the global query functions.
 */
#include "platform/Input.h"

#include "HeadlessFixture.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class InputTest : public HeadlessTest {
protected:
    // Runs events as the next PumpEvents delivers them.
    template <class Event>
    void deliver(Event event)
    {
        // Queued events stay pending until the pump, so the pump is what makes them visible to the
        // queries.
        headless->queue(event);
        PumpEvents();
    }

};

TEST_F(InputTest, KeyHitsCountPressesUntilRead)
{
    headless->pressKey(KEY_SPACE);
    headless->pressKey(KEY_SPACE);
    EXPECT_EQ(KeyHits(KEY_SPACE), 0); // nothing arrives before PumpEvents
    PumpEvents();
    // Both presses count, and reading the count resets it to 0; pressKey leaves the key released.
    EXPECT_EQ(KeyHits(KEY_SPACE), 2);
    EXPECT_EQ(KeyHits(KEY_SPACE), 0);
    EXPECT_FALSE(KeyHeld(KEY_SPACE));
}

TEST_F(InputTest, MouseHitsHeldAndClear)
{
    headless->clickMouse(1, 10, 20);
    // A bare mouseDown with no mouseUp leaves button 2 held, unlike the clicked button 1.
    headless->queue([](platform::Input &input) { input.mouseDown(2); });
    PumpEvents();
    EXPECT_EQ(MouseHits(1), 1);
    EXPECT_EQ(MouseHits(1), 0);
    EXPECT_FALSE(MouseHeld(1));
    EXPECT_TRUE(MouseHeld(2));
    ClearMouse();
    EXPECT_FALSE(MouseHeld(2));
    EXPECT_EQ(MouseHits(2), 0);
}

TEST_F(InputTest, EachControllerHoldsItsOwnButtons)
{
    platform::Input input;
    input.padDown(PAD_A, 0);
    input.padDown(PAD_A, 1);
    input.padDown(PAD_RB, 1);
    // Hits add up across controllers: one press on each of slots 0 and 1 gives 2.
    EXPECT_EQ(input.padHits(PAD_A), 2);
    // One let go or pulled out: the button stays held by the other.
    input.padUp(PAD_A, 1);
    EXPECT_TRUE(input.padHeld(PAD_A));
    input.padDown(PAD_A, 1);
    // Unplugging slot 0 releases only what slot 0 held; slot 1 keeps both buttons until it is
    // unplugged too.
    input.padPlugged(false, "", 0);
    EXPECT_TRUE(input.padHeld(PAD_A));
    EXPECT_TRUE(input.padHeld(PAD_RB));
    input.padPlugged(false, "", 1);
    EXPECT_FALSE(input.padHeld(PAD_A));
    EXPECT_FALSE(input.padHeld(PAD_RB));
    // Controllers past the numbered ones are ignored, not mistaken for another.
    input.padDown(PAD_B, platform::Input::PAD_SLOTS);
    input.padDown(PAD_B, -1);
    EXPECT_EQ(input.padHits(PAD_B), 0);
}

TEST_F(InputTest, CodesOutsideTheTablesAreIgnored)
{
    deliver([](platform::Input &input) {
        input.keyDown(-1);
        input.keyDown(256);
        input.mouseDown(0);
        input.mouseDown(4);
        input.mouseDown(-3);
    });
    // 100000 was never passed in; it checks that reads beyond the tables are refused as well as
    // writes.
    const int codes[] = {-1, 256, 100000};
    for (int code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(KeyHits(code), 0);
        EXPECT_FALSE(KeyHeld(code));
        EXPECT_EQ(MouseHits(code), 0);
        EXPECT_FALSE(MouseHeld(code));
    }
}

TEST_F(InputTest, TypedCharactersComeOutInOrderAndClearKeysDropsThem)
{
    deliver([](platform::Input &input) {
        for (int c : {u'Z', u'ó', u'ł'})
            input.typed(c);
        input.keyDown(KEY_ENTER);
    });
    EXPECT_EQ(NextTypedChar(), u'Z');
    EXPECT_EQ(NextTypedChar(), u'ó');
    // ClearKeys drops the unread ł along with Enter's held state and its hits.
    ClearKeys();
    EXPECT_EQ(NextTypedChar(), 0);
    EXPECT_FALSE(KeyHeld(KEY_ENTER));
    EXPECT_EQ(KeyHits(KEY_ENTER), 0);
}

TEST_F(InputTest, UnreadCharactersKeepOnlyTheNewest)
{
    deliver([](platform::Input &input) {
        for (int i = 0; i < 1000; ++i)
            input.typed(1 + i);
    });
    // Reads until NextTypedChar gives 0; only a contiguous run ending at 1000 may survive, so a
    // kept run of 745 to 1000 would give count 256.
    int count = 0, first = NextTypedChar(), last = first;
    for (int c = first; c != 0; c = NextTypedChar(), ++count)
        last = c;
    EXPECT_EQ(last, 1000);
    EXPECT_EQ(last - first + 1, count);
    EXPECT_LT(count, 1000);
}

TEST_F(InputTest, WindowFlagsActiveAndCloseOnce)
{
    deliver([](platform::Input &input) {
        input.setActive(false);
        input.requestClose();
    });
    EXPECT_TRUE(IsInactive());
    EXPECT_TRUE(CloseRequested());
    // The close request is reported once, then cleared by the read.
    EXPECT_FALSE(CloseRequested());
    deliver([](platform::Input &input) { input.setActive(true); });
    EXPECT_FALSE(IsInactive());
}

TEST_F(InputTest, WheelAccumulatesAndSurvivesClearMouse)
{
    deliver([](platform::Input &input) {
        input.wheel(3);
        input.wheel(-1);
    });
    // ClearMouse before the read shows it leaves the wheel total of 3 + -1 = 2 alone.
    ClearMouse();
    EXPECT_EQ(WheelPosition(), 2);
}

TEST_F(InputTest, InstallingABackEndStartsWithFreshInput)
{
    headless->pressKey(KEY_ESCAPE);
    PumpEvents();
    // Rerunning the fixture's SetUp mid-test must leave no Escape hit from before it.
    SetUp();
    EXPECT_EQ(KeyHits(KEY_ESCAPE), 0);
}

} // namespace
