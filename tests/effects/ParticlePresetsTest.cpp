/*
 * Tests that each particle preset spawns the expected number of particles into the light and alpha
 * pools of the package it is given, or into globalParticles when that package is null, and that
 * chosen particle values come out as the users of the presets need them. The inUse helper narrows
 * a pool to its slots flagged in use, in pool order, so tests can count them and pick particles by
 * position. Values are read after moving the fixture's fake clock with at() and calling update()
 * on a particle.
 */
#include "EffectsFixture.h"

#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"

#include <cmath>
#include <functional>

namespace {

class ParticlePresetsTest : public EffectsFixture {};

// Keeps pool order, so an index such as rings[180] means the 181st slot taken in use.
std::vector<TParticlePtr> inUse(const std::vector<TParticlePtr> &pool)
{
    std::vector<TParticlePtr> used;
    for (const TParticlePtr &p : pool)
        if (p->isOnUse)
            used.push_back(p);
    return used;
}

} // namespace

// Each preset spawns its count into the package it is given, in the pool of
// its blend mode, and a null package means globalParticles.
TEST_F(ParticlePresetsTest, EachPresetSpawnsItsCount)
{
    struct Case {
        const char *name;
        std::function<void(TParticlePackage *)> emit;
        int light, alpha;
    };
    // With 180 the fire ring case expects three runs of 180, 90 and 60 particles (330 in all).
    // With 7 the runs are 7, 3 and 2.
    const Case cases[] = {
        {"EmitMagentaSparkle", [](TParticlePackage *p) { EmitMagentaSparkle(100, 100, p); }, 2, 0},
        {"EmitCyanSparkle", [](TParticlePackage *p) { EmitCyanSparkle(100, 100, p); }, 2, 0},
        {"EmitRisingSpot", [](TParticlePackage *p) { EmitRisingSpot(100, 100, p); }, 2, 0},
        {"EmitGreenGlitter", [](TParticlePackage *p) { EmitGreenGlitter(10.5f, 20.5f, 2, 0, 500, p); }, 1, 0},
        {"EmitBurstStreak", [](TParticlePackage *p) { EmitBurstStreak(50, 50, 8, 0, 500, 255, 80, 0, 1, p); }, 1, 0},
        {"EmitFlame", [](TParticlePackage *p) { EmitFlame(50, 50, 800, 1, p); }, 1, 0},
        {"EmitFireballFlame", [](TParticlePackage *p) { EmitFireballFlame(50, 50, 800, 1, p); }, 1, 1},
        {"EmitGreenVapour", [](TParticlePackage *p) { EmitGreenVapour(50, 50, 40, 9, 900, 100, 12, p); }, 12, 0},
        {"EmitSmoke", [](TParticlePackage *p) { EmitSmoke(50, 50, 40, 9, 900, 100, 12, p); }, 0, 12},
        {"EmitLargeSmoke", [](TParticlePackage *p) { EmitLargeSmoke(50, 50, 40, 9, 900, 100, 12, p); }, 0, 12},
        {"EmitDriftingSmoke", [](TParticlePackage *p) { EmitDriftingSmoke(50, 50, 40, 9, 900, 100, 12, p); }, 0, 12},
        {"EmitVapourPuff", [](TParticlePackage *p) { EmitVapourPuff(50, 50, p); }, 1, 0},
        {"EmitFireRing", [](TParticlePackage *p) { EmitFireRing(50, 50, 100, 0, 1000, 180, p); }, 330, 0},
        {"EmitFireRing 7", [](TParticlePackage *p) { EmitFireRing(50, 50, 100, 0, 1000, 7, p); }, 7 + 3 + 2, 0},
        {"EmitMageAppearance", [](TParticlePackage *p) { EmitMageAppearance(300, 300, p); }, 990, 161},
        {"EmitMageVanishing", [](TParticlePackage *p) { EmitMageVanishing(300, 300, p); }, 0, 81},
    };
    // globalParticles must exist before the null-package half of each case runs.
    initGlobals(); // globalParticles
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh 2000-slot package for each case keeps earlier cases out of the counts, and it
        // holds the largest case (990).
        auto package = NewParticlePackage(2000);
        c.emit(package.get());
        EXPECT_EQ(inUse(package->lightBlend_particles).size(), static_cast<std::size_t>(c.light));
        EXPECT_EQ(inUse(package->alphaBlend_particles).size(), static_cast<std::size_t>(c.alpha));

        // Cleared so the global count reflects this case alone.
        globalParticles->Clear();
        c.emit(nullptr);
        // The global package takes at most 1500 per blend mode, so each expected count is clamped
        // to it. The mage appearance's 990 and 161 both fit.
        EXPECT_EQ(globalParticles->countInUse(), std::min(c.light, 1500) + std::min(c.alpha, 1500));
    }
}

