#pragma once

#include "effects/TLightning.h"
#include "gui/TDim.h"
#include "gui/ValueRecords.h"

#include <list>

class TTile;

// The lightning of one amulet cast: a bolt per target, each arcing from the
// amulet over the top or under the bottom of the screen and revealing its cell
// when it strikes. The play screen holds the cast under way.
class THint {
public:
    // Draws the bolts; finished ones leave the list.
    void draw();
    void AddBolt(TTile *tile, int x, int y);
    // The path from the amulet to (x, y): eight points on a curve, each with its
    // curve parameter in w. Flips the side of the next path.
    static std::list<TDim> CreateDimsList(int x, int y);
    // Order of two path points by their curve parameter (whole part of b.w - a.w).
    static int SortDims(const TDim &a, const TDim &b);

    std::list<TLightningPtr> list;
    static inline int boltSide = 1; // 1 arcs over the top in yellow, 0 below in red
};
