#pragma once

#include "platform/Platform.h"

#include <vector>

// A star circling a hinted tile: a show ghost sets a ring of them going
// (fantomStars) and lets them fade when its time is up.
class TFantomStar {
public:
    TFantomStar();
    void update();
    void Draw() const;

    static void DrawAll();
    static void CreateStars(int x, int y, int minDist, int maxDist, int count);
    static void HideAll();

    float x = 0, y = 0, dist = 0, angle = 0, a = 0, da = 0, speed = 0, cx = 0, cy = 0;
    float rotSpeed = 0, rot = 0;
};

extern std::vector<TFantomStar> fantomStars;
extern TImagePtr starImage;
