#pragma once

#include "effects/TBackground.h"
#include "effects/TParticle.h"
#include "effects/TWaterFall.h"
#include "effects/TWaterFlow.h"

#include <memory>
#include <vector>

// The first air scene: a scrolling sky over cliffs, blossoms falling and leaves
// blown by, fireflies, and streams and falls of water behind a mask.
class TAir1Background : public TBackground {
public:
    void drawScenery() override;
    void drawFront() override;
    int sceneryHertz() const override { return DRIFT_HERTZ; }
    void Load() override;
    void DrawLeaves();
    void DrawClouds();
    void DrawMask();
    void DrawWater();
    void DrawFireFlys();
    // The sky scrolls left and repeats.
    void DrawScrollingSky();

    TImagePtr mask;
    std::vector<TWaterFlow> WaterFlow;
    std::vector<std::unique_ptr<TWaterFall>> WaterFall;
    float backPer = 0;
    // Shared by both air scenes' visits: the streams' particles.
    static std::unique_ptr<TParticlePackage> waterPackage;
};
