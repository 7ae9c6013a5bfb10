#pragma once

#include "effects/TPulsar.h"
#include "platform/Platform.h"

// The hint bird, with the player's hint count; it perks up while the hint
// button is hovered. A hint's spark leaves from it.
class TBird {
public:
    static void Setup();
    static void DrawBird(float x, float y, float alpha);
    static void Update();
    static int GetX() { return bx; }
    static int GetY() { return by; }

    static inline TImagePtr body, head;
    static inline TImageFontPtr font;
    static inline TPulsar pulsar;
    static inline int bx = 0, by = 0;
    static inline float originX = 0, originY = 0;
    static inline float headAngle = -31, headDist = 76;
    static inline float h = 0;
    static inline int hTarget = 0;
    static inline float headOffset1 = 0, headOffset2 = 0;
};
