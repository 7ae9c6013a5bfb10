/*
 * Holds the first earth scene's state: fire spots, per-emitter timers and three particle packages
 * sized 300, 100 and 64.
 */
#pragma once

#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "effects/TPulsar.h"
#include "gui/TDim.h"
#include "gui/ValueRecords.h"

#include <memory>

// The first earth scene: a forest hollow with two fires, rising spots and fog.
class TEarth1Background : public TBackground {
public:
    void drawScenery() override;
    void Load() override;
    void DrawRay();
    void DrawFire();
    void DrawSmoke();
    void DrawSpots();
    void UpdateFog();

    TImagePtr LightRay;
    TPulsar pulsar = CreatePulsar(0.01f);
    // Both spots feed smoke and flames into the same fire package.
    TDim FireSpot1 = CreateDim(558, 375);
    TDim FireSpot2 = CreateDim(933, 371);
    // Next-emission times on the game clock; starting at 0 lets emitting begin as soon as the
    // clock reaches them.
    int partTime = 0, smokeTime = 0, SpotsTime = 0, nextFog = 0;
    std::unique_ptr<TParticlePackage> firePackage = NewParticlePackage(300);
    std::unique_ptr<TParticlePackage> fogPackage = NewParticlePackage(100);
    std::unique_ptr<TParticlePackage> spotPackage = NewParticlePackage(64);
};
