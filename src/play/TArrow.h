#pragma once

#include "effects/TPulsar.h"

// One bobbing arrow of a tip, pointing along its rotation at what the tip explains.
class TArrow {
public:
    int Draw();
    int update();
    int Hide();

    TPulsar pulsar;
    float x = 0, y = 0;     // the tip of the arrow in the 4:3 layout
    float xAs = 0, yAs = 0; // in the wide layout
    float rotation = 0;     // degrees, 0 points right
    float alpha = 0;
    float dAlpha = 1;
    int isSpecial = 0; // follows the colour orbs
    int isGone = 0;    // hidden and faded: removed from its tip
};
