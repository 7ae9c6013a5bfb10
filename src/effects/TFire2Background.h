#pragma once

#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "effects/TPulsar.h"

#include <memory>

// The second fire scene: the gate under a dark turning sky, smoke drifting
// from it.
class TFire2Background : public TBackground {
public:
    void drawScenery() override;
    int sceneryHertz() const override { return DRIFT_HERTZ; }
    void Load() override;
    void DrawClouds();
    void DrawSMoke();
    void DrawGate();

    TImagePtr Gate;
    std::unique_ptr<TParticlePackage> SmokePackage = NewParticlePackage(1000);
    TPulsar pulsar = CreatePulsar(0.1f);
    int SmokeTime = 0;
};
