/*
 * Spawns, moves, fades and draws the leaves of each TLiscKind spawner. updateAll drops every leaf
 * whose update reports it faded, spawns one leaf per interval and, for the windy spawner, adds a
 * gust every 7 s; drawAll then draws what is left. Windy leaves drift by their own speed plus gust
 * offsets that ease back toward targets. Calm leaves fade in, then turn round and fade out. setup
 * fills the eleven pictures that every spawner shares, and only once.
 */
#include "effects/TLiscKind.h"

#include "effects/CreatureDrawing.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

using namespace creatures;

// Of the three spawners, only TLisc3 is built windy.
TLiscKind TLisc(0), TLisc2(0), TLisc3(1);
std::array<TImagePtr, 11> TLiscKind::images;
int TLiscKind::loaded = 0;

void TLiscKind::setup()
{
    // The loaded flag turns every later setup call into an immediate return. File names count from
    // 1, but the pictures are stored from index 0.
    if (loaded)
        return;
    loaded = 1;
    for (int k = 0; k < 11; ++k)
        images[static_cast<std::size_t>(k)] =
            loadCentred(u"gfx/effects/leaves/leave-" + FromUtf8(std::to_string(k + 1)) + u".png");
}

void TLiscKind::createNew()
{
    TLeaf leaf;
    // Windy leaves enter at x 1366 with a y between -128 and 512. Others start anywhere in the
    // spawner's box.
    if (windy) {
        leaf.x = 1366;
        leaf.y = static_cast<float>(RandomInt(-128, 512));
    } else {
        leaf.x = static_cast<float>(RandomInt(xMin, xMax));
        leaf.y = static_cast<float>(RandomInt(yMin, yMax));
    }
    leaf.rS = RandomFloat(spinMin, spinMax);
    leaf.ax = RandomFloat(axMin, axMax);
    leaf.ay = RandomFloat(ayMin, ayMax);
    // Windy leaves start fully opaque and only begin to fade 8 s after they are made, through
    // Timex.
    leaf.a = windy ? 1.0f : startAlpha;
    leaf.n = pick(pictures, 0);
    leaf.as = RandomFloat(asMin, asMax);
    leaf.s = RandomFloat(scaleMin, scaleMax);
    if (windy)
        leaf.Timex = GameMilliSecs() + 8000;
    list.push_back(leaf);
}

void TLeaf::UpdateWind()
{
    // Gusts die away quickly and recover from a lull slowly.
    auto toward = [](float &value, float target) {
        // Above the target the value drops by 0.05 a delta unit, and below it the value rises by
        // 0.01, clamped so it never overshoots. Going from 1 to 0 takes 20 units; going from 0 to
        // 1 takes 100.
        if (value > target)
            value = std::max(target, value - 0.05f * delta);
        else if (value < target)
            value = std::min(target, value + 0.01f * delta);
    };
    toward(Wx, dwx);
    toward(Wy, dwy);
    toward(Ws, dws);
}

int TLiscKind::update(TLeaf &leaf) const
{
    if (windy) {
        // Windy leaves move at half speed, with the gust offsets added to their drift and spin.
        leaf.x += (leaf.ax + leaf.Wx) * delta * 0.5f;
        leaf.y += (leaf.ay + leaf.Wy) * delta * 0.5f;
        leaf.r += (leaf.rS + leaf.Ws) * delta * 0.5f;
        leaf.UpdateWind();
        if (GameMilliSecs() > leaf.Timex)
            leaf.a -= leaf.as * delta;
        // The clamp caps alpha at 1 whatever the sign of as.
        if (leaf.a > 1)
            leaf.a = 1;
        return leaf.a < 0 ? 1 : 0;
    }
    leaf.x += leaf.ax * delta;
    leaf.y += leaf.ay * delta;
    leaf.r += leaf.rS * delta;
    // For example, as 0.02 from startAlpha 0 reaches 1 after 50 delta units. as then becomes
    // -0.01, and alpha falls below 0 about 100 units later, when the leaf is removed.
    leaf.a += leaf.as * delta;
    if (leaf.a > 1) {
        // Fades out at half its fade-in speed.
        leaf.a = 1;
        leaf.as = -leaf.as / 2;
    }
    return leaf.a < 0 ? 1 : 0;
}

void TLiscKind::WindBlow()
{
    // Every leaf is blown away from the bottom-right corner, the farther ones harder.
    const float k = RandomFloat(5, 8);
    for (TLeaf &leaf : list) {
        const float dx = 1366 - leaf.x;
        const float dy = 768 - leaf.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Adding 180 degrees turns the leaf-to-corner direction round, so the push points away
        // from the corner.
        const float angle = (std::atan2(dy, dx) / kDegToRad + 180) * kDegToRad;
        // The push grows with distance: a leaf 1000 away gets 0.5 × k.
        const float f = d / 2000;
        leaf.Wx += std::cos(angle) * f * k;
        leaf.Wy += std::sin(angle) * f * k;
        // The spin gust keeps the sign of the leaf's own spin.
        leaf.Ws += static_cast<float>(Sign(leaf.rS)) * f;
    }
}

void TLiscKind::updateAll()
{
    // erase returns the next iterator, so removing leaves during the walk skips none.
    for (auto it = list.begin(); it != list.end();)
        it = update(*it) ? list.erase(it) : std::next(it);
    // On the game's clock, as the leaves move: none pile up at their edge
    // while the game stands still.
    if (GameMilliSecs() > nextLeaf || GameMilliSecs() < nextLeaf - interval) {
        nextLeaf = GameMilliSecs() + interval;
        createNew();
    }
    if (windy && GameMilliSecs() > nextGust) {
        nextGust = GameMilliSecs() + 7000;
        WindBlow();
    }
}

void TLiscKind::drawAll()
{
    for (const TLeaf &leaf : list) {
        // An index outside the eleven pictures draws nothing.
        if (leaf.n >= 0 && leaf.n < 11)
            drawPicture(images[static_cast<std::size_t>(leaf.n)], leaf.x, leaf.y, leaf.a, leaf.s,
                        leaf.r, BLEND_ALPHA);
    }
}
