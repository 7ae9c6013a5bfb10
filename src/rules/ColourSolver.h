#pragma once

#include "rules/PictureSolver.h"

#include <cstdint>
#include <span>
#include <vector>

// Solving a puzzle under the rules colour puzzles are published with: each line's
// clue lists the runs of all colours in their order, runs of different colours
// may touch, and runs of one colour are kept apart by at least one empty cell.
// The importer solves a puzzle that comes without its picture this way, and then
// proves the picture under the game's own rules, where each colour stands alone.
namespace puzzle {

struct ColourRun {
    int length = 0;
    int colour = 0; // 0 .. MAX_COLOURS - 1
    bool operator==(const ColourRun &) const = default;
};
using ColourLine = std::vector<ColourRun>;

// What a cell may still be: bit 0 empty, bit 1 + c colour c.
using CellOptions = std::uint8_t;

// Line reasoning on one line of all colours at once: a pass from each end
// records which prefixes and suffixes can hold which runs, so a line costs
// (cells x runs) steps however long it is.
class ColourLineSolver {
public:
    // Narrows each cell of `cells` to what some placement of `runs` agreeing with
    // it allows. False when none does (the cells are then left as they were).
    bool solve(std::span<const ColourRun> runs, std::span<CellOptions> cells);

private:
    std::vector<std::uint8_t> prefix, suffix; // [i * (k + 1) + j]
    std::vector<int> blocked;                 // [colour * (n + 1) + i]: cells in [0, i) that cannot be it
    std::vector<int> cover;                   // [colour * (n + 1) + i]: difference array of placements
    std::vector<std::uint8_t> mayBeEmpty;
};

struct ColourClues {
    int rows = 0;
    int cols = 0;
    int colours = 1;
    std::vector<ColourLine> rowRuns; // left to right
    std::vector<ColourLine> colRuns; // top to bottom
};

// The runs of each line of `cells` (0 empty, c + 1 colour c), as the puzzle's own
// rules count them.
ColourLine colourRunsOf(std::span<const int> cells, int first, int stride, int length);

// Solves from the clues alone. When line reasoning settles every cell,
// `solution` gets each cell's colour + 1 (0 for empty); otherwise it is left
// empty and the verdict says why: Contradiction, Ambiguous, NeedsGuess, or
// Undecided when the search for a second solution reasoned about `searchWork`
// cells (a line of n cells counts n) without an answer. The work, not a count of
// trials, bounds the time: a trial on a large grid may ripple over all of it.
SolveReport solveColourClues(const ColourClues &clues, std::vector<int> &solution, long long searchWork);

} // namespace puzzle
