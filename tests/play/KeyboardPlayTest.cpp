#include "PlayFixture.h"

#include "play/PlayScreenHooks.h"
#include "play/TAmuleth.h"
#include "play/TColorsPanel.h"
#include "play/TGamePanel.h"
#include "play/THint.h"
#include "screen/KeyNav.h"

#include <algorithm>

// The grid played from the keys and a controller: the cursor, reveals and
// crosses, drags along a line with their cancel, colours, hint and amulet,
// and the developer keys moved out of their way.
namespace {

constexpr int KEY_X = KEY_A + ('X' - 'A');
constexpr int KEY_H = KEY_A + ('H' - 'A');
constexpr int KEY_N = KEY_A + ('N' - 'A');

class KeyboardPlayTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        savedOptions = playScreenHooks.optionsPanel;
        playScreenHooks.optionsPanel = [this](TEkran *) {
            ++menus;
            return 0;
        };
    }
    void TearDown() override
    {
        playScreenHooks.optionsPanel = savedOptions;
        TAmuleth::targetFill = TAmuleth::fill = 0;
        // A controller's notice shows for a while, over the next test's frames too.
        for (int k = 0; k < 400 && CurrentPadNotice().alpha > 0; ++k)
            frame();
        PlayFixture::TearDown();
    }

    void down(int code)
    {
        frame([=](platform::Input &in) { in.keyDown(code); });
    }
    void up(int code)
    {
        frame([=](platform::Input &in) { in.keyUp(code); });
    }
    // Pressed and released within one frame, `times` times.
    void tap(int code, int times = 1)
    {
        frame([=](platform::Input &in) {
            for (int k = 0; k < times; ++k) {
                in.keyDown(code);
                in.keyUp(code);
            }
        });
    }
    void padTap(int button)
    {
        frame([=](platform::Input &in) {
            in.padDown(button);
            in.padUp(button);
        });
    }
    // The cursor to (r, c) by the arrows, from where it stands.
    void cursorTo(int r, int c)
    {
        const int dr = r - mainGame->cursorR, dc = c - mainGame->cursorC;
        if (dr)
            tap(dr > 0 ? KEY_DOWN : KEY_UP, std::abs(dr));
        if (dc)
            tap(dc > 0 ? KEY_RIGHT : KEY_LEFT, std::abs(dc));
        ASSERT_EQ(mainGame->cursorR, r);
        ASSERT_EQ(mainGame->cursorC, c);
    }
    // Shapes of one kind and colour drawn in the next frame.
    int drawnInAFrame(platform::DrawKind kind, int r, int g, int b)
    {
        headless->clearDraws();
        frame();
        int n = 0;
        for (const platform::DrawRecord &d : headless->draws())
            n += d.info.kind == kind && d.info.r == r && d.info.g == g && d.info.b == b;
        return n;
    }
    // Rectangles of the cursor's gilt colour drawn in one frame.
    int cursorRects() { return drawnInAFrame(platform::DrawKind::Rect, 255, 214, 110); }

    int menus = 0; // times the play screen opened its menu
    std::function<int(TEkran *)> savedOptions;
};

TEST_F(KeyboardPlayTest, ArrowsMoveTheCursorFromTheTopLeftAndStayOnTheGrid)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    EXPECT_EQ(mainGame->cursorR, 0);
    EXPECT_EQ(mainGame->cursorC, 0);
    tap(KEY_LEFT);
    tap(KEY_UP);
    EXPECT_EQ(std::pair(mainGame->cursorR, mainGame->cursorC), std::pair(0, 0));
    tap(KEY_RIGHT, 3);
    tap(KEY_DOWN, 2);
    EXPECT_EQ(std::pair(mainGame->cursorR, mainGame->cursorC), std::pair(2, 3));
    // Held, an arrow repeats after a moment and stops at the edge.
    down(KEY_RIGHT);
    for (int k = 0; k < 10; ++k)
        frame();
    EXPECT_EQ(mainGame->cursorC, 4); // not yet repeating
    for (int k = 0; k < 60; ++k)
        frame();
    up(KEY_RIGHT);
    EXPECT_EQ(mainGame->cursorC, 7);
    EXPECT_EQ(mainGame->overTile, tileAt(0, 2, 7));
}

