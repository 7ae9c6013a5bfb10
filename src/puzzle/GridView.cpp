/*
 * Fits a nonogram-style grid and its two clue strips into a play area, and keeps the zoom (cell,
 * in pixels) and the pan (x, y of the grid's top-left corner). layOut bisects for the largest cell
 * at which the grid and its strips fit, and keeps that as the smallest zoom. Zooming, panning,
 * following and centring all finish in keepInside, which centres a grid shorter than the window or
 * clamps it so no gap shows. The strip rectangles, visible row and column ranges, and the overview
 * map are all derived from cell, x and y. centreRow, centreCol and restore let a view be saved and
 * rebuilt.
 */
#include "puzzle/GridView.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell sizes tried for the whole grid, and the number pictures' scale range:
// at 0.55 the smallest set still reads as digits.
constexpr float TINIEST_CELL = 2;
constexpr float SMALLEST_NUMBERS = 0.55f;
constexpr float LARGEST_NUMBERS = 1.6f;
// The overview map's longer side is 120 px, set 6 px in from the window's bottom-right corner.
constexpr float OVERVIEW_SIDE = 120;
constexpr float OVERVIEW_MARGIN = 6;

// A clue strip takes at most this share of the play area: long clues get smaller numbers.
constexpr float STRIP_SHARE = 0.35f;

// The clue numbers stand 0.9 of a number's cell apart, as on small grids; the
// fullest line's numbers have half a number more each side of the outer ones.
float stripPerScale(int numbers)
{
    // For example, 3 numbers give 2 × 0.9 + 1.5 = 3.3 number cells; 0 numbers are counted as 1,
    // giving 1.5.
    return static_cast<float>(std::max(numbers, 1) - 1) * 0.9f * GridView::NUMBER_CELL
        + 1.5f * GridView::NUMBER_CELL;
}

} // namespace

// The numbers grow and shrink with the cells, within the readable range and
// the strips' share of the area.
float GridView::numberScaleAt(float atCell) const
{
    // share is the scale at which the longer strip takes 35% of the area's width or height. The
    // final clamp overrides it, so very long clues can still take more than 35%.
    const float share = STRIP_SHARE * std::min(area.w / stripPerScale(rowNumbers), area.h / stripPerScale(colNumbers));
    return std::clamp(std::min(atCell / NUMBER_CELL, share), SMALLEST_NUMBERS, LARGEST_NUMBERS);
}

float GridView::stripWidth(float atCell) const { return stripPerScale(rowNumbers) * numberScaleAt(atCell); }
float GridView::stripHeight(float atCell) const { return stripPerScale(colNumbers) * numberScaleAt(atCell); }
float GridView::numberScale() const { return numberScaleAt(cell); }
float GridView::numberStep() const { return 0.9f * NUMBER_CELL * numberScaleAt(cell); }

