/*
 * Builds the named effects out of EmitParticle, EmitCurveParticle and EmitOrbitParticle. Each
 * public function chooses points, colours, alphas, rotations, delays and lives, many of them drawn
 * with RandomInt, and hands them over with the caller's package. Helpers share the work: twinPart
 * for still light particles, emitVapour for the four smoke kinds, makeFlame with emitFlamePart so
 * both layers of a fireball follow one route, and smokeTarget for the mage's cloud. Nothing is
 * kept between calls.
 */
#include "effects/ParticlePresets.h"

#include "effects/TParticle.h"
#include "gui/TRGB.h"

#include <algorithm>

namespace {

constexpr int DOT = 12;
constexpr int STREAK = 7;

// An emitter's result may be null; this check lets every preset pass that result straight in
// without testing it first.
void riseHoldFall(const TParticlePtr &particle)
{
    if (particle)
        particle->isAlphaBack = 1;
}


// A still (or slowly moving) light particle with rise-hold-fall alpha: the glow
// and the core of the twin sparkles.
void twinPart(int x1, int y1, int x2, int y2, int mx, int my, int r1, int g1, int b1, int r2,
              int g2, int b2, float a2, float scale, int delay, int life,
              TParticlePackage *package)
{
    // Alpha goes from 0 to a2, all four scale arguments take the same scale and the rotation is 0;
    // equal points, as the sparkles pass, keep the particle where it started.
    riseHoldFall(EmitParticle(0, DOT, x1, y1, x2, y2, mx, my, 0, 0, r1, g1, b1, r2, g2, b2, 0, a2,
                              scale, scale, scale, scale, 0, 0, BLEND_LIGHT, delay, life, package,
                              0, nullptr, 0, 0, 0, 0, 0, 0));
}

// The vapour family shares everything but the end and control points, the
// grey or green and the scale.
enum class Vapour { Green, Smoke, Large, Drifting };

// Each puff starts within 3 pixels of (x, y) and rises a height from rise to rise + 15, with rise
// cut to a whole number: rise 40.7 from sy 100 ends at y 45 to 60. Drifting puffs end 450 to 500
// pixels left of x, with the control point 15 % of the way across and half way up: sx 600, ex 120,
// sy 100, ey 60 gives (528, 80). The other kinds keep the end and the control point within 15
// pixels of x, with the control point level with the end.
void emitVapour(Vapour kind, int x, int y, float rise, int life, int maxDelay, int count,
                TParticlePackage *package)
{
    for (int k = 0; k < count; ++k) {
        const int sx = x + RandomInt(-3, 3);
        const int sy = y + RandomInt(-3, 3);
        const int height = RandomInt(static_cast<int>(rise), static_cast<int>(rise + 15));
        int ex = 0, mx = 0, my = 0;
        const int ey = sy - height;
        if (kind == Vapour::Drifting) {
            ex = x + RandomInt(-500, -450);
            mx = static_cast<int>(static_cast<float>(sx) + 0.15f * static_cast<float>(ex - sx));
            my = static_cast<int>(static_cast<float>(sy) + 0.5f * static_cast<float>(ey - sy));
        } else {
            ex = x + RandomInt(-15, 15);
            mx = x + RandomInt(-15, 15);
            my = sy - height;
        }
        TRGB colour;
        float s1 = 0, s2 = 0;
        int blend = BLEND_ALPHA;
        // Green uses BLEND_LIGHT. The smokes keep BLEND_ALPHA: light grey 200 to 240 for Smoke and
        // Large, dark grey 50 to 150 for Drifting.
        switch (kind) {
        case Vapour::Green: {
            colour = CreateRGB(0, RandomInt(200, 240), 0, 1);
            s1 = 0.75f, s2 = 1.2f, blend = BLEND_LIGHT;
            break;
        }
        case Vapour::Smoke: {
            const int v = RandomInt(200, 240);
            colour = CreateRGB(v, v, v, 1);
            s1 = 0.5f, s2 = 1.25f;
            break;
        }
        case Vapour::Large: {
            const int v = RandomInt(200, 240);
            colour = CreateRGB(v, v, v, 1);
            s1 = 1, s2 = 4;
            break;
        }
        case Vapour::Drifting: {
            const int v = RandomInt(50, 150);
            colour = CreateRGB(v, v, v, 1);
            s1 = 1, s2 = 2;
            break;
        }
        }
        const float endRotation = static_cast<float>(RandomInt(360, 720));
        const int picture = RandomInt(8, 11);
        // Each puff waits its own 0 to maxDelay, so the count puffs come out over that span rather
        // than all at once.
        const int delay = RandomInt(0, maxDelay);
        riseHoldFall(EmitCurveParticle(0, picture, sx, sy, ex, ey, mx, my, colour, 0, 0.25f, s1, s2,
                                       0, endRotation, blend, delay, life, package));
    }
}

// The flame tongue's route and colours, drawn once and used by one or two particles.
struct Flame {
    int x1, y1, x2, y2, mx1, my1, mx2, my2;
    int r1, r2, g2;
    float endRotation;
};

// The tongue runs from (x, y) straight up 64 × scale. Two control points on opposite sides bend
// it: the first is level with the base, the second is 16 × scale up, and side picks which one goes
// left. With x 100, y 200, scale 1, d 10 and side 1, the end is (100, 136) and the controls are
// (110, 200) and (90, 184).
Flame makeFlame(int x, int y, float scale)
{
    const float d = RandomFloat(-32, 32) * scale;
    Flame f{};
    f.r1 = RandomInt(200, 255);
    f.r2 = RandomInt(200, 255);
    f.g2 = RandomInt(100, 150);
    f.endRotation = static_cast<float>(RandomInt(-360, 360));
    const int side = RandomInt(0, 1);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    f.x1 = x;
    f.y1 = y;
    f.x2 = x;
    f.y2 = static_cast<int>(fy - 64 * scale);
    f.mx1 = static_cast<int>(side == 1 ? fx + d : fx - d);
    f.my1 = y;
    f.mx2 = static_cast<int>(side == 1 ? fx - d : fx + d);
    f.my2 = static_cast<int>(fy - 16 * scale);
    return f;
}

// Uses picture 9, with a colour from red r1 to orange (r2, g2, 0) and alpha from a1 to 0, growing
// to 1.5 × scale and turning to the flame's end rotation.
void emitFlamePart(const Flame &f, float a1, int blend, int life, float scale,
                   TParticlePackage *package)
{
    EmitParticle(0, 9, f.x1, f.y1, f.x2, f.y2, f.mx1, f.my1, f.mx2, f.my2, f.r1, 0, 0, f.r2, f.g2, 0,
                 a1, 0, scale, 1.5f * scale, scale, 1.5f * scale, 0, f.endRotation, blend, 0, life,
                 package, 1, nullptr, 0, 0, 0, 0, 0, 0);
}

// A random point around (x, y) within an ellipse of up to 320 × 400 and a grey,
// for the mage's smoke.
struct SmokeTarget {
    int x, y, grey;
};

// c and d are drawn separately, so the point lies on an ellipse with those half-axes at angle a.
// For example, a 0 with c 100 gives (x + 100, y), and a 90 with d 200 gives (x, y + 200).
SmokeTarget smokeTarget(int x, int y)
{
    const float c = static_cast<float>(RandomInt(0, 320));
    const float d = static_cast<float>(RandomInt(0, 400));
    const float a = static_cast<float>(RandomInt(0, 359));
    SmokeTarget t{};
    t.x = static_cast<int>(static_cast<float>(x) + Cos(a) * c);
    t.y = static_cast<int>(static_cast<float>(y) + Sin(a) * d);
    t.grey = RandomInt(150, 200);
    return t;
}

// Jitters a base channel by up to 50 either way and keeps it within 0 to 255, so 250 + 40 gives
// 255.
int channel(int base)
{
    return std::clamp(base + RandomInt(-50, 50), 0, 255);
}

} // namespace

