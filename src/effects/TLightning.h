#pragma once

#include "effects/TLightningBolt.h"
#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "gui/ValueRecords.h"
#include "platform/Platform.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class TTile;

// The amulet's bolt: it hops along a path of points, one every 50 ms, adding
// two flickering bolts per hop, and ends with a glow on its target cell; when
// the glow starts to fall the cell, if still hidden, is revealed.
class TLightning {
public:
    void Free();
    // Result 1 when the lightning is finished: its end glow fell below 0.
    int DrawPoint(float glow);
    // Advances and draws; 1 when finished.
    int draw();
    void update();

    std::list<TDim> chips;
    std::list<TLightningBoltPtr> lightnings;
    int startX = 0, startY = 0;
    int timeToNext = 0;
    TDim dim;
    int wyn = 0;
    int life = 0; // ms of each bolt
    int switchSide = 0; // 0 red bolts, 1 yellow
    TTile *dTile = nullptr;
    float lastA = 0;

    static inline TImagePtr lightningPointImage;
    static inline std::array<std::vector<TRGB>, 2> sideColors;
};

using TLightningPtr = std::shared_ptr<TLightning>;

// The bolt pictures; during loading.
void LoadLightningImages();
// A lightning from (x, y) along path (the points it visits, its first point
// included) on a side (0 red, 1 yellow), striking tile at the end.
TLightningPtr CreateLightning(int x, int y, const std::list<TDim> &path, int side, TTile *tile);
