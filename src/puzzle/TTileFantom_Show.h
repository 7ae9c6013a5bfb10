#pragma once

#include "puzzle/TTileFantom_Lose.h"

// A show ghost: stars circle a hinted tile for a while.
class TTileFantom_Show : public TTileFantom_Lose {
public:
    void draw() override;
    void update() override;
    bool isShowGhost() const override { return true; }

    float d = 0;
    int waitTime = 0;
};