void EmitMagentaSparkle(int x, int y, TParticlePackage *package)
{
    // The point moves by -2 to 4 pixels on each axis. A dim magenta glow at half alpha goes with a
    // bright core. When RandomInt(0, 5) is not 0, five draws in six, the core is pure magenta;
    // otherwise its green is drawn from 0 to 150 at each end.
    const int px = x + RandomInt(-2, 4);
    const int py = y + RandomInt(-2, 4);
    twinPart(px, py, px, py, px, py, 66, 15, 66, 66, 15, 66, 0.5f, 1.25f, RandomInt(0, 50), 300,
             package);
    if (RandomInt(0, 5) != 0) {
        twinPart(px, py, px, py, px, py, 255, 0, 255, 255, 0, 255, 1.0f, 0.5f, RandomInt(0, 50),
                 300, package);
    } else {
        const int g1 = RandomInt(0, 150);
        const int g2 = RandomInt(0, 150);
        twinPart(px, py, px, py, px, py, 255, g1, 255, 255, g2, 255, 1.0f, 0.5f, RandomInt(0, 50),
                 300, package);
    }
}

void EmitCyanSparkle(int x, int y, TParticlePackage *package)
{
    const int px = x + RandomInt(-2, 4);
    const int py = y + RandomInt(-2, 4);
    twinPart(px, py, px, py, px, py, 0, 150, 150, 0, 150, 150, 0.5f, 1.25f, RandomInt(0, 50), 300,
             package);
    // In the rarer case the core is a random cyan of 200 to 255 instead of full cyan.
    if (RandomInt(0, 5) != 0) {
        twinPart(px, py, px, py, px, py, 0, 255, 255, 0, 255, 255, 1.0f, 0.5f, RandomInt(0, 50),
                 300, package);
    } else {
        const int m = RandomInt(200, 255);
        twinPart(px, py, px, py, px, py, 0, m, m, 0, m, m, 1.0f, 0.5f, RandomInt(0, 50), 300,
                 package);
    }
}

