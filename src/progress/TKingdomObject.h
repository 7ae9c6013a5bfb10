#pragma once

#include "platform/Platform.h"

#include <utility>
#include <vector>

// One picture of a kingdom object, drawn with its handle at (171, 0).
struct TKingdomImg {
    int x = 0, y = 0;
    TImagePtr img;
};

// One object the player buys with coins, in the order of the objects file. A
// bought object fades into view as it is drawn; the watermill (1) and the keep
// (13) run their waterfalls, and object 2 fades the fireflies in with it.
class TKingdomObject {
public:
    int draw();
    int Reset();

    std::vector<std::pair<float, float>> points; // where its coins land
    std::vector<TKingdomImg> images;
    int id = 0;
    float alpha = 1.0f;
    int price = 0;
};
