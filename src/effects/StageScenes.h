#pragma once

#include "effects/TBackground.h"
#include "effects/TCreatures.h"
#include "effects/TParticle.h"
#include "effects/TPulsar.h"
#include "gui/TDim.h"

#include <array>
#include <memory>
#include <vector>

// The eight animated scenes behind the play grid, two per element. Each is a
// stack of picture layers with creatures and particle effects between them.
// Load() restarts what belongs to one visit and, the first time only, loads the
// pictures and point lists, which then stay for the rest of the run.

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
    TDim FireSpot1 = CreateDim(558, 375);
    TDim FireSpot2 = CreateDim(933, 371);
    int partTime = 0, smokeTime = 0, SpotsTime = 0, nextFog = 0;
    std::unique_ptr<TParticlePackage> firePackage = NewParticlePackage(300);
    std::unique_ptr<TParticlePackage> fogPackage = NewParticlePackage(100);
    std::unique_ptr<TParticlePackage> spotPackage = NewParticlePackage(64);
};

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

// What the two water scenes share: the flickering light shafts from the
// surface and the columns of bubbles from the vents of their point file.
class TWaterBackground : public TBackground {
public:
    TWaterBackground(float pulsarSpeed, int bubbleMin, int bubbleMax);
    void DrawHighLights(float y);
    void DrawBubbles();
    void GenerateBubbles();
    // The per-visit restart of both scenes: bubbles and new highlight phases.
    void RestartVisit();

    std::array<TImagePtr, 6> lightImg;
    std::array<int, 8> lx{56, 125, 224, 363, 566, 653, 762, 500};
    std::array<int, 8> lInd{0, 1, 2, 3, 3, 4, 5, 3};
    std::array<TPulsar, 8> lPuls;
    int nextBubblesTime = 0;
    std::vector<TDim> bubbleDim;
    int bubbleMin, bubbleMax;
    int nextShoal = 0;

protected:
    void loadShafts();
};

class TWater1Background : public TWaterBackground {
public:
    TWater1Background();
    void drawScenery() override;
    void Load() override;
    void DrawLight();
    void DrawCaus();
    void DrawFishes();
    // The large fish, swimming behind the near reef.
    void DrawFish2();

    TImagePtr light, cover;
    TPulsar LightPul;
    std::array<TImagePtr, 3> Cau;
    std::array<TDim, 3> CauDim;
    int currC = 0, LastC = 0;
    float CauA = 0;
    int nextLargeFish = 0;
};

class TWater2Background : public TWaterBackground {
public:
    TWater2Background();
    void drawScenery() override;
    void Load() override;
    void DrawFishes();
};
