/*
 * Holds what both water scenes share: eight light shafts and timed columns of bubbles. Each shaft
 * has a fixed x, a picture chosen by lInd and a pulsar of its own. Each bubble column rises from a
 * random vent in bubbleDim. Subclasses call loadShafts and RestartVisit from Load, and
 * DrawHighLights and DrawBubbles each frame.
 */
#include "effects/TWaterBackground.h"

#include "effects/SceneDrawing.h"
#include "effects/TBubbleKind.h"
#include "effects/TFishKind.h"
#include "gui/TDim.h"
#include "screen/TDeltaTime.h"

#include <cmath>

using namespace scenery;

TWaterBackground::TWaterBackground(float pulsarSpeed, int bubbleMin, int bubbleMax)
    : bubbleMin(bubbleMin), bubbleMax(bubbleMax)
{
    for (TPulsar &one : lPuls)
        one = CreatePulsar(pulsarSpeed);
}

void TWaterBackground::loadShafts()
{
    for (int k = 0; k < 6; ++k)
        lightImg[static_cast<std::size_t>(k)] = load(u"gfx/effects/cau/light-" + number(k) + u".png");
}

void TWaterBackground::RestartVisit()
{
    TBubble.Clear();
    TFish.Clear();
    for (TPulsar &one : lPuls) {
        // Each shaft gets a new random phase and a slow speed, so the shafts flicker out of step.
        one.p = RandomFloat(0, 1);
        one.speed = RandomFloat(0.0001f, 0.0005f);
    }
}

void TWaterBackground::DrawHighLights(float y)
{
    lightState(1);
    for (std::size_t i = 0; i < 8; ++i) {
        // Over one slow sweep each shaft flickers up twenty times.
        SetAlpha(std::fabs(std::sin(3600 * kDegToRad * lPuls[i].Update())));
        const TImagePtr &shaft = lightImg[static_cast<std::size_t>(lInd[i])];
        if (shaft)
            DrawImage(shaft, static_cast<float>(lx[i]), y);
    }
}

void TWaterBackground::GenerateBubbles()
{
    // With no vent points loaded, no bubbles are made.
    if (bubbleDim.empty())
        return;
    const TDim &vent =
        bubbleDim[static_cast<std::size_t>(RandomInt(0, static_cast<int>(bubbleDim.size()) - 1))];
    // A column of bubbles released 100 ms apart.
    const int m = RandomInt(8, 16);
    for (int k = 1; k <= m; ++k)
        TBubble.CreateNew(static_cast<int>(vent.x), static_cast<int>(vent.y), k * 100);
}

void TWaterBackground::DrawBubbles()
{
    TBubble.DrawAll();
    const int now = GameMilliSecs();
    if (now >= nextBubblesTime) {
        // The next column is due bubbleMin to bubbleMax ms from now.
        nextBubblesTime = now + RandomInt(bubbleMin, bubbleMax);
        GenerateBubbles();
    }
}
