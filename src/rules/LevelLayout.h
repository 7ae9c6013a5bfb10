#pragma once

#include "rules/Picture.h"

#include <array>

// Where a level stands on the play screen: the cell size for each `Size`, the
// spacing of clue numbers, the clue area beside and above the grid, and whether
// grid and clues fit the play area left of the panel in both screen layouts.
// The level and the level compiler share these figures, so a level the compiler
// accepts is laid out the same way by the game.
namespace puzzle {

constexpr int SIZE_COUNT = 12;
// Cell size in pixels by `Size`: 64 - 4 x Size.
constexpr std::array<int, SIZE_COUNT> TILE_SIZES = {64, 60, 56, 52, 48, 44, 40, 36, 32, 28, 24, 20};
// Clue-number picture set by `Size` ("gfx/numbers/" + set + "-" + n + ".png").
constexpr std::array<int, SIZE_COUNT> NUMBER_SETS = {64, 64, 56, 56, 48, 48, 40, 40, 32, 24, 20, 20};

// The grid and its clues are centred on (x, CENTRE_Y): x depends on the layout.
constexpr float CENTRE_X_NORMAL = 410;
constexpr float CENTRE_X_WIDE = 450;
constexpr float CENTRE_Y = 360;

constexpr bool isValidSize(int size) { return size >= 0 && size < SIZE_COUNT; }
// Cell size of a `Size`; sizes outside the table are read as the nearest valid one.
float tileSizeOf(int size);
// Distance between neighbouring clue numbers of a row line or a column line.
float numberStepOf(int size);

// Pixel width of the row-clue area and height of the column-clue area, measured as
// the game does: the spread of the numbers of the fullest line plus two cells.
struct ClueArea {
    float width = 0;
    float height = 0;
};
ClueArea clueAreaOf(const Clues &clues, int size);
// The same for lines of at most these many numbers (a line without runs shows one 0).
ClueArea clueAreaOf(int rowNumbers, int colNumbers, int size);
// The most numbers in any row line and in any column line of the clues (at least 1).
int mostRowNumbersOf(const Clues &clues);
int mostColNumbersOf(const Clues &clues);

// Grid position (top-left of cell (0, 0)) that centres grid and clues in a layout.
float centredGridX(int cols, int size, float clueWidth, bool wide);
float centredGridY(int rows, int size, float clueHeight);

// Grid and clues stay clear of the panel, the coin counter, the kingdom button
// and the screen edges in both layouts.
bool fitsPlayArea(int rows, int cols, int size, const ClueArea &area);

// The largest cells (smallest `Size`) at which the picture and its clues fit;
// -1 when they fit at no size.
int chooseSize(const Clues &clues);

// The level's difficulty score: for every line of every layer with k numbers of
// sum s, rows div (k x s) for a row line and cols div (k x s) for a column line.
int cluesDifficulty(const Clues &clues);

} // namespace puzzle