void GridView::layOut(int rowCount, int colCount, int rowNumberCount, int colNumberCount, const ViewRect &playArea)
{
    rows = std::max(rowCount, 1);
    cols = std::max(colCount, 1);
    rowNumbers = rowNumberCount;
    colNumbers = colNumberCount;
    area = playArea;
    // The strips shrink as the cells do, so the largest cell that fits is searched.
    const auto fits = [&](float c) {
        // The grid and its strips must fit in both directions at cell size c.
        return static_cast<float>(cols) * c <= area.w - stripWidth(c)
            && static_cast<float>(rows) * c <= area.h - stripHeight(c);
    };
    // Each of 24 halvings narrows the range, leaving it far below a pixel. low ends at the largest
    // size found to fit, or stays at TINIEST_CELL if nothing fits.
    float low = TINIEST_CELL, high = LARGEST_CELL;
    for (int k = 0; k < 24; ++k) {
        const float mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    // The result is rounded down to a quarter pixel, e.g. 13.37 becomes 13.25.
    smallest = std::floor(low * 4) / 4;
    // The view starts at COMFORTABLE_CELL, or at the whole-grid size if that is larger.
    cell = std::max(smallest, std::min(COMFORTABLE_CELL, LARGEST_CELL));
    x = y = 1e9f; // kept inside: the top-left corner
    keepInside();
}

ViewRect GridView::cells() const
{
    const float sw = stripWidth(cell), sh = stripHeight(cell);
    return {area.x + sw, area.y + sh, std::max(area.w - sw, 0.0f), std::max(area.h - sh, 0.0f)};
}

ViewRect GridView::rowStrip() const
{
    const ViewRect window = cells();
    // The strip covers only the rows visible in the window. It sits beside the grid's left edge,
    // or at the window's edge when the grid is scrolled past it.
    const float top = std::max(window.y, y);
    const float bottom = std::min(window.y + window.h, y + static_cast<float>(rows) * cell);
    const float w = stripWidth(cell);
    return {std::max(window.x, x) - w, top, w, std::max(bottom - top, 0.0f)};
}

ViewRect GridView::colStrip() const
{
    const ViewRect window = cells();
    const float left = std::max(window.x, x);
    const float right = std::min(window.x + window.w, x + static_cast<float>(cols) * cell);
    const float h = stripHeight(cell);
    return {left, std::max(window.y, y) - h, std::max(right - left, 0.0f), h};
}

void GridView::keepInside()
{
    const ViewRect window = cells();
    // Content that fits is centred. Otherwise it is clamped so no gap shows: length 500 and
    // content 800 allow at from from - 300 to from.
    const auto place = [](float &at, float from, float length, float content) {
        if (content <= length)
            at = from + (length - content) / 2;
        else
            at = std::clamp(at, from + length - content, from);
    };
    place(x, window.x, window.w, static_cast<float>(cols) * cell);
    place(y, window.y, window.h, static_cast<float>(rows) * cell);
}

void GridView::zoomAbout(float px, float py, float factor)
{
    // The max keeps the clamp's bounds ordered when smallest exceeds LARGEST_CELL.
    const float newCell = std::clamp(cell * factor, smallest, std::max(smallest, LARGEST_CELL));
    // The fractional cell under the point stays under it. For example, cell 10 with px - x = 55
    // gives col 5.5; at factor 2, x becomes px - 110.
    const float row = (py - y) / cell, col = (px - x) / cell;
    cell = newCell;
    x = px - col * cell;
    y = py - row * cell;
    keepInside();
}

void GridView::showWhole()
{
    cell = smallest;
    keepInside();
}

void GridView::pan(float dx, float dy)
{
    x += dx;
    y += dy;
    keepInside();
}

void GridView::follow(int row, int col)
{
    const ViewRect window = cells();
    const float left = x + static_cast<float>(col) * cell, top = y + static_cast<float>(row) * cell;
    // The least scroll that brings the whole cell into the window.
    if (left < window.x)
        x += window.x - left;
    else if (left + cell > window.x + window.w)
        x -= left + cell - (window.x + window.w);
    if (top < window.y)
        y += window.y - top;
    else if (top + cell > window.y + window.h)
        y -= top + cell - (window.y + window.h);
    keepInside();
}

void GridView::centreOn(float row, float col)
{
    const ViewRect window = cells();
    x = window.x + window.w / 2 - col * cell;
    y = window.y + window.h / 2 - row * cell;
    keepInside();
}

int GridView::firstRow() const
{
    // For example, with cell 10, window top 25 px below y and height 50, this gives rows 2 to 7.
    // When nothing is visible, first is rows and last is -1.
    return std::clamp(static_cast<int>(std::floor((cells().y - y) / cell)), 0, rows);
}

int GridView::lastRow() const
{
    const ViewRect window = cells();
    return std::clamp(static_cast<int>(std::ceil((window.y + window.h - y) / cell)) - 1, -1, rows - 1);
}

int GridView::firstCol() const
{
    return std::clamp(static_cast<int>(std::floor((cells().x - x) / cell)), 0, cols);
}

int GridView::lastCol() const
{
    const ViewRect window = cells();
    return std::clamp(static_cast<int>(std::ceil((window.x + window.w - x) / cell)) - 1, -1, cols - 1);
}

ViewRect GridView::overview() const
{
    const ViewRect window = cells();
    // For example, a 30-row, 60-column grid gets scale 2, making a 120 × 60 map.
    const float scale = OVERVIEW_SIDE / static_cast<float>(std::max(rows, cols));
    const float w = scale * static_cast<float>(cols), h = scale * static_cast<float>(rows);
    return {window.x + window.w - w - OVERVIEW_MARGIN, window.y + window.h - h - OVERVIEW_MARGIN, w, h};
}

bool GridView::overviewPoint(float px, float py, float &row, float &col) const
{
    const ViewRect map = overview();
    if (!map.contains(px, py))
        return false;
    // Fractional cells are returned, ready for centreOn.
    row = (py - map.y) / map.h * static_cast<float>(rows);
    col = (px - map.x) / map.w * static_cast<float>(cols);
    return true;
}

float GridView::centreRow() const
{
    const ViewRect window = cells();
    // This is the inverse of centreOn, so saving it with cell and passing both to restore rebuilds
    // the view.
    return (window.y + window.h / 2 - y) / cell;
}

float GridView::centreCol() const
{
    const ViewRect window = cells();
    return (window.x + window.w / 2 - x) / cell;
}

void GridView::restore(float newCell, float row, float col)
{
    // A damaged file's figures leave the view as laid out.
    if (!std::isfinite(newCell) || !std::isfinite(row) || !std::isfinite(col))
        return;
    cell = std::clamp(newCell, smallest, std::max(smallest, LARGEST_CELL));
    centreOn(row, col);
}

void ClipToView(const ViewRect &rect)
{
    float ox = 0, oy = 0;
    // The viewport is in screen pixels, while rect is relative to the drawing origin; floor and
    // ceil widen it to cover any partly covered pixel.
    GetOrigin(ox, oy);
    const int left = static_cast<int>(std::floor(rect.x + ox)), top = static_cast<int>(std::floor(rect.y + oy));
    SetViewport(left, top, static_cast<int>(std::ceil(rect.x + ox + rect.w)) - left,
                static_cast<int>(std::ceil(rect.y + oy + rect.h)) - top);
}
