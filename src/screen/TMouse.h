#pragma once

#include "platform/Platform.h"

// The mouse as the game sees it: button presses that belong to exactly one
// frame, held states, the pointer in design coordinates, the wheel, and the
// game's own cursor picture.
class TMouse {
public:
    void clear();
    void Custom();
    void Normal();
    void update();
    void draw();
    int GetX() const { return TruncInt(x); }
    int GetY() const { return TruncInt(y); }
    // Edges count as inside.
    int inRect(float rx, float ry, float rw, float rh) const;
    // The left press of this frame was answered (a tip sent away): nothing else
    // sees it, nor the button held after it, until it is released.
    void takeLeftClick();

    TImagePtr cur;
    int leftPressed = 0, rightPressed = 0, midPressed = 0;
    int leftHolded = 0, rightHolded = 0, midHolded = 0;
    int isCustom = 1;
    int leftTaken = 0; // the held left button belongs to a click already answered
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float z = 0, vz = 0;
};
