/*
 * Keeps the global list of rising bubbles. Setup loads the one centred picture once. CreateNew
 * queues a bubble with a random sideways push, size and faintness, showing only once the game
 * clock passes its wait. DrawAll then moves, draws and erases the bubbles, all in one pass each
 * frame.
 */
#include "effects/TBubbleKind.h"

#include "effects/CreatureDrawing.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <cmath>

using namespace creatures;

TBubbleKind TBubble;

void TBubbleKind::Setup()
{
    if (loaded)
        return;
    loaded = 1;
    image = loadCentred(u"gfx/effects/particles/bouble.png", IMAGE_FILTERED | IMAGE_MIPMAPPED);
}

void TBubbleKind::CreateNew(int x, int y, int wait)
{
    TBubbleOne bubble;
    bubble.x = static_cast<float>(x);
    bubble.y = static_cast<float>(y);
    bubble.waitTime = GameMilliSecs() + wait;
    // The dart reaches up to 2 pixels a step either way. Update slows it after MaxX pixels, 6 to
    // 16, from the vent.
    bubble.ax = RandomFloat(-2, 2);
    bubble.ay = -2;
    bubble.StartX = bubble.x;
    bubble.MaxX = RandomFloat(6, 16);
    bubble.scale = RandomFloat(0.25f, 0.75f);
    bubble.alpha = RandomFloat(0.25f, 0.5f);
    list.push_back(bubble);
}

int TBubbleOne::Update()
{
    x += ax * delta;
    // A bubble darts sideways from its vent, then drifts on slowly.
    if (!dontAdX && std::fabs(x - StartX) > MaxX) {
        dontAdX = 1;
        ax = static_cast<float>(Sign(ax)) * RandomFloat(0.05f, 0.1f);
    }
    y += ay * delta;
    // A bubble is removed only once its centre is above y = -64, past the top edge.
    return y < -64 ? 1 : 0;
}

void TBubbleKind::DrawAll()
{
    const int now = GameMilliSecs();
    for (auto it = list.begin(); it != list.end();) {
        // A waiting bubble is neither moved nor drawn, so it stays on its vent until its time
        // comes.
        if (now < it->waitTime) {
            ++it;
            continue;
        }
        if (it->Update()) {
            it = list.erase(it);
            continue;
        }
        drawPicture(image, it->x, it->y, it->alpha, it->scale, 0, BLEND_ALPHA);
        ++it;
    }
}
