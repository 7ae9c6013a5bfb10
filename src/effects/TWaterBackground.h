#pragma once

#include "effects/TBackground.h"
#include "effects/TPulsar.h"
#include "gui/TDim.h"
#include "gui/ValueRecords.h"

#include <array>
#include <vector>

// What the two water scenes share: the flickering light shafts from the
// surface and the columns of bubbles from the vents of their point file.
class TWaterBackground : public TBackground {
public:
    TWaterBackground(float pulsarSpeed, int bubbleMin, int bubbleMax);
    void DrawHighLights(float y);
    void DrawBubbles();
    void GenerateBubbles();
    // The per-visit restart of both scenes: bubbles and new highlight phases.
    void RestartVisit();

    std::array<TImagePtr, 6> lightImg;
    std::array<int, 8> lx{56, 125, 224, 363, 566, 653, 762, 500};
    std::array<int, 8> lInd{0, 1, 2, 3, 3, 4, 5, 3};
    std::array<TPulsar, 8> lPuls;
    int nextBubblesTime = 0;
    std::vector<TDim> bubbleDim;
    int bubbleMin, bubbleMax;
    int nextShoal = 0;

protected:
    void loadShafts();
};
