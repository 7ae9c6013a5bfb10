#pragma once

#include "rules/ColourSolver.h"

#include <cstdint>
#include <span>
#include <vector>

// Reasoning on one line of one colour, as a player does it: every placement of the
// line's runs that agrees with what is already known is considered, and a cell is
// settled when all those placements agree on it. Placements are not listed one by
// one: a pass from each end records which prefixes and suffixes can hold which
// runs, so a line costs (cells x runs) steps.
namespace puzzle {

enum class LineCell : std::uint8_t { Unknown, Filled, Empty };

class LineSolver {
public:
    // Settles what the runs force in `line`. Returns false when no placement
    // agrees with the known cells (the line is left as it was).
    bool solve(std::span<const int> runs, std::span<LineCell> line);

private:
    // Scratch reused between lines, so a sweep over a grid allocates once.
    ColourLineSolver solver;
    ColourLine colourRuns;
    std::vector<CellOptions> cells;
};

} // namespace puzzle