TEST_F(KeyboardPlayTest, SpaceRevealsXCrossesAndAWrongOneIsAMistake)
{
    for (int tool : {0, 1}) { // the player's swap of the buttons does not swap the keys
        SCOPED_TRACE(tool);
        ASSERT_TRUE(install(open8));
        currentProfile->PickedTool = tool;
        startPlay();
        tap(KEY_SPACE);
        cursorTo(1, 1);
        tap(KEY_X);
        settle(30);
        EXPECT_EQ(tileAt(0, 0, 0)->state, TILE_SHOWED_GOOD);
        EXPECT_EQ(tileAt(0, 1, 1)->state, TILE_MARKED_GOOD);
        EXPECT_EQ(mainGame->level->mistakes, 0);
        cursorTo(2, 2);
        tap(KEY_SPACE);
        settle(30);
        EXPECT_EQ(mainGame->level->mistakes, 1);
    }
}

TEST_F(KeyboardPlayTest, HeldKeysDragAlongALineAsTheMouseDoesAndTheOtherKeyCancels)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    // The mouse test's cases: the longer way wins, a tie goes down the column.
    for (const DragCase &c : dragCases) {
        for (int key : {KEY_SPACE, KEY_X}) {
            cursorTo(2, 2);
            down(key);
            cursorTo(c.to.first, c.to.second);
            EXPECT_EQ(cellsOf(mainGame->holdedTiles), c.covered) << c.to.first << "," << c.to.second;
            // The other key cancels: nothing is applied, and letting go does nothing.
            const int other = key == KEY_SPACE ? KEY_X : KEY_SPACE;
            tap(other);
            EXPECT_TRUE(mainGame->holdedTiles.empty());
            up(key);
            EXPECT_EQ(mainGame->holded, 0);
        }
    }
    settle(10);
    for (const TTile &t : mainGame->level->tile)
        EXPECT_EQ(t.state, TILE_HIDDEN);
    // A whole row revealed in one drag; a column crossed in another.
    cursorTo(0, 0);
    down(KEY_SPACE);
    cursorTo(0, 7);
    up(KEY_SPACE);
    cursorTo(1, 3);
    down(KEY_X);
    cursorTo(6, 3);
    up(KEY_X);
    settle(30);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(tileAt(0, 0, c)->state, TILE_SHOWED_GOOD) << c;
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(tileAt(0, r, 3)->state, TILE_MARKED_GOOD) << r;
    EXPECT_EQ(mainGame->level->mistakes, 0);
}

