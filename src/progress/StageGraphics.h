#pragma once

#include "platform/Platform.h"

#include <array>

// Pictures the stage screen's cards share with the level summary and the
// collection of the player's own pictures: the card's back, the miniature's
// frame, the name plate, the three status marks and the font of the names.
// Loaded by the stage screen's set-up.
struct StageGraphics {
    TImagePtr cover;
    TImagePtr frame;
    TImagePtr namePlate;
    std::array<TImagePtr, 3> status;
    TImageFontPtr cardFont;
};
extern StageGraphics stageGraphics;

// Loads every picture and the font of stageGraphics.
void LoadStageGraphics();
