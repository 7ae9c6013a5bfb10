// What a zoomable level draws besides its cells: the clue strips with their
// backing and the highlighted lines, the guide lines every five cells, and
// the overview of the whole picture with the view's rectangle on it.
#include "play/TMainGame.h"

#include "puzzle/TLevel.h"
#include "puzzle/TNumberLine.h"
#include "puzzle/TTile.h"
#include "rules/ColorTable.h"
#include "screen/StillCache.h"

#include <algorithm>

namespace {

constexpr int GUIDE_EVERY = 5;
// Grids up to this many lines have no guide lines.
constexpr int GUIDES_FROM = 10;

void fillRect(const ViewRect &rect)
{
    DrawRect(rect.x, rect.y, rect.w, rect.h);
}

void outline(const ViewRect &rect, float t)
{
    DrawRect(rect.x, rect.y, rect.w, t);
    DrawRect(rect.x, rect.y + rect.h - t, rect.w, t);
    DrawRect(rect.x, rect.y, t, rect.h);
    DrawRect(rect.x + rect.w - t, rect.y, t, rect.h);
}

// The colour value a cell shows uncovered, 0 while nothing of it is.
int uncoveredValue(const TLevel &level, int r, int c)
{
    for (int layer = 0; layer < level.layers(); ++layer)
        if (const TTile *tile = level.getTile(layer, r, c); tile->isTile != 0 && tile->isRevealed())
            return tile->isTile;
    return 0;
}

} // namespace

void TMainGame::_drawViewGuides()
{
    const GridView &view = level->view;
    const ViewRect window = view.cells();
    const float cell = view.cellSize();
    SetPlainState(0.9f * level->numbersAlpha);
    SetColor(0, 0, 0);
    const float left = std::max(window.x, view.gridX()), top = std::max(window.y, view.gridY());
    const float right = std::min(window.x + window.w, view.gridX() + cell * static_cast<float>(level->cols));
    const float bottom = std::min(window.y + window.h, view.gridY() + cell * static_cast<float>(level->rows));
    if (level->rows > GUIDES_FROM)
        for (int r = (view.firstRow() + GUIDE_EVERY - 1) / GUIDE_EVERY * GUIDE_EVERY; r <= view.lastRow() + 1;
             r += GUIDE_EVERY)
            DrawRect(left, view.gridY() + cell * static_cast<float>(r) - 1, right - left, 2);
    if (level->cols > GUIDES_FROM)
        for (int c = (view.firstCol() + GUIDE_EVERY - 1) / GUIDE_EVERY * GUIDE_EVERY; c <= view.lastCol() + 1;
             c += GUIDE_EVERY)
            DrawRect(view.gridX() + cell * static_cast<float>(c) - 1, top, 2, bottom - top);
    SetPlainState(1);
}

void TMainGame::_drawViewHighlight()
{
    const GridView &view = level->view;
    const ViewRect rows = view.rowStrip(), cols = view.colStrip();
    const float cell = view.cellSize();
    // Nearly opaque: the numbers must read over the brightest scene behind them.
    SetPlainState(0.85f * numbersBackA);
    SetColor(10, 14, 30);
    fillRect(rows);
    fillRect(cols);
    // The strips' guide ticks line up with the grid's.
    SetPlainState(0.35f * numbersBackA);
    SetColor(255, 255, 255);
    for (int r = view.firstRow(); r <= view.lastRow() + 1; ++r)
        if (r % GUIDE_EVERY == 0 && level->rows > GUIDES_FROM)
            DrawRect(rows.x, view.gridY() + cell * static_cast<float>(r) - 1, rows.w, 1);
    for (int c = view.firstCol(); c <= view.lastCol() + 1; ++c)
        if (c % GUIDE_EVERY == 0 && level->cols > GUIDES_FROM)
            DrawRect(view.gridX() + cell * static_cast<float>(c) - 1, cols.y, 1, cols.h);
    if (overTile) {
        // The row and the column under the pointer or the cursor, with their clues.
        SetPlainState(0.22f * numbersBackA);
        SetColor(255, 240, 190);
        const float rowY = view.gridY() + cell * static_cast<float>(overTile->r);
        const float colX = view.gridX() + cell * static_cast<float>(overTile->c);
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
        GetViewport(clipX, clipY, clipW, clipH);
        ClipToView(rows);
        DrawRect(rows.x, rowY, rows.w, cell);
        SetViewport(clipX, clipY, clipW, clipH);
        ClipToView(cols);
        DrawRect(colX, cols.y, cell, cols.h);
        SetViewport(clipX, clipY, clipW, clipH);
    }
    SetPlainState(1);
}

