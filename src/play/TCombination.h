#pragma once

#include <vector>

// Grid cells a tip highlights together (a solution), and a set of such
// solutions shown in turn, blinking. A cell and a solution are plain lists
// that only a combination holds and draws.
struct TTileDim {
    int r = 0, c = 0;
};
struct TSolution {
    std::vector<TTileDim> Tile;
    int Draw(float alpha) const;
};
struct TCombination {
    std::vector<TSolution> Solutions;
    int CurrSolution = 0;
    int NextTime = 0;
    int draw(float alpha);
};
