#pragma once

#include "platform/Platform.h"

#include <array>
#include <memory>

// The falls of the first air scene: drops falling from the lip of each fall.

struct TWaterPart {
    float x = 0, y = 0, ax = 0, ay = 0, s = 0, a = 0, aa = 0, as = 0;
    int isUsed = 0;

    void draw();
};

// Drops falling from a horizontal strip, from a fixed pool of 32.
class TWaterFall {
public:
    // Loads the drop picture shared by every fall (once).
    static void Setup();
    void Free() {}
    void Draw();
    void Update();
    void Generate();
    // The lowest slot without a falling drop, or null when all 32 fall.
    TWaterPart *GetFreePart();

    std::array<std::unique_ptr<TWaterPart>, 32> Parts;
    int x = 0, y = 0, w = 0, h = 0;
    float Speed = 0, ScaleSpeed = 0, alphaSpeed = 0;
    float MinScale = 0.5f, MaxScale = 1;
    int CurrTime = 0, TimeStep = 0, PartsPerTime = 0;

    static TImagePtr dropImage;
    static int loaded;
};

std::unique_ptr<TWaterFall> CreateWaterFall(int x, int y, int w, int h, float speed,
                                            float scaleSpeed, float alphaSpeed, int timeStep,
                                            int partsPerTime, float minScale, float maxScale);
