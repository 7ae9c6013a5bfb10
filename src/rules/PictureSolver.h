#pragma once

#include "rules/Picture.h"

#include <vector>

// Proves that a picture can be uncovered without guessing, the way a player meets
// it: line by line on each colour layer, layers in their order, where a cell
// already revealed in another layer counts as known not to be of this colour.
// The solver sees only the clues; the picture is kept to check each conclusion
// against the truth.
namespace puzzle {

// One settled cell: in `layer`, cell (row, col) is of the layer's colour
// (reveal) or is not (cross). These are the moves a player could make, in order.
struct Deduction {
    int sweep = 0; // from 1
    int layer = 0;
    int row = 0;
    int col = 0;
    bool reveal = false;
};

enum class Verdict {
    Solved,      // every cell settled by line reasoning
    NeedsGuess,  // some cells left open, and the clues have exactly one solution
    Ambiguous,   // the clues have more than one solution
    Undecided,   // cells left open; the search for a second solution gave up
    Contradiction, // the clues disagree with themselves or with the picture
};

struct SolveReport {
    Verdict verdict = Verdict::Solved;
    // Passes over every line of every layer that settled something.
    int sweeps = 0;
    // Lines whose reasoning settled at least one cell.
    int productiveLines = 0;
    // 100 x the mean sweep in which a cell of a layer was settled: 100 when the
    // first pass settles everything; more for pictures that need chains of reasoning.
    int difficulty = 0;
    std::vector<Deduction> moves;
    // Cells (row * cols + col) left open, and cells settled against the picture or
    // whose lines admit no placement.
    std::vector<int> undecided;
    std::vector<int> contradictory;
};

const char *verdictName(Verdict verdict);

struct SolveOptions {
    bool recordMoves = true;
    // When cells stay open, search this many trial placements for a second
    // solution to tell "needs guessing" from "ambiguous"; 0 skips the search.
    int searchLimit = 20000;
};

SolveReport solvePicture(const Picture &picture, const SolveOptions &options = {});

// Solves from the clues alone, for puzzles that come without their picture. When
// line reasoning settles every cell, `solution` gets each cell's layer + 1 (0 for
// empty); otherwise it is left empty. The verdict is Solved, Contradiction (no
// picture has these clues), Ambiguous, NeedsGuess or Undecided as above.
SolveReport solveClues(const Clues &clues, std::vector<int> &solution, const SolveOptions &options = {});

} // namespace puzzle
