/*
 * Emits particles along a polyline. Update calls Generate every TimeStep ms, and Generate asks
 * CreateNew for ParticlesPerStep particles with random delays. Each particle runs along a random
 * segment from one point to the next. The variant sets colour, jitter, alpha and scale; variants 0
 * to 2 emit line particles and 3 and 4 stretched ones. lastFactor is shared by all flows, so the
 * jitter of a variant 1 flow depends on which flow emitted last.
 */
#include "effects/TWaterFlow.h"

#include "effects/CreatureDrawing.h"
#include "effects/TParticle.h"
#include "gui/TDim.h"
#include "screen/TDeltaTime.h"

using namespace creatures;

float TWaterFlow::lastFactor = 0;

TWaterFlow CreateWaterFlow(const std::vector<TDim> &points, const std::vector<int> &pictures,
                           int timeStep, int particlesPerStep, float lifeTime,
                           TParticlePackage *package, int generateType)
{
    TWaterFlow flow;
    flow.Dims = points;
    flow.Parts = pictures;
    flow.TimeStep = timeStep;
    flow.ParticlesPerStep = particlesPerStep;
    flow.LifeTime = lifeTime;
    flow.Package = package;
    flow.GenerateType = generateType;
    return flow;
}

void TWaterFlow::Update()
{
    const int now = GameMilliSecs();
    if (now > CurrTime) {
        Generate();
        CurrTime = now + TimeStep;
    }
}

void TWaterFlow::Generate()
{
    for (int k = 0; k < ParticlesPerStep; ++k) {
        const int d = RandomInt(0, TimeStep);
        CreateNew(GenerateType, d);
    }
}

void TWaterFlow::CreateNew(int variant, int delay)
{
    // A line needs two points and a picture to draw (a short or empty point
    // file, or a flow set up without pictures, emits nothing).
    const int n = static_cast<int>(Dims.size());
    if (n < 2 || Parts.empty() || variant < 0 || variant > 4)
        return;
    // k ranges over 0 to n − 2, so k + 1 is always a valid end point.
    const int k = RandomInt(0, n - 2);
    const TDim &from = Dims[static_cast<std::size_t>(k)];
    const TDim &to = Dims[static_cast<std::size_t>(k + 1)];
    // Later segments give larger, more scattered particles.
    const float along = 0.5f + 0.5f * static_cast<float>(k) / static_cast<float>(n - 1);
    int r = 255, g = 255, b = 255;
    int jitter = 10;
    float factor = 1, alpha = 0.7f, scale = 1;
    switch (variant) {
    case 0:
        r = RandomInt(230, 255);
        g = RandomInt(230, 255);
        b = RandomInt(230, 255);
        factor = along;
        alpha = 1;
        scale = 0.7f * along;
        // Variant 0 leaves its factor for a later variant 1 emission; variant 1 leaves 2, and
        // variants 2 to 4 leave their scale.
        lastFactor = along;
        break;
    case 1: {
        const float c = RandomFloat(0, 1);
        // Red 0 to 150 on fixed green and blue of 200, drawn large and faint.
        r = static_cast<int>(150 * c);
        g = b = 200;
        factor = lastFactor;
        alpha = 0.35f;
        scale = 2;
        lastFactor = 2;
        break;
    }
    case 2: {
        const float c = RandomFloat(0, 1);
        // Red stays 255 and blue is 0, so green from 0 to 255 gives red through yellow.
        g = static_cast<int>(255 * c);
        b = 0;
        jitter = 2;
        factor = along;
        scale = RandomFloat(0.7f, 1);
        lastFactor = scale;
        break;
    }
    default: {
        const float c = RandomFloat(0, 1);
        // Green and blue stay 255; variant 4 uses a fixed small scale.
        r = static_cast<int>(255 * c);
        jitter = 2;
        factor = 0.75f;
        scale = variant == 3 ? RandomFloat(0.7f, 1) : 0.25f;
        lastFactor = scale;
        break;
    }
    }
    // Each end point is shaken on its own by up to ±jitter px times factor, truncated to int:
    // jitter 10 at factor 0.875 gives at most ±8.
    const int jx1 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int jy1 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int jx2 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int jy2 = static_cast<int>(static_cast<float>(RandomInt(-jitter, jitter)) * factor);
    const int picture = pick(Parts, 0);
    const int x1 = static_cast<int>(from.x + static_cast<float>(jx1));
    const int y1 = static_cast<int>(from.y + static_cast<float>(jy1));
    const int x2 = static_cast<int>(to.x + static_cast<float>(jx2));
    const int y2 = static_cast<int>(to.y + static_cast<float>(jy2));
    // LifeTime is truncated to whole milliseconds.
    const int life = static_cast<int>(LifeTime);
    TParticlePtr particle =
        variant <= 2 ? EmitLineParticle(picture, x1, y1, x2, y2, r, g, b, 0, alpha, scale, scale,
                                        BLEND_LIGHT, delay, life, Package)
                     : EmitStretchedLineParticle(picture, x1, y1, x2, y2, r, g, b, 0, alpha, scale,
                                                 scale, BLEND_LIGHT, delay, life, Package);
    if (particle)
        particle->isAlphaBack = 1; // rise, hold, fall
}
