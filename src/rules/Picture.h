#pragma once

#include <cstddef>
#include <vector>

// A level's picture as plain data: a grid of colour values (0 = empty cell) and
// the colour values of its layers in the order the player meets them. The level
// tools and the solver work on this; the game's `TLevel` holds the same picture
// as tiles.
namespace puzzle {

// Layers a picture can have: the clue-line arrays and the per-colour flags of the
// play screen have four slots.
constexpr int MAX_COLOURS = 4;
// Longest line: clue-number pictures exist for 0 to 30.
constexpr int MAX_LINE = 100;

struct Picture {
    int rows = 0;
    int cols = 0;
    std::vector<int> colours; // colour value of each layer, layer 0 first
    std::vector<int> cells;   // rows * cols colour values, row by row

    int at(int r, int c) const { return cells[static_cast<std::size_t>(r) * cols + c]; }
    // The layer whose colour value is v, or -1 (empty cells and foreign values).
    int layerOf(int v) const;
};

// Clue numbers of every line of every layer, each line's runs in reading order
// (left to right, top to bottom).
struct Clues {
    int rows = 0;
    int cols = 0;
    // [layer][row] and [layer][column]
    std::vector<std::vector<std::vector<int>>> rowRuns;
    std::vector<std::vector<std::vector<int>>> colRuns;

    int layers() const { return static_cast<int>(rowRuns.size()); }
};

Clues cluesOf(const Picture &picture);

} // namespace puzzle
