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
    // Top-left corners of the small orbs, from the panel's origin: an arc of up to
    // three over the big orb, or a wider arc of four, its middle pair raised as far
    // as the amulet's well allows and its ends as low as the big orb's frame allows.
    static constexpr std::array<std::array<int, 2>, 3> orbPositions{{{9, 435}, {67, 421}, {126, 435}}};
    static constexpr std::array<std::array<int, 2>, 4> fourOrbPositions{
        {{2, 457}, {41, 419}, {95, 419}, {134, 457}}};
    // Where the small orb of `colour` stands in a level of `colours` colours.
    static std::array<int, 2> orbPosition(int colour, int colours);
    static inline float originX = 0, originY = 0, drawAlpha = 1;
    static inline std::array<float, 4> glow{}, glowTarget{};
    static inline float orbGlow = 0, orbGlowTarget = 0;
    // The pointer is over a small orb this frame: the click is that orb's, not the
    // big orb's, whose frame picture reaches under the small ones.
    static inline bool overSmallOrb = false;
};