void TMainGame::_drawViewNumbers()
{
    const GridView &view = level->view;
    // Where lines are thinner than their numbers, only the highlighted lines'
    // numbers show, so that each stays readable.
    const bool all = view.areNumbersReadable();
    const int overR = overTile ? overTile->r : -1, overC = overTile ? overTile->c : -1;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    GetViewport(clipX, clipY, clipW, clipH);
    ClipToView(view.rowStrip());
    const auto &rowLines = level->rowNumbers[CurrentColor];
    for (int r = view.firstRow(); r <= view.lastRow(); ++r)
        if (all || r == overR)
            rowLines[static_cast<std::size_t>(r)].draw();
    SetViewport(clipX, clipY, clipW, clipH);
    ClipToView(view.colStrip());
    const auto &colLines = level->colNumbers[CurrentColor];
    for (int c = view.firstCol(); c <= view.lastCol(); ++c)
        if (all || c == overC)
            colLines[static_cast<std::size_t>(c)].draw();
    SetViewport(clipX, clipY, clipW, clipH);
    SetPlainState(1);
}

void TMainGame::_drawOverview()
{
    const GridView &view = level->view;
    if (!view.isZoomedIn())
        return;
    const ViewRect map = view.overview();
    const float unit = map.w / static_cast<float>(level->cols);
    SetPlainState(0.85f * numbersBackA);
    SetColor(10, 14, 30);
    fillRect({map.x - 3, map.y - 3, map.w + 6, map.h + 6});
    // The uncovered cells, one rectangle a run of one colour along a row.
    const auto paint = [&] {
        SetPlainState(numbersBackA);
        for (int r = 0; r < level->rows; ++r) {
            for (int c = 0; c < level->cols;) {
                const int value = uncoveredValue(*level, r, c);
                int end = c + 1;
                while (end < level->cols && uncoveredValue(*level, r, end) == value)
                    ++end;
                if (value != 0) {
                    if (const ColorRGB *colour = tableColorOf(value))
                        SetColor(TruncInt(colour->r), TruncInt(colour->g), TruncInt(colour->b));
                    else
                        SetColor(255, 255, 255);
                    DrawRect(map.x + unit * static_cast<float>(c), map.y + unit * static_cast<float>(r),
                             unit * static_cast<float>(end - c), unit);
                }
                c = end;
            }
        }
    };
    const auto key = [&] {
        StillKey sum;
        sum << level.get() << map.x << map.y << numbersBackA;
        for (const TTile &tile : level->tile)
            sum << tile.state;
        return sum.value();
    };
    overviewCache.draw(paint, key, map.x, map.y, map.w, map.h);
    // The view's rectangle.
    const ViewRect window = view.cells();
    const float cell = view.cellSize();
    const float left = std::max(0.0f, (window.x - view.gridX()) / cell);
    const float top = std::max(0.0f, (window.y - view.gridY()) / cell);
    const float right = std::min(static_cast<float>(level->cols), (window.x + window.w - view.gridX()) / cell);
    const float bottom = std::min(static_cast<float>(level->rows), (window.y + window.h - view.gridY()) / cell);
    SetPlainState(numbersBackA);
    SetColor(255, 214, 110);
    outline({map.x + unit * left, map.y + unit * top, unit * (right - left), unit * (bottom - top)}, 1.5f);
    SetPlainState(1);
}
