/*
 * Walks one line of a flat cell array at a fixed stride and closes a run each time the colour
 * stops, so rows and columns share one loop.
 */
#include "rules/LineRuns.h"


#include <cstddef>

namespace puzzle {

std::vector<LineRun> runsOfLine(std::span<const int> cells, int colour, int first, int count,
                            int stride)
{
    std::vector<LineRun> runs;
    int length = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(first) + static_cast<std::size_t>(i) * stride;
        // Positions past the end of cells count as another colour and end a run.
        const bool inRun = at < cells.size() && cells[at] == colour;
        if (inRun) {
            ++length;
            continue;
        }
        if (length > 0)
            runs.push_back({i - length, length});
        length = 0;
    }
    // A run that reaches the last cell is closed here: cells {1,1,0,1} of colour 1 give {0,2} in
    // the loop and {3,1} here.
    if (length > 0)
        runs.push_back({count - length, length});
    return runs;
}

std::vector<int> runLengths(const std::vector<LineRun> &runs)
{
    std::vector<int> lengths;
    lengths.reserve(runs.size());
    for (const LineRun &run : runs)
        lengths.push_back(run.length);
    return lengths;
}

} // namespace puzzle
