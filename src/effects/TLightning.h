#pragma once

#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "platform/Platform.h"

#include <array>
#include <list>
#include <memory>
#include <vector>

class TTile;

struct TLGVector {
    float x = 0, y = 0;
    // Moves the point by distance along angle (degrees).
    void Move(float angle, float distance);
};

TLGVector NewLGVector(int x, int y);

// One glowing segment of a bolt: a soft cap at its start and a body stretched
// over its length, faded in and out toward the alpha its bolt asks for.
struct TLGLine {
    void draw();

    TLGVector p1, p2;
    float thick = 0;
    float odx = 0, ody = 0;
    float rot = 0;
    float odl = 0;
    float a = 0, da = 0; // alpha and its target
    int r = 0, g = 0, b = 0;
};

TLGLine NewLGLine(const TLGVector &p1, const TLGVector &p2, float thick, int r, int g, int b);

// A jagged bolt between two points, reshaped every 40 ms: it grows from its
// start over a few frames, flickers, glows at its end over the last 500 ms of
// its life and then vanishes from its start.
class TLightningBolt {
public:
    // Not in the pools of any list; kept for the owner that drops finished bolts.
    void free() {}
    float CountAlpha(int i) const;
    // Draws and advances; returns the glow at the end point (0 while the bolt is
    // young, falling from 1 to 0 over its last 500 ms, below 0 after its life).
    float draw();
    void CreateBasicInfo(float ax, float ay, float bx, float by, int red, int green, int blue);
    void RandomizeMe();
    void CreateInitialization(float thick, int red, int green, int blue);
    void CreateBasicLine(float thick, int red, int green, int blue);

    std::vector<TLGLine> lines;
    TDim *chip = nullptr; // never set: bolts stay until their lightning is freed
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float odx = 0, ody = 0;
    float _thick = 0;
    float rot = 0;
    float sideRot = 0;
    int stepTime = 0;
    float n = 0; // segments appeared so far
    float e = 0; // segments gone from the start
    float w = 0;
    int _r = 0, _g = 0, _b = 0;
    int red = 0, green = 0, blue = 0;
    float length = 0;
    TLGVector firstPoint;
    int lifeTime = 0; // game clock at which the bolt starts to vanish

    static constexpr float boltSway = 80;
    static constexpr float boltJaggedness = 1 / boltSway;
};

using TLightningBoltPtr = std::shared_ptr<TLightningBolt>;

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
TLightningBoltPtr CreateBolt(int x1, int y1, int x2, int y2, float thick, int r, int g, int b,
                             int life);
