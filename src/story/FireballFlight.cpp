/*
 * Flies a fireball along a cubic Bezier curve from a start point, through two control points, to a
 * target, growing it in and throwing flame sparks around it. init sets the path and clears the
 * particle package; activate starts the flight after a wait. update, called each frame, moves the
 * fireball and reports its arrival.
 */
#include "story/FireballFlight.h"

#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "screen/Globals.h"
#include "story/IntroSceneShared.h"

#include <algorithm>

using namespace introscene;

void FireballFlight::init(float fromX, float fromY, float c1x, float c1y, float c2x, float c2y,
                          float toX, float toY)
{
    active = done = arrived = 0;
    t = size = 0;
    x = x0 = fromX;
    y = y0 = fromY;
    cx1 = c1x;
    cy1 = c1y;
    cx2 = c2x;
    cy2 = c2y;
    x3 = toX;
    y3 = toY;
    nextSparkTime = 0;
    fireballPackage()->Clear();
}

void FireballFlight::activate(int waitMs)
{
    if (done || active)
        return;
    size = 0;
    active = 1;
    startTime = now() + waitMs;
}

bool FireballFlight::update()
{
    if (!active || done)
        return false;
    size = std::min(size + 0.01f * delta, 1.0f);
    fireballPackage()->PackageAlpha = size;
    bool arrivedBefore = false;
    if (now() > startTime) {
        t += 0.01f * delta;
        if (t > 1) {
            // True only on the frame after t first passes 1: the arriving frame still places the
            // ball and sparks, and the next one reports arrival.
            arrivedBefore = arrived != 0;
            t = 1;
            arrived = 1;
        }
    }
    x = CubicBezier(x0, cx1, cx2, x3, t);
    y = CubicBezier(y0, cy1, cy2, y3, t);
    if (arrivedBefore)
        return true;
    if (now() > nextSparkTime) {
        nextSparkTime = now() + 25;
        sparks(400);
    }
    return false;
}

void FireballFlight::sparks(int life) const
{
    for (int k = 0; k < 25; ++k) {
        const float angle = static_cast<float>(RandomInt(0, 359));
        // Sparks land within 48 pixels times size, so the flame widens as the ball grows in.
        const float distance = static_cast<float>(RandomInt(0, static_cast<int>(48 * size)));
        EmitFireballFlame(static_cast<int>(x + Cos(angle) * distance),
                          static_cast<int>(y + Sin(angle) * distance), life, 0.5f,
                          fireballPackage());
    }
}
