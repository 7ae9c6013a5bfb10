#pragma once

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
    bool canPrefix(int i, int j) const { return prefix[static_cast<std::size_t>(i) * width + j]; }
    bool canSuffix(int i, int j) const { return suffix[static_cast<std::size_t>(i) * width + j]; }

    // Scratch reused between lines, so a sweep over a grid allocates once.
    std::vector<std::uint8_t> prefix; // [i][j]: cells [0, i) hold exactly runs 0 .. j-1
    std::vector<std::uint8_t> suffix; // [i][j]: cells [i, n) hold exactly runs j .. k-1
    std::vector<int> emptyBefore;     // known-empty cells in [0, i)
    std::vector<int> fillCover;       // difference array of cells some placement fills
    std::vector<std::uint8_t> mayBeEmpty;
    int width = 0;
};

} // namespace puzzle
