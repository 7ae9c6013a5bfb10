#pragma once

#include "puzzle/TTileFantom_Begin.h"

// A lose ghost: the tile drifts aside and drops off the screen.
class TTileFantom_Lose : public TTileFantom_Begin {
public:
    void draw() override;
    void update() override;
    void MoveDown();
};
