#pragma once

#include <span>
#include <vector>

// Clue runs of one line of a picture: the lengths of the unbroken stretches of one
// colour, in order. Rows and columns share this code; a column is read with a
// stride of the row width.
namespace puzzle {

// One run: where it starts (as an index into the line, counted in cells) and how long it is.
struct LineRun {
    int start = 0;
    int length = 0;
    bool operator==(const LineRun &) const = default;
};

// Runs of `colour` in the `count` cells read from `cells` at `first`, `first + stride`,
// `first + 2 * stride`, and so on, in reading order.
std::vector<LineRun> runsOfLine(std::span<const int> cells, int colour, int first, int count,
                            int stride = 1);

// Only the lengths, in reading order.
std::vector<int> runLengths(const std::vector<LineRun> &runs);

} // namespace puzzle
