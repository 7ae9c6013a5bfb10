/*
 * Finds a colour value's layer by a linear search of colours, and builds the clues one layer at a
 * time, that layer's row runs then its column runs, counting only cells of that colour.
 */
#include "rules/Picture.h"

#include "rules/LineRuns.h"

namespace puzzle {

int Picture::layerOf(int v) const
{
    if (v == 0)
        return -1;
    for (std::size_t layer = 0; layer < colours.size(); ++layer)
        if (colours[layer] == v)
            return static_cast<int>(layer);
    return -1;
}

Clues cluesOf(const Picture &picture)
{
    Clues clues;
    clues.rows = picture.rows;
    clues.cols = picture.cols;
    const std::span<const int> cells(picture.cells);
    for (const int colour : picture.colours) {
        auto &rows = clues.rowRuns.emplace_back();
        for (int r = 0; r < picture.rows; ++r)
            rows.push_back(runLengths(runsOfLine(cells, colour, r * picture.cols, picture.cols)));
        auto &cols = clues.colRuns.emplace_back();
        for (int c = 0; c < picture.cols; ++c)
            cols.push_back(runLengths(runsOfLine(cells, colour, c, picture.rows, picture.cols)));
    }
    return clues;
}

} // namespace puzzle