// The values the users of the presets see: the orb's sparkle stays near its
// point with a dim glow; the amulet's streaks end 8 pixels out, stretched along
// their flight; the fire rings are evenly spaced and never below colour 0.
TEST_F(ParticlePresetsTest, PresetValues)
{
    // The sparkle point is random, so 50 rounds check that it always lands within 98 to 104 on
    // both axes.
    for (int round = 0; round < 50; ++round) {
        auto package = NewParticlePackage(4);
        EmitMagentaSparkle(100, 100, package.get());
        const auto sparkle = inUse(package->lightBlend_particles);
        ASSERT_EQ(sparkle.size(), 2u);
        EXPECT_EQ(sparkle[0]->x1, sparkle[1]->x1);
        EXPECT_EQ(sparkle[0]->y1, sparkle[1]->y1);
        EXPECT_GE(sparkle[0]->x1, 98);
        EXPECT_LE(sparkle[0]->x1, 104);
        EXPECT_GE(sparkle[0]->y1, 98);
        EXPECT_LE(sparkle[0]->y1, 104);
        EXPECT_EQ(sparkle[0]->isAlphaBack, 1);
        EXPECT_LE(sparkle[0]->a2, 0.5f); // the glow
        EXPECT_EQ(sparkle[0]->r1, 66);
        EXPECT_EQ(sparkle[0]->n, 12);
    }

    auto package = NewParticlePackage(400);
    // The streak is emitted at clock 0, so its endTime is its life from there.
    at(0);
    EmitBurstStreak(200, 200, 8, 0, 500, 255, 80, 0, 1, package.get());
    TParticlePtr streak = inUse(package->lightBlend_particles).at(0);
    // Updating once at endTime leaves the streak at its end values, 8 pixels from its start (200,
    // 200).
    at(streak->endTime);
    streak->update();
    EXPECT_NEAR(std::hypot(streak->x - 200, streak->y - 200), 8, 0.01);
    EXPECT_NEAR(streak->sy, 6, 1e-5);
    EXPECT_NEAR(streak->sx, 1, 1e-5);
    EXPECT_EQ(streak->n, 7);
    EXPECT_FLOAT_EQ(streak->rotation, streak->posRotX1 - 90);

    package->Clear();
    EmitFireRing(0, 0, 100, 0, 1000, 180, package.get());
    const auto rings = inUse(package->lightBlend_particles);
    ASSERT_EQ(rings.size(), 330u);
    // Each pair gives the first slot of a ring and the angle step between its first two particles:
    // 360/180 = 2, 360/90 = 4 and 360/60 = 6.
    const std::pair<std::size_t, float> firstOfRing[] = {{0, 2}, {180, 4}, {270, 6}};
    for (const auto &[first, spacing] : firstOfRing) {
        SCOPED_TRACE(first);
        EXPECT_NEAR(rings[first + 1]->posRotX1 - rings[first]->posRotX1, spacing, 1e-3);
    }
    // Slots 270 to 329 are the third ring.
    for (std::size_t k = 270; k < 330; ++k) {
        EXPECT_GE(rings[k]->b1, 0);
        EXPECT_GE(rings[k]->b2, 0);
    }

    package->Clear();
    // With a start at x = 600, each puff's end x2 must lie 450 to 500 pixels to its left.
    EmitDriftingSmoke(600, 300, 10, 0, 1000, 0, 30, package.get());
    for (const TParticlePtr &puff : inUse(package->alphaBlend_particles)) {
        EXPECT_GE(600 - puff->x2, 450);
        EXPECT_LE(600 - puff->x2, 500);
    }
}
