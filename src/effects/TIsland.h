#pragma once

#include "effects/TPulsar.h"
#include "platform/Platform.h"

// A floating island of the second air scene, bobbing slowly in the sky.
class TIsland {
public:
    // Bobs up to 16 pixels down and back.
    void draw();

    TImagePtr img;
    int x = 0;
    float y = 0;
    TPulsar pulsar = CreatePulsar(0.001f);
};
