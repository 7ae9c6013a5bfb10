#pragma once

#include "effects/TBackground.h"
#include "effects/TIsland.h"
#include "effects/TPulsar.h"

#include <array>

// The second air scene: floating islands in a scrolling sky, a breathing sun
// ray, leaves and fireflies.
class TAir2Background : public TBackground {
public:
    void drawScenery() override;
    void drawFront() override;
    int sceneryHertz() const override { return DRIFT_HERTZ; }
    void Load() override;
    void DrawLeaves();
    void DrawRays();
    void DrawClouds();
    void DrawFireFlys();

    TImagePtr ray;
    std::array<TIsland, 2> island;
    TPulsar pulsar = CreatePulsar(0.01f);
    float backPer = 0;
};
