#pragma once

#include "puzzle/TTileFantom.h"

// A begin ghost: the tile fades in where it lies, once its delay has passed.
class TTileFantom_Begin : public TTileFantom {
public:
    void draw() override;
    void update() override;
};
