#pragma once

#include "platform/Platform.h"

#include <array>
#include <memory>

// One elemental rune: two pictures (dormant, awakened) and the flight between
// its slot in the rune bar and the middle of the screen, growing from the bar's
// size to full size on the way up and shrinking on the way back.
class TRune {
public:
    // The rune of a stage: 0 water, 1 air, 2 fire, 3 earth (clamped).
    static TRune *GetRuneByType(int stage);

    int draw();
    int UpdatePosition();
    int update();
    // From (x, y) to the middle, showing picture n.
    int FlyIn(float x, float y, int n);
    // From the middle back to (x, y), showing picture n.
    int FlyOut(float x, float y, int n);

    std::array<TImagePtr, 2> img;
    int isFlyingIn = 0;
    float per = 0; // flight progress 0..1
    int n = 0;     // picture drawn
    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    float p = 0; // eased progress
};

// Where a flying rune rests, in the middle of the screen above the cards.
constexpr float RUNE_CENTRE_X = 512;
constexpr float RUNE_CENTRE_Y = 128;

// The four runes, by stage; filled by LoadRunes.
extern std::array<std::unique_ptr<TRune>, 4> runes;

// Creates the runes and loads both pictures of each (filtered, mipmapped,
// centred). A missing picture is reported and draws nothing.
void LoadRunes();
