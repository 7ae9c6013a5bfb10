#pragma once

#include "gui/TDim.h"
#include "gui/ValueRecords.h"

#include <vector>

// Streams of particles along a line of points: the water of the first air
// scene and of the second earth scene, the fire streams of the first fire
// scene and the kingdom's waterfalls.

class TParticlePackage;

// A stream of particles running along a polyline: every TimeStep ms a burst of
// ParticlesPerStep particles, spread over the next TimeStep ms, each from one
// point of the line to the next. The owner draws the package.
class TWaterFlow {
public:
    void Free() {}
    void Draw() { Update(); }
    void Update();
    void Generate();
    // One particle of the emission variant GenerateType, after delay ms.
    void CreateNew(int variant, int delay);

    TParticlePackage *Package = nullptr;
    float LifeTime = 100;
    int TimeStep = 25;
    int CurrTime = 0;
    int ParticlesPerStep = 2;
    std::vector<TDim> Dims;
    std::vector<int> Parts;
    float Differ = 0;
    int GenerateType = 0;

    // The jitter factor the last emission of any flow used; variant 1 scales its
    // offsets by it.
    static float lastFactor;
};

TWaterFlow CreateWaterFlow(const std::vector<TDim> &points, const std::vector<int> &pictures,
                           int timeStep, int particlesPerStep, float lifeTime,
                           TParticlePackage *package, int generateType);