TEST_F(KeyboardPlayTest, EscapeMidDragTakesTheDragBack)
{
    // A drag over three empty cells, by each hand, then Escape and the hand let go.
    struct Case {
        const char *by;
        bool mouse; // the mouse goes to the cells, else the cursor
        std::function<void(platform::Input &)> hold, letGo;
    };
    const Case cases[] = {
        {"Space", false, [](platform::Input &in) { in.keyDown(KEY_SPACE); },
         [](platform::Input &in) { in.keyUp(KEY_SPACE); }},
        {"a controller's A", false, [](platform::Input &in) { in.padDown(PAD_A); },
         [](platform::Input &in) { in.padUp(PAD_A); }},
        {"the left button", true, [](platform::Input &in) { in.mouseDown(1); },
         [](platform::Input &in) { in.mouseUp(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.by);
        ASSERT_TRUE(install(open8));
        startPlay();
        frame(); // the grid takes the controller
        menus = 0;
        if (c.mouse) {
            const auto [x, y] = centreOf(1, 1);
            frame([=](platform::Input &in) { in.mouseMove(x, y); });
        } else {
            cursorTo(1, 1);
        }
        frame(c.hold);
        if (c.mouse) {
            const auto [x, y] = centreOf(1, 3);
            frame([=](platform::Input &in) { in.mouseMove(x, y); });
            frame();
        } else {
            cursorTo(1, 3);
        }
        ASSERT_EQ(mainGame->holdedTiles.size(), 3u);
        tap(KEY_ESCAPE);
        EXPECT_EQ(mainGame->holded, 0);
        frame(c.letGo);
        settle(30);
        EXPECT_EQ(mainGame->level->mistakes, 0);
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(tileAt(0, 1, col)->state, TILE_HIDDEN) << col;
        EXPECT_EQ(menus, 0);
        // The next Escape is the menu's again.
        tap(KEY_ESCAPE);
        EXPECT_EQ(menus, 1);
    }
}

TEST_F(KeyboardPlayTest, ColourKeysHintAndAmulet)
{
    ASSERT_TRUE(install({"ABC", "BCA", "CAB"}));
    currentProfile->hints = 1;
    startPlay();
    tap(KEY_0 + 3);
    EXPECT_EQ(mainGame->CurrentColor, 2);
    tap(KEY_PAGEDOWN);
    EXPECT_EQ(mainGame->CurrentColor, 0);
    tap(KEY_PAGEUP);
    EXPECT_EQ(mainGame->CurrentColor, 2);
    tap(KEY_TAB); // the next unfinished colour, as the big orb gives it
    EXPECT_EQ(mainGame->CurrentColor, 0);
    tap(KEY_0 + 4); // no fourth colour
    EXPECT_EQ(mainGame->CurrentColor, 0);

    tap(KEY_H);
    EXPECT_EQ(currentProfile->hints, 0);
    EXPECT_EQ(mainGame->state, GAME_AMULETH);
    for (int k = 0; k < 200 && mainGame->state != GAME_NORMAL; ++k)
        frame();

    // A (a controller's X) casts the amulet only when it is full and at rest.
    struct Amulet {
        const char *what;
        int charge;
        float targetFill, fill;
        bool byPad, casts;
    };
    const Amulet amulets[] = {
        {"empty", 0, 0, 0, false, false},
        {"charged, the orb still filling", amulethMax, 1, 0.5f, false, false},
        {"cast, the orb emptying", 0, 0, 1, false, false},
        {"full", amulethMax, 1, 1, false, true},
        {"full, by a controller", amulethMax, 1, 1, true, true},
    };
    for (const Amulet &a : amulets) {
        SCOPED_TRACE(a.what);
        mainGame->hint.reset();
        mainGame->level->Amuleth = a.charge;
        TAmuleth::targetFill = a.targetFill;
        TAmuleth::fill = a.fill;
        if (a.byPad)
            padTap(PAD_X);
        else
            tap(KEY_A);
        EXPECT_EQ(mainGame->hint != nullptr, a.casts);
        EXPECT_EQ(mainGame->level->Amuleth, a.casts ? 0 : a.charge);
        for (int k = 0; k < 400 && mainGame->state != GAME_NORMAL; ++k)
            frame();
    }
}

TEST_F(KeyboardPlayTest, FourColoursArePickedEveryWayAndWon)
{
    ASSERT_TRUE(install({"AAAA", "BBBB", "CCCC", "DDDD"}));
    startPlay();
    const auto click = [this](float x, float y) {
        frame([=](platform::Input &in) { in.mouseMove(x, y); });
        frame([](platform::Input &in) { in.mouseDown(1); });
        frame([](platform::Input &in) { in.mouseUp(1); });
    };
    const auto orbAt = [](int colour) {
        const auto [x, y] = TColorsPanel::fourOrbPositions[static_cast<std::size_t>(colour)];
        return std::pair(panelX + static_cast<float>(x), panelY + static_cast<float>(y));
    };
    const auto smallOrb = [&](int colour) {
        return [&, colour] {
            const auto [x, y] = orbAt(colour);
            click(x + 27, y + 27);
        };
    };
    const auto bigOrb = [&] { click(panelX + 95, panelY + 540); };
    const auto key = [this](int n) { return [this, n] { tap(KEY_0 + n); }; };
    const auto pad = [this](int button) { return [this, button] { padTap(button); }; };
    struct Step {
        const char *how;
        std::function<void()> pick;
        int colour;
    };
    const Step steps[] = {
        {"key 4", key(4), 3},           {"key 2", key(2), 1},
        {"key 3", key(3), 2},           {"key 1", key(1), 0},
        {"left shoulder wraps to the fourth", pad(PAD_LB), 3},
        {"right shoulder wraps from it", pad(PAD_RB), 0},
        {"right shoulder", pad(PAD_RB), 1},
        {"the big orb", bigOrb, 2},     {"the big orb", bigOrb, 3},
        {"the big orb wraps", bigOrb, 0},
        {"orb 4", smallOrb(3), 3},      {"orb 2", smallOrb(1), 1},
        {"orb 1", smallOrb(0), 0},      {"orb 3", smallOrb(2), 2},
    };
    for (const Step &s : steps) {
        s.pick();
        EXPECT_EQ(mainGame->CurrentColor, s.colour) << s.how;
    }

    // The fourth orb shows the selection and, once its colour is done, the tick.
    const auto drawnAt = [this](const TImagePtr &image, float x, float y) {
        bool found = false;
        for (const auto &d : headless->draws())
            found = found || (d.texture == image->texture.get() && d.quad[0].x == x && d.quad[0].y == y);
        return found;
    };
    const auto [fourthX, fourthY] = orbAt(3);
    headless->clearDraws();
    tap(KEY_0 + 4);
    EXPECT_TRUE(drawnAt(TColorsPanel::selectionImage, fourthX + 4, fourthY + 4));
    drag(1, {3, 0}, {3, 3});
    settle();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(tileAt(3, 3, c)->state, TILE_SHOWED_GOOD) << c;
    EXPECT_EQ(mainGame->ColorsFinished[3], 1);
    headless->clearDraws();
    frame();
    EXPECT_TRUE(drawnAt(TColorsPanel::tickImage, fourthX + 12, fourthY + 8));

    for (int colour = 0; colour < 3; ++colour) {
        tap(KEY_0 + 1 + colour);
        drag(1, {colour, 0}, {colour, 3});
        settle(30);
    }
    for (int k = 0; k < 200 && mainGame->state == GAME_NORMAL; ++k)
        frame();
    EXPECT_EQ(mainGame->state, GAME_WIN);
    EXPECT_EQ(mainGame->level->mistakes, 0);
}

TEST_F(KeyboardPlayTest, AControllersButtonsKeepTheirPlayMeaningWhileTheGridRests)
{
    // B pressed while the clues fade in, and while a hint's spark flies: neither
    // the menu nor a cross follows once play resumes.
    ASSERT_TRUE(install(open8));
    mainGame->prepare();
    frame();
    frame();
    ASSERT_EQ(mainGame->state, GAME_BEGIN);
    padTap(PAD_B);
    for (int k = 0; k < 2000 && mainGame->state != GAME_NORMAL; ++k)
        frame();
    settle(10);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(tileAt(0, 0, 0)->state, TILE_HIDDEN);
    EXPECT_EQ(mainGame->level->mistakes, 0);

    cursorTo(1, 1);
    currentProfile->hints = 1;
    padTap(PAD_Y);
    ASSERT_EQ(mainGame->state, GAME_AMULETH);
    padTap(PAD_B);
    for (int k = 0; k < 2000 && mainGame->state != GAME_NORMAL; ++k)
        frame();
    settle(10);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(tileAt(0, 1, 1)->state, TILE_HIDDEN);
    // Start is still the way to the menu.
    padTap(PAD_START);
    EXPECT_EQ(menus, 1);
}

TEST_F(KeyboardPlayTest, TheCursorShowsWhileTheKeysPlayAndHidesWhileTheMouseDoes)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    tap(KEY_RIGHT);
    EXPECT_GT(cursorRects(), 0);
    const auto [x, y] = centreOf(5, 5);
    frame([=](platform::Input &in) { in.mouseMove(x, y); });
    EXPECT_EQ(cursorRects(), 0);
    EXPECT_EQ(mainGame->overTile, tileAt(0, 5, 5));
    // The cursor takes up where the mouse left it.
    tap(KEY_DOWN);
    EXPECT_GT(cursorRects(), 0);
    EXPECT_EQ(std::pair(mainGame->cursorR, mainGame->cursorC), std::pair(6, 5));
}

TEST_F(KeyboardPlayTest, AControllerPlaysTheGrid)
{
    ASSERT_TRUE(install({"AB.", "BA.", "..A"}));
    startPlay();
    frame(); // the grid has taken the controller
    padTap(PAD_A); // reveal (0, 0)
    padTap(PAD_RIGHT);
    padTap(PAD_RIGHT);
    padTap(PAD_B); // cross (0, 2)
    settle(30);
    EXPECT_EQ(tileAt(0, 0, 0)->state, TILE_SHOWED_GOOD);
    EXPECT_EQ(tileAt(0, 0, 2)->state, TILE_MARKED_GOOD);
    padTap(PAD_RB);
    EXPECT_EQ(mainGame->CurrentColor, 1);
    padTap(PAD_LB);
    EXPECT_EQ(mainGame->CurrentColor, 0);
    // A held while the stick moves drags down the column.
    frame([](platform::Input &in) { in.padDown(PAD_A); });
    padTap(PAD_DOWN);
    padTap(PAD_DOWN);
    EXPECT_EQ(cellsOf(mainGame->holdedTiles), (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    frame([](platform::Input &in) { in.padUp(PAD_A); });
    settle(30);
    EXPECT_EQ(tileAt(0, 2, 2)->state, TILE_SHOWED_GOOD);
    EXPECT_EQ(mainGame->level->mistakes, 1); // (1, 2) is empty; (0, 2) was crossed already
}

TEST_F(KeyboardPlayTest, AControllerPulledOutTakesItsDragBackAndNoOtherControllers)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    frame([](platform::Input &in) {
        in.padPlugged(true, "One", 0);
        in.padPlugged(true, "Two", 1);
    });
    cursorTo(1, 1);
    // The first holds A over three empty cells while the second is pulled out:
    // the drag goes on.
    frame([](platform::Input &in) { in.padDown(PAD_A, 0); });
    cursorTo(1, 3);
    frame([](platform::Input &in) { in.padPlugged(false, "", 1); });
    EXPECT_EQ(mainGame->holdedTiles.size(), 3u);
    // The first pulled out: the drag is taken back, not applied.
    frame([](platform::Input &in) { in.padPlugged(false, "", 0); });
    EXPECT_EQ(mainGame->holded, 0);
    settle(30);
    EXPECT_EQ(mainGame->level->mistakes, 0);
    for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(tileAt(0, 1, col)->state, TILE_HIDDEN) << col;
}

TEST_F(KeyboardPlayTest, DeveloperKeysStandAsideForPlay)
{
    cheats = 1;
    ASSERT_TRUE(install(open8));
    startPlay();
    // X crosses, not the next level; N is the next level.
    tap(KEY_X);
    settle(30);
    EXPECT_NE(mainGame->wynik, 201);
    EXPECT_EQ(mainGame->level->mistakes, 1); // a cross on a picture cell
    // Shift and the arrows move the grid; the cursor stays.
    const float x0 = mainGame->level->x;
    frame([](platform::Input &in) {
        in.keyDown(KEY_SHIFT);
        in.keyDown(KEY_RIGHT);
    });
    frame();
    frame([](platform::Input &in) {
        in.keyUp(KEY_RIGHT);
        in.keyUp(KEY_SHIFT);
    });
    EXPECT_GE(mainGame->level->x, x0 + 2);
    EXPECT_EQ(mainGame->cursorC, 0);
    tap(KEY_N);
    EXPECT_EQ(mainGame->wynik, 201);
}

TEST_F(KeyboardPlayTest, AControllerPluggedInOrOutShowsANoticeForAMoment)
{
    ASSERT_TRUE(install(open8));
    startPlay();
    const auto noticeGlyphs = [&] { return drawnInAFrame(platform::DrawKind::Glyph, 255, 226, 150); };
    EXPECT_EQ(noticeGlyphs(), 0);
    frame([](platform::Input &in) { in.padPlugged(true, "Test Pad"); });
    EXPECT_EQ(CurrentPadNotice().name, u"Test Pad");
    EXPECT_TRUE(CurrentPadNotice().connected);
    // "Controller connected: Test Pad"
    EXPECT_EQ(noticeGlyphs(), static_cast<int>(std::string("Controllerconnected:TestPad").size()));
    for (int k = 0; k < 200; ++k)
        frame();
    EXPECT_EQ(CurrentPadNotice().alpha, 0.0f);
    EXPECT_EQ(noticeGlyphs(), 0);
    frame([](platform::Input &in) { in.padPlugged(false, ""); });
    EXPECT_FALSE(CurrentPadNotice().connected);
    EXPECT_EQ(noticeGlyphs(), static_cast<int>(std::string("Controllerdisconnected").size()));
}

} // namespace
