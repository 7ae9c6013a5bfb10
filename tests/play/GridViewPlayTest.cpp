/*
 * Drives puzzles too large for the play area through frames of synthetic mouse, key and controller
 * input, and checks the GridView's geometry afterwards. Each test installs a picture, starts play,
 * and usually sets a view with restore followed by applyView before it measures anything, because
 * tile positions only follow the view once applyView has laid them out. Positions are checked both
 * ways: grid points recovered from screen points through gridX, gridY and cellSize, and tile
 * rectangles compared against the window from cells(). Game state such as the cursor, held tiles,
 * mistakes and tile states shows that input reached cells only when it should.
 */
#include "PlayFixture.h"

#include "puzzle/TNumberLine.h"

#include <cmath>

// A grid too large for the play area, played through its view: zoom about the
// pointer or the cursor, pan, the pinned clues, the cursor and drags carrying
// the view along, a hint bringing its cell into view.
namespace {

// Blocks of four by four in a checkerboard: every line has clues, none too many.
std::vector<std::string> checkerboard(int rows, int cols)
{
    // A cell is 'A' when its row block plus its column block is even. For example, (5, 5) sits in
    // blocks 1 and 1, so it is 'A', while (5, 2) sits in blocks 1 and 0, so it stays '.'.
    std::vector<std::string> picture(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '.'));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if ((r / 4 + c / 4) % 2 == 0)
                picture[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 'A';
    return picture;
}

class GridViewPlayTest : public PlayFixture {
protected:
    void startLarge(int rows = 60, int cols = 60)
    {
        // The helper returns early on a failed assertion, so callers go on only with a zoomable
        // level in play.
        ASSERT_TRUE(install(checkerboard(rows, cols)));
        ASSERT_TRUE(mainGame->level->isZoomable);
        startPlay();
    }
    GridView &view() { return mainGame->level->view; }
    void tap(int code)
    {
        frame([=](platform::Input &in) {
            in.keyDown(code);
            in.keyUp(code);
        });
    }
    // The cell under a screen point, in cells from the grid's corner.
    std::pair<float, float> gridPointAt(float px, float py)
    {
        // The pair is returned as (row, column): row comes from the y offset and column from the x
        // offset, both in fractional cells.
        return {(py - view().gridY()) / view().cellSize(), (px - view().gridX()) / view().cellSize()};
    }
    bool cellInWindow(int r, int c)
    {
        // The tile must fit wholly inside the window: its top-left corner and a point half a unit
        // in from its far corner are both tested.
        const TTile *t = tileAt(0, r, c);
        const ViewRect window = view().cells();
        return window.contains(t->x, t->y) && window.contains(t->x + t->w - 0.5f, t->y + t->h - 0.5f);
    }
};

TEST_F(GridViewPlayTest, OnlyAGridThatFitsNowhereGetsAView)
{
    const struct {
        int rows, cols;
        bool zoomable;
    } cases[] = {{8, 8, false}, {20, 20, false}, {20, 45, true}, {50, 50, true}, {100, 100, true}};
    for (const auto &test : cases) {
        SCOPED_TRACE(std::to_string(test.rows) + " x " + std::to_string(test.cols));
        ASSERT_TRUE(install(checkerboard(test.rows, test.cols)));
        EXPECT_EQ(mainGame->level->isZoomable, test.zoomable);
        if (test.zoomable) {
            // Every cell and clue strip within the play area, the cells as laid out.
            const ViewRect window = view().cells();
            EXPECT_GE(view().rowStrip().x, -171.0f);
            EXPECT_GE(view().colStrip().y, 56.0f);
            EXPECT_LE(window.x + window.w, 950.0f);
            EXPECT_LE(window.y + window.h, 714.0f);
            // Tiles are laid at the view's cell size, one column step per cell: tile (1, 2) starts
            // two cells right of gridX.
            EXPECT_EQ(tileAt(0, 0, 0)->w, view().cellSize());
            EXPECT_FLOAT_EQ(tileAt(0, 1, 2)->x, view().gridX() + 2 * view().cellSize());
        }
    }
}

TEST_F(GridViewPlayTest, ZoomKeepsThePointOfItsPointerOrCursorInPlace)
{
    const struct {
        const char *name;
        std::function<void(platform::Input &)> input;
        bool larger;
        bool aboutCursor;
    } cases[] = {
        {"wheel forward", [](platform::Input &in) { in.wheel(2); }, true, false},
        {"wheel back", [](platform::Input &in) { in.wheel(-1); }, false, false},
        {"plus", [](platform::Input &in) { in.keyDown(KEY_PLUS); in.keyUp(KEY_PLUS); }, true, true},
        {"numeric pad minus", [](platform::Input &in) { in.keyDown(KEY_SUBTRACT); in.keyUp(KEY_SUBTRACT); },
         false, true},
        {"right trigger", [](platform::Input &in) { in.padDown(PAD_RT); }, true, true},
        {"left trigger", [](platform::Input &in) { in.padDown(PAD_LT); }, false, true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        startLarge();
        // From the middle of the zoom range, with the cursor on a cell in view.
        view().restore(24, 30, 30);
        // Without applyView the tiles and the cursor's centre would still sit where the previous
        // layout put them.
        mainGame->level->applyView();
        mainGame->cursorR = 31;
        mainGame->cursorC = 29;
        const auto [px, py] = centreOf(31, 29);
        // The pointer is kept off the cursor's centre so that zooming about the pointer and
        // zooming about the cursor fix different points, and each case can tell which one was
        // used.
        const float px2 = px + 3, py2 = py - 2; // off the cell's centre
        frame([=](platform::Input &in) { in.mouseMove(px2, py2); });
        const float before = view().cellSize();
        // The anchor is sampled before the zoom: the cursor cell's centre for keys and triggers,
        // the pointer for the wheel.
        const auto [pointR, pointC] = test.aboutCursor ? gridPointAt(px, py) : gridPointAt(px2, py2);
        frame(test.input);
        // Triggers pressed in a case's input stay down until released, and would go on zooming
        // through later frames.
        frame([](platform::Input &in) {
            in.padUp(PAD_RT);
            in.padUp(PAD_LT);
        });
        EXPECT_EQ(view().cellSize() > before, test.larger) << view().cellSize();
        EXPECT_NE(view().cellSize(), before);
        // The cursor cell's centre is measured again after the zoom, because its screen position
        // is what a cursor-anchored zoom must keep.
        const auto [cx, cy] = centreOf(31, 29);
        const auto [afterR, afterC] =
            test.aboutCursor ? gridPointAt(cx, cy) : gridPointAt(px2, py2);
        EXPECT_NEAR(afterR, pointR, 0.01f);
        EXPECT_NEAR(afterC, pointC, 0.01f);
        if (test.aboutCursor) { // the cursor's cell did not move on screen
            EXPECT_NEAR(cx, px, 0.5f);
            EXPECT_NEAR(cy, py, 0.5f);
        }
    }
}

TEST_F(GridViewPlayTest, KeysZoomAboutTheViewsMiddleWhileTheCursorIsOutOfView)
{
    startLarge();
    view().restore(24, 30, 30);
    mainGame->level->applyView();
    // With the view centred at (30, 30), the cursor, still where play started, is outside the
    // window, so the key zoom has no cursor to anchor to.
    ASSERT_FALSE(cellInWindow(mainGame->cursorR, mainGame->cursorC));
    const ViewRect window = view().cells();
    const auto middle = gridPointAt(window.x + window.w / 2, window.y + window.h / 2);
    tap(KEY_PLUS);
    EXPECT_GT(view().cellSize(), 24);
    const auto now = gridPointAt(window.x + window.w / 2, window.y + window.h / 2);
    EXPECT_NEAR(now.first, middle.first, 0.01f);
    EXPECT_NEAR(now.second, middle.second, 0.01f);
}

TEST_F(GridViewPlayTest, ZoomStopsAtTheWholeGridAndAtLargeCells)
{
    startLarge(100, 100);
    const ViewRect window = view().cells();
    const float mx = window.x + window.w / 2, my = window.y + window.h / 2;
    frame([=](platform::Input &in) {
        in.mouseMove(mx, my);
        // A wheel step of -40 is far more than the range holds, so it stops at the lower limit.
        in.wheel(-40);
    });
    EXPECT_FLOAT_EQ(view().cellSize(), view().fitCell());
    const ViewRect whole = view().cells();
    // At fitCell all 100 columns and rows fit inside the window in both directions.
    EXPECT_LE(100 * view().cellSize(), whole.w);
    EXPECT_LE(100 * view().cellSize(), whole.h);
    EXPECT_FALSE(view().isZoomedIn());
    // A wheel step of +40 pushes the other way until it reaches the largest cell size.
    frame([=](platform::Input &in) { in.wheel(40); });
    EXPECT_FLOAT_EQ(view().cellSize(), GridView::LARGEST_CELL);
}

TEST_F(GridViewPlayTest, MiddleButtonAndRightStickPanAsFarAsTheGridGoes)
{
    startLarge();
    view().restore(32, 30, 30);
    mainGame->level->applyView();
    const ViewRect window = view().cells();
    const float mx = window.x + 200, my = window.y + 200;
    frame([=](platform::Input &in) { in.mouseMove(mx, my); });
    float x0 = view().gridX(), y0 = view().gridY();
    // Button 3 is the one that pans. The grid moves by exactly the pointer's travel, 40 left and
    // 25 down, not by a scaled amount.
    frame([](platform::Input &in) { in.mouseDown(3); });
    frame([=](platform::Input &in) { in.mouseMove(mx - 40, my + 25); });
    frame([](platform::Input &in) { in.mouseUp(3); });
    EXPECT_FLOAT_EQ(view().gridX(), x0 - 40);
    EXPECT_FLOAT_EQ(view().gridY(), y0 + 25);
    // A middle press starts no drag of cells.
    EXPECT_EQ(mainGame->holded, 0);

    // The stick pushes the other way: pushed right, the grid moves left to show more on the right.
    x0 = view().gridX();
    y0 = view().gridY();
    frame([](platform::Input &in) { in.padDown(PAD_RS_RIGHT); });
    frame([](platform::Input &in) { in.padUp(PAD_RS_RIGHT); });
    EXPECT_LT(view().gridX(), x0);
    EXPECT_FLOAT_EQ(view().gridY(), y0);
    // Pushed up for long, it stops with row 0 at the window's top.
    frame([](platform::Input &in) { in.padDown(PAD_RS_UP); });
    // Three hundred frames with the stick up are enough to reach the top, where panning clamps.
    for (int k = 0; k < 300; ++k)
        frame();
    frame([](platform::Input &in) { in.padUp(PAD_RS_UP); });
    EXPECT_FLOAT_EQ(view().gridY(), view().cells().y);
    EXPECT_FLOAT_EQ(tileAt(0, 0, 0)->y, view().cells().y);
}

TEST_F(GridViewPlayTest, PinnedCluesAreThoseOfTheLinesInView)
{
    startLarge();
    // This view starts away from row 0 and column 0, so the pinned clues belong to lines other
    // than the first ones laid out.
    view().restore(28, 40, 37);
    mainGame->level->applyView();
    frame();
    const ViewRect window = view().cells(), rows = view().rowStrip(), cols = view().colStrip();
    ASSERT_GT(view().firstRow(), 0);
    ASSERT_GT(view().firstCol(), 0);
    // Along the window's left and top edges...
    EXPECT_FLOAT_EQ(rows.x + rows.w, window.x);
    EXPECT_FLOAT_EQ(cols.y + cols.h, window.y);
    // ...each line's numbers across from it, in its strip.
    for (int r = view().firstRow(); r <= view().lastRow(); ++r)
        for (const TNumber &number : mainGame->level->rowNumbers[0][static_cast<std::size_t>(r)].numbers) {
            // Each row number sits at the vertical middle of its row's tile.
            EXPECT_FLOAT_EQ(number.y, tileAt(0, r, 0)->y + view().cellSize() / 2);
            EXPECT_LT(number.x, window.x);
        }
    for (int c = view().firstCol(); c <= view().lastCol(); ++c)
        for (const TNumber &number : mainGame->level->colNumbers[0][static_cast<std::size_t>(c)].numbers) {
            EXPECT_FLOAT_EQ(number.x, tileAt(0, 0, c)->x + view().cellSize() / 2);
            EXPECT_LT(number.y, window.y);
        }
    // Only the lines in view are drawn: as many number pictures as their numbers.
    int expected = 0;
    for (int r = view().firstRow(); r <= view().lastRow(); ++r)
        expected += static_cast<int>(mainGame->level->rowNumbers[0][static_cast<std::size_t>(r)].numbers.size());
    for (int c = view().firstCol(); c <= view().lastCol(); ++c)
        expected += static_cast<int>(mainGame->level->colNumbers[0][static_cast<std::size_t>(c)].numbers.size());
    // Only _drawNumbers is recorded, so every image drawn here is one clue number.
    headless->clearDraws();
    mainGame->_drawNumbers();
    int drawn = 0;
    for (const platform::DrawRecord &d : headless->draws())
        drawn += d.info.kind == platform::DrawKind::Image;
    EXPECT_EQ(drawn, expected);
}

TEST_F(GridViewPlayTest, TheViewFollowsTheKeysCursorPastItsEdge)
{
    startLarge();
    // The view starts at the grid's top-left corner, so moving the cursor right and down leaves
    // the view.
    view().restore(32, 0, 0);
    mainGame->level->applyView();
    const int lastInView = view().lastCol();
    // The target column lastInView + 5 must stay inside the 60 columns.
    ASSERT_LT(lastInView, 50);
    for (int k = 0; k < lastInView + 5; ++k)
        tap(KEY_RIGHT);
    for (int k = 0; k < 40; ++k)
        tap(KEY_DOWN);
    // For example, with lastInView 25 the cursor ends at (40, 30), and the view must have scrolled
    // to show it.
    EXPECT_EQ(mainGame->cursorC, lastInView + 5);
    EXPECT_TRUE(cellInWindow(40, lastInView + 5));
    EXPECT_GT(view().firstCol(), 0);
    EXPECT_EQ(mainGame->overTile, tileAt(0, 40, lastInView + 5));
}

TEST_F(GridViewPlayTest, ADragHeldAtTheEdgeScrollsAndActsOnTheCellsBeyond)
{
    // Row 1 all picture cells: a reveal along it makes no mistake.
    std::vector<std::string> picture = checkerboard(60, 60);
    picture[1] = std::string(60, 'A');
    ASSERT_TRUE(install(picture));
    startPlay();
    view().restore(32, 0, 0);
    mainGame->level->applyView();
    const int edgeCol = view().lastCol();
    const ViewRect window = view().cells();
    // The drag starts on row 1 at column 0, then the pointer is held 30 pixels past the window's
    // right edge.
    const auto [fx, fy] = centreOf(1, 0);
    frame([=](platform::Input &in) { in.mouseMove(fx, fy); });
    frame([](platform::Input &in) { in.mouseDown(1); });
    frame([=](platform::Input &in) { in.mouseMove(window.x + window.w + 30, fy); });
    // Holding the pointer past the edge for 30 frames lets the view scroll and the drag take in
    // columns beyond it.
    for (int k = 0; k < 30; ++k)
        frame();
    ASSERT_GT(view().firstCol(), 0);
    ASSERT_FALSE(mainGame->holdedTiles.empty());
    // holdedTiles grows along the drag, so its last tile is the farthest column reached.
    const int reached = mainGame->holdedTiles.back()->c;
    EXPECT_GT(reached, edgeCol);
    // The drag stayed on its row.
    for (const TTile *t : mainGame->holdedTiles)
        EXPECT_EQ(t->r, 1);
    release(1);
    settle(40);
    for (int c = 0; c <= reached; ++c)
        EXPECT_EQ(tileAt(0, 1, c)->state, TILE_SHOWED_GOOD) << c;
    EXPECT_EQ(mainGame->level->mistakes, 0);
}

TEST_F(GridViewPlayTest, AHintBringsItsCellIntoView)
{
    startLarge();
    // Every picture cell uncovered but one far from the view.
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 60; ++c)
            if (TTile *t = tileAt(0, r, c); t->isTile != 0 && !(r == 57 && c == 58)) {
                t->state = TILE_SHOWED_GOOD;
                t->CheckGoodOrBad();
            }
    // At cell size 40 with the view at the top-left, (57, 58) lies far outside the window.
    view().restore(40, 0, 0);
    mainGame->level->applyView();
    ASSERT_FALSE(cellInWindow(57, 58));
    currentProfile->hints = 1;
    mainGame->UseHint();
    // The hint starts the amulet state and moves the view to its cell at once.
    EXPECT_EQ(mainGame->state, GAME_AMULETH);
    EXPECT_TRUE(cellInWindow(57, 58));
}

TEST_F(GridViewPlayTest, AClickOnTheOverviewMovesTheViewThereAndActsOnNoCell)
{
    startLarge();
    view().restore(40, 0, 0);
    mainGame->level->applyView();
    ASSERT_TRUE(view().isZoomedIn());
    const ViewRect map = view().overview();
    // Three quarters down and across the map: around cell (45, 45).
    const float px = map.x + map.w * 0.75f, py = map.y + map.h * 0.75f;
    frame([=](platform::Input &in) { in.mouseMove(px, py); });
    frame([](platform::Input &in) { in.mouseDown(1); });
    frame([](platform::Input &in) { in.mouseUp(1); });
    settle(5);
    EXPECT_NEAR(view().centreRow(), 45, 0.5f);
    EXPECT_NEAR(view().centreCol(), 45, 0.5f);
    // The click only moved the view, so no tile changes state.
    for (const TTile &t : mainGame->level->tile)
        ASSERT_EQ(t.state, TILE_HIDDEN);
}

TEST_F(GridViewPlayTest, TheWonPictureIsShownWhole)
{
    startLarge();
    view().restore(40, 30, 30);
    mainGame->level->applyView();
    // Every picture cell is uncovered from a zoomed-in view, so the win must zoom back out to the
    // whole grid.
    for (TTile &t : mainGame->level->tile)
        if (t.isTile != 0) {
            t.state = TILE_SHOWED_GOOD;
            t.CheckGoodOrBad();
        }
    settle(3);
    EXPECT_EQ(mainGame->state, GAME_WIN);
    EXPECT_FLOAT_EQ(view().cellSize(), view().fitCell());
    EXPECT_EQ(view().firstRow(), 0);
    EXPECT_EQ(view().lastCol(), 59);
    // The last tile's position shows the layout itself uses fitCell, not only the view's reported
    // size.
    EXPECT_FLOAT_EQ(tileAt(0, 59, 59)->x, view().gridX() + 59 * view().fitCell());
}

TEST_F(GridViewPlayTest, ALevelInProgressResumesWithItsView)
{
    startLarge();
    view().restore(36, 22.5f, 41.25f);
    mainGame->level->applyView();
    const float cell = view().cellSize(), row = view().centreRow(), col = view().centreCol();
    // The level is saved and loaded with its view, then SetData applies it to the view again.
    mainGame->level->save(u"Game/in-progress.rql");
    const auto resumed = LoadLevel(u"Game/in-progress.rql");
    ASSERT_TRUE(mainGame->SetData(resumed));
    EXPECT_FLOAT_EQ(view().cellSize(), cell);
    EXPECT_NEAR(view().centreRow(), row, 0.01f);
    EXPECT_NEAR(view().centreCol(), col, 0.01f);

    // A file without a view (saved before there were views) starts laid out.
    const auto fresh = puzzletest::loadLevelOf(u"Game/old.rql", checkerboard(60, 60));
    ASSERT_TRUE(mainGame->SetData(fresh));
    EXPECT_FLOAT_EQ(view().cellSize(), GridView::COMFORTABLE_CELL);
    EXPECT_EQ(view().firstRow(), 0);
    EXPECT_EQ(view().firstCol(), 0);
}

} // namespace
