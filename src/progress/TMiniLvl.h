#pragma once

#include <array>
#include <vector>

// The solution grid of one campaign level, read once for the cards' miniatures.
// The stage screen also takes an empty grid as a level that cannot be played.
class TMiniLvl {
public:
    int rows = 0;
    int cols = 0;
    std::vector<int> tile; // rows x cols colour values, row by row; 0 empty

    int at(int r, int c) const { return tile[static_cast<std::size_t>(r) * cols + c]; }
};

// The miniatures of the whole campaign, by stage and level - 1.
extern std::array<std::array<TMiniLvl, 20>, 4> miniLevels;
// Reads the solution grid of every campaign level file (a missing or broken
// file gives an empty grid).
void LoadMiniLevels();
