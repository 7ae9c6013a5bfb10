#pragma once

#include "platform/Platform.h"

#include <list>

// Rising bubbles: released from the vents of the water scenes and by the
// fish as they swim, each waiting for its moment, darting sideways and then
// drifting up out of sight.

struct TBubbleOne {
    float x = 0, y = 0, ay = 0, ax = 0, StartX = 0, MaxX = 0;
    int waitTime = 0; // game clock from which it shows
    int dontAdX = 0;
    float scale = 0, alpha = 0;

    // Moves; 1 once it has risen out of sight.
    int Update();
};

class TBubbleKind {
public:
    void Setup();
    void Clear() { list.clear(); }
    void CreateNew(int x, int y, int wait);
    void DrawAll();

    std::list<TBubbleOne> list;
    TImagePtr image;
    int loaded = 0;
};
extern TBubbleKind TBubble;
