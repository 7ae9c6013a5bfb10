#pragma once

#include "gui/TDim.h"
#include "gui/ValueRecords.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

// The bolts the amulet's lightning is made of, with the points and glowing
// segments they are drawn as.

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

// The segment pictures; during loading, by LoadLightningImages.
void LoadBoltImages();
TLightningBoltPtr CreateBolt(int x1, int y1, int x2, int y2, float thick, int r, int g, int b,
                             int life);
