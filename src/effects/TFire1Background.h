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

// The first fire scene: a volcano valley, three smoke columns, streams of fire
// and glowing flowers.
class TFire1Background : public TBackground {
public:
    void drawScenery() override;
    void Load() override;
    void DrawMountain();
    void DrawFireFlows();
    void DrawFlowers();

    std::array<int, 3> SmokeTime{};
    std::unique_ptr<TParticlePackage> FireFlowPackage = NewParticlePackage(1500);
    std::vector<TWaterFlow> FireFlow;
    std::array<std::unique_ptr<TParticlePackage>, 3> SmokePackage{
        NewParticlePackage(150), NewParticlePackage(150), NewParticlePackage(150)};
    std::array<TDim, 3> SmokeSpots;
    std::vector<TDim> FlowerSpots;
    // One per flower point, however many the flower file lists.
    std::vector<TPulsar> FlowerPulsar;
    TImagePtr mountain, Flower;
};
