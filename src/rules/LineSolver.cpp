#include "rules/LineSolver.h"

#include <cstddef>

namespace puzzle {

// One colour's line is a colour puzzle's line of a single colour: its runs all
// need a cell between them, which the colour line solver gives them.
bool LineSolver::solve(std::span<const int> runs, std::span<LineCell> line)
{
    colourRuns.clear();
    for (const int run : runs)
        colourRuns.push_back({run, 0});
    constexpr CellOptions EMPTY = 1, FILLED = 2;
    cells.resize(line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
        cells[i] = line[i] == LineCell::Filled ? FILLED : line[i] == LineCell::Empty ? EMPTY : EMPTY | FILLED;
    if (!solver.solve(colourRuns, cells))
        return false;
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = cells[i] == FILLED ? LineCell::Filled : cells[i] == EMPTY ? LineCell::Empty : LineCell::Unknown;
    return true;
}

} // namespace puzzle
