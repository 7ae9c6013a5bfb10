#pragma once

#include "platform/Platform.h"

// The rune of a finished stage turning from dormant to awakened, with green
// glitter, drawn over the stage screen after the stage's last level. The level
// summary starts it and holds it; the stage screen closes the stage once it
// has awoken.
class TStageRevealer {
public:
    explicit TStageRevealer(int stage);

    int update();
    float TheY() const;
    int draw();
    int Generate();
    int destroy();

    TImagePtr dormant; // the rune's first picture
    TImagePtr awake;   // its second
    float runeX = 512;
    float runeY = 128;
    float p = 1.0f;
    int bylo = 0;
    int lifetime = 0;
    float Alpha = 0.0f;
    float dAlpha = 1.0f;
    int nextSparkle = 0;
};
