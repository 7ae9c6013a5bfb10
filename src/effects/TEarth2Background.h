#pragma once

#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "effects/TPulsar.h"
#include "effects/TWaterFlow.h"
#include "gui/TDim.h"
#include "gui/ValueRecords.h"

#include <array>
#include <memory>
#include <vector>

// The second earth scene: a cave lit from above, breathing rays, streams of
// water and drips from the roof, and sparkles.
class TEarth2Background : public TBackground {
public:
    void drawScenery() override;
    void Load() override;
    void Reset();
    void DrawMask();
    void DrawWater();
    void DrawFirst();
    void DrawRays();
    void DrawBigRay();
    void DrawLights();

    TImagePtr mask1, BigRay;
    std::array<TImagePtr, 3> RayImg;
    std::array<TPulsar, 3> Pulsar;
    TPulsar BigPulsar;
    std::array<TDim, 3> RaysDim;
    std::vector<TWaterFlow> WaterFlow;
    std::vector<TDim> Lights;
    int NextLight = 0;
    std::unique_ptr<TParticlePackage> waterPackage = NewParticlePackage(1500);
    std::unique_ptr<TParticlePackage> lightPackage = NewParticlePackage(64);
};
