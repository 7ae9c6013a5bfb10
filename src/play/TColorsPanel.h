#pragma once

#include "platform/Platform.h"

#include <array>

// The colour orbs: one small orb per colour of the level and the big orb of
// the selected colour. A click on a small orb selects its colour, a click on
// the big one moves on to the next unfinished colour.
class TColorsPanel {
public:
    static void Setup();
    static void Draw(float x, float y, float alpha);
    static void DrawColorChange();
    static void DrawColors();
    static void Update();
    static void UpdateColorOver();
    static void UpdateOrbOver();
    static void Reset();

    static inline TImagePtr orbImage, orbFrameImage, orbGlassImage, endImage, colorImage, tickImage,
        selectionImage;
    static constexpr std::array<std::array<int, 2>, 3> orbPositions{{{9, 435}, {67, 421}, {126, 435}}};
    static inline float originX = 0, originY = 0, drawAlpha = 1;
    static inline std::array<float, 4> glow{}, glowTarget{};
    static inline float orbGlow = 0, orbGlowTarget = 0;
};
