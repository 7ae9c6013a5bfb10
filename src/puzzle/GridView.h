#pragma once

// The window a grid too large for the play area is played through: the cell
// size (zoom), where the grid stands behind the window (pan), and the clue
// strips pinned along the window's top and left edges. The level owns one and
// lays its tiles and clue numbers out from it; the play screen moves it with
// the wheel, the keys, the middle button and a controller's triggers and right
// stick. Everything is in design pixels; lines are counted from 0.
struct ViewRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class GridView {
public:
    // Cell size the smallest clue-number pictures are drawn for.
    static constexpr float NUMBER_CELL = 20;
    // Below this cell size the numbers of neighbouring lines would overlap.
    static constexpr float READABLE_CELL = 11;
    static constexpr float LARGEST_CELL = 48;
    // Default cell of a grid whose whole would need smaller, hard to hit cells.
    static constexpr float COMFORTABLE_CELL = 16;
    static constexpr float ZOOM_STEP = 1.25f;

    // Lays the window out over `area` (strips and cells together) for a grid of
    // rows x cols whose fullest lines hold rowNumbers and colNumbers numbers,
    // and starts at the whole grid, or at comfortable cells in the top-left
    // corner when the whole grid needs cells smaller than that.
    void layOut(int rows, int cols, int rowNumbers, int colNumbers, const ViewRect &area);

    float cellSize() const { return cell; }
    // Top-left corner of cell (0, 0) on screen.
    float gridX() const { return x; }
    float gridY() const { return y; }
    // Where cells show, and the clue strips left of and above it.
    ViewRect cells() const;
    ViewRect rowStrip() const;
    ViewRect colStrip() const;
    // Scale of the clue-number pictures, and the distance between neighbours.
    float numberScale() const;
    float numberStep() const;
    bool areNumbersReadable() const { return cell >= READABLE_CELL; }
    // The smallest cell: the whole grid fits.
    float fitCell() const { return smallest; }
    bool isZoomedIn() const { return cell > smallest * 1.01f; }

    // Cell size times factor, within fitCell()..LARGEST_CELL, keeping the grid
    // point under (px, py) where it is.
    void zoomAbout(float px, float py, float factor);
    // The whole grid, at fitCell().
    void showWhole();
    // Moves the grid by (dx, dy) pixels, as far as it has more to show.
    void pan(float dx, float dy);
    // Scrolls the least that shows the whole cell.
    void follow(int row, int col);
    // Puts the point (row, col), in cells, in the middle of the window.
    void centreOn(float row, float col);
    // The lines at least partly in the window (empty when last < first).
    int firstRow() const;
    int lastRow() const;
    int firstCol() const;
    int lastCol() const;

    // The small map of the whole grid in the window's bottom-right corner, and
    // the grid point (in cells) under a point of it; false outside it.
    ViewRect overview() const;
    bool overviewPoint(float px, float py, float &row, float &col) const;

    // The middle of the window in cells, and a view set from it, for saving.
    float centreRow() const;
    float centreCol() const;
    void restore(float newCell, float row, float col);

private:
    float numberScaleAt(float atCell) const;
    float stripWidth(float atCell) const;
    float stripHeight(float atCell) const;
    // Places the grid within the window again after the cell or the pan changed.
    void keepInside();

    int rows = 0, cols = 0;
    int rowNumbers = 1, colNumbers = 1;
    ViewRect area;
    float cell = NUMBER_CELL;
    float smallest = NUMBER_CELL;
    float x = 0, y = 0;
};

// Clips drawing to rect (design pixels) until the caller puts its clip back.
void ClipToView(const ViewRect &rect);