void EmitRisingSpot(int x, int y, TParticlePackage *package)
{
    // A yellow glow and a white core each rise 16 pixels over 3000 ms. Each has its own delay of
    // up to 1000, so the two need not start together.
    twinPart(x, y, x, y - 16, x, y, 255, 255, 0, 255, 255, 0, 0.5f, 2.0f, RandomInt(0, 1000), 3000,
             package);
    twinPart(x, y, x, y - 16, x, y, 255, 255, 255, 255, 255, 255, 1.0f, 0.5f, RandomInt(0, 1000),
             3000, package);
}

void EmitGreenGlitter(float x, float y, float size, int delay, int life, TParticlePackage *package)
{
    // The end rotation lies in 270 to 450 or in -450 to -270, while the start is -90 to 90, so the
    // glint always turns at least 180 either way.
    int endRotation = RandomInt(-90, 90);
    if (RandomInt(0, 1) == 1)
        endRotation = RandomInt(-90, 90) - 360;
    else
        endRotation += 360;
    const int picture = RandomInt(0, 1) == 1 ? 9 : 8;
    int r1 = 0, g1 = 255, b1 = 0, r2 = 0, g2 = 150, b2 = 0;
    // On a coin toss the colour runs from dark green to pale green instead of from bright green to
    // darker green.
    if (RandomInt(0, 1) == 1) {
        r1 = 0, g1 = 100, b1 = 0;
        r2 = 150, g2 = 255, b2 = 150;
    }
    const float startRotation = static_cast<float>(RandomInt(-90, 90));
    EmitOrbitParticle(0, picture, static_cast<int>(x), static_cast<int>(y), 0, 0, 0, 0, 0, 0, 0, 0,
                      r1, g1, b1, r2, g2, b2, 0.25f, 0, 0, size, 0, size, startRotation,
                      static_cast<float>(endRotation), BLEND_LIGHT, delay, life, package, nullptr,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void EmitBurstStreak(int x, int y, int radius, int delay, int life, int r, int g, int b,
                     float scale, TParticlePackage *package)
{
    // The start and end angles are both a and the distance goes from 0 to radius, so the streak
    // keeps one direction; its rotation stays a - 90. The end colour is orange jittered by 15 per
    // channel. The delay adds 0 to life, so calls sharing one delay spread over a life span.
    const float a = static_cast<float>(RandomInt(0, 360));
    const int r2 = std::clamp(250 + RandomInt(-15, 15), 0, 255);
    const int g2 = std::clamp(150 + RandomInt(-15, 15), 0, 255);
    const int b2 = std::clamp(50 + RandomInt(-15, 15), 0, 255);
    const float rad = static_cast<float>(radius);
    EmitOrbitParticle(0, STREAK, x, y, 0, rad, 0, rad, a, a, a, a, r, g, b, r2, g2, b2, 1, 0, 0.5f, 1,
                      0.25f * scale, 6 * scale, a - 90, a - 90, BLEND_LIGHT,
                      delay + RandomInt(0, life), life, package, nullptr, 0, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 0);
}

void EmitFlame(int x, int y, int life, float scale, TParticlePackage *package)
{
    emitFlamePart(makeFlame(x, y, scale), 0.5f, BLEND_LIGHT, life, scale, package);
}

void EmitFireballFlame(int x, int y, int life, float scale, TParticlePackage *package)
{
    // One Flame serves both parts, so the dark BLEND_ALPHA body at alpha 0.25 and the glow at 0.5
    // share route, colours and turn.
    const Flame flame = makeFlame(x, y, scale);
    emitFlamePart(flame, 0.25f, BLEND_ALPHA, life, scale, package);
    emitFlamePart(flame, 0.5f, BLEND_LIGHT, life, scale, package);
}

void EmitGreenVapour(int x, int y, float rise, float, int life, int maxDelay, int count,
                     TParticlePackage *package)
{
    emitVapour(Vapour::Green, x, y, rise, life, maxDelay, count, package);
}

void EmitSmoke(int x, int y, float rise, float, int life, int maxDelay, int count,
               TParticlePackage *package)
{
    emitVapour(Vapour::Smoke, x, y, rise, life, maxDelay, count, package);
}

void EmitLargeSmoke(int x, int y, float rise, float, int life, int maxDelay, int count,
                    TParticlePackage *package)
{
    emitVapour(Vapour::Large, x, y, rise, life, maxDelay, count, package);
}

void EmitDriftingSmoke(int x, int y, float rise, float, int life, int maxDelay, int count,
                       TParticlePackage *package)
{
    emitVapour(Vapour::Drifting, x, y, rise, life, maxDelay, count, package);
}

void EmitVapourPuff(int x, int y, TParticlePackage *package)
{
    // Starts up to 32 pixels from (x, y) in any direction. Ends up to 64 pixels away at an angle
    // of -135 to -45, the quarter around straight up, since rises elsewhere lower y. The control
    // point equals the start.
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float d1 = static_cast<float>(RandomInt(0, 32));
    const float angle1 = static_cast<float>(RandomInt(0, 359));
    const int sx = static_cast<int>(fx + Cos(angle1) * d1);
    const int sy = static_cast<int>(fy + Sin(angle1) * d1);
    const float d2 = static_cast<float>(RandomInt(0, 64));
    const float angle2 = static_cast<float>(RandomInt(-135, -45));
    const int ex = static_cast<int>(fx + Cos(angle2) * d2);
    const int ey = static_cast<int>(fy + Sin(angle2) * d2);
    const TRGB colour = CreateRGB(0, RandomInt(200, 240), 0, 1);
    const float endRotation = static_cast<float>(RandomInt(360, 720));
    riseHoldFall(EmitCurveParticle(0, 8, sx, sy, ex, ey, sx, sy, colour, 0, 0.25f, 0.5f, 1, 0,
                                   endRotation, BLEND_LIGHT, RandomInt(0, 50), 3000, package));
}

// Ring 0 is orange, ring 1 red and ring 2 yellow. Each particle flies at a fixed angle out to
// radius / 2 to radius, growing from 0.1 to its ring's end scale. Ring 0 starts within 100 after
// delay; rings 1 and 2 start 250 and 500 after it.
void EmitFireRing(int x, int y, float radius, int delay, int life, int count,
                  TParticlePackage *package)
{
    struct Ring {
        int particles;
        float divisor; // ring sizes use real division for their spacing
        int r, g, b;
        float endScale;
    };
    const Ring rings[3] = {{count, 1, 250, 130, 20, 0.75f},
                           {count / 2, 2, 250, 20, 20, 0.75f},
                           {count / 3, 3, 220, 220, 0, 1.0f}};
    for (int ring = 0; ring < 3; ++ring) {
        const Ring &rg = rings[ring];
        // A count under 3 leaves ring 2 empty, and a count under 2 leaves ring 1 empty too; empty
        // rings are skipped.
        if (rg.particles <= 0)
            continue;
        const float start = static_cast<float>(RandomInt(0, 360));
        // The step spreads a ring's particles over the circle: count 180 gives 180 particles 2
        // degrees apart, then 90 particles at 4 degrees and 60 at 6.
        const float step = 360.0f / (static_cast<float>(count) / rg.divisor);
        for (int j = 1; j <= rg.particles; ++j) {
            const float angle = (start + static_cast<float>(j)) * step;
            const float distance = static_cast<float>(
                RandomInt(static_cast<int>(radius / 2), static_cast<int>(radius)));
            const int ringDelay = ring == 0 ? delay + RandomInt(0, 100) : delay + 250 * ring;
            const int r1 = channel(rg.r), g1 = channel(rg.g), b1 = channel(rg.b);
            const int r2 = channel(rg.r), g2 = channel(rg.g), b2 = channel(rg.b);
            const float rot1 = static_cast<float>(RandomInt(0, 360));
            const float rot2 = static_cast<float>(RandomInt(0, 360));
            EmitOrbitParticle(0, RandomInt(8, 11), x, y, 0, distance, 0, distance, angle, angle,
                              angle, angle, r1, g1, b1, r2, g2, b2, 1, 0, 0.1f, rg.endScale, 0.1f,
                              rg.endScale, rot1, rot2, BLEND_LIGHT, ringDelay, life, package,
                              nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        }
    }
}

void EmitMageAppearance(int x, int y, TParticlePackage *package)
{
    // Rings of 250, 200 and 150 pixels follow each other 250 ms apart, with 330 particles each.
    EmitFireRing(x, y, 250, 0, 1000, 180, package);
    EmitFireRing(x, y, 200, 250, 1000, 180, package);
    EmitFireRing(x, y, 150, 500, 1000, 180, package);
    // 161 grey puffs leave (x, y) for points of the smoke ellipse, started 5 ms apart up to 800.
    // Each ends turned by a multiple of 90 from -180 to 180.
    for (int k = 0; k <= 160; ++k) {
        const SmokeTarget t = smokeTarget(x, y);
        const float endRotation = static_cast<float>(RandomInt(-2, 2) * 90);
        EmitCurveParticle(0, RandomInt(8, 9), x, y, t.x, t.y, t.x, t.y,
                          CreateRGB(t.grey, t.grey, t.grey, 1), 1, 0, 0.5f, 3, 0, endRotation,
                          BLEND_ALPHA, k * 5, 6000, package);
    }
}

void EmitMageVanishing(int x, int y, TParticlePackage *package)
{
    // Runs the appearance's smoke backwards: 81 puffs start on the ellipse and close in on (x, y)
    // with rise-hold-fall alpha, started 5 ms apart up to 400.
    for (int k = 0; k <= 80; ++k) {
        const SmokeTarget t = smokeTarget(x, y);
        const float endRotation = static_cast<float>(RandomInt(-2, 2) * 90);
        riseHoldFall(EmitCurveParticle(0, RandomInt(8, 9), t.x, t.y, x, y, x, y,
                                       CreateRGB(t.grey, t.grey, t.grey, 1), 0, 0.5f, 3, 0.5f, 0,
                                       endRotation, BLEND_ALPHA, k * 5, 4000, package));
    }
}
