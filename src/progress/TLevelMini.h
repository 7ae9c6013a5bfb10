#pragma once

#include "screen/Canvases.h"
#include "screen/StillCache.h"

#include <memory>
#include <vector>

class TLevel;

// One cell of a picture copy, in polar form around the picture's centre.
struct TMT {
    int tile = 0; // colour value, 0 empty
    float dist = 0;
    float rot = 0;
};

// A copy of a won level's picture that can fly and grow as one piece: the
// level summary moves it from the board to the middle of its panel.
class TLevelMini {
public:
    int SetPosition(float newX, float newY);
    // Draws every coloured cell as play draws a finished tile, with the scene's
    // cover element and the given alpha.
    int draw(int element, float alphaNow);

    std::vector<TMT> tiles; // rows x cols, row by row
    int rows = 0;
    int cols = 0;
    float x = 0;
    float y = 0;
    float scale = 1.0f;
    float tileScale = 0;
    float size = 0;
    float _x = 0;
    float _y = 0;

private:
    StillCache still; // once it has landed, drawn from a picture of it
};

std::unique_ptr<TLevelMini> NewLevelMini(TLevel &level);
