/*
 * Builds the first water scene on the shared water base. Load resets the per-visit state on every
 * call (shoal timer, light pulsar, caustic phase) but loads pictures only once, guarded by
 * isLoaded. drawScenery draws the back, the caustics, the pulsing light, the large fish with the
 * reef cover, the shoals, the shafts and the bubbles, in that order, each over the last.
 */
#include "effects/TWater1Background.h"

#include "effects/SceneDrawing.h"
#include "effects/TBubbleKind.h"
#include "effects/TFishKind.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <cmath>

using namespace scenery;

TWater1Background::TWater1Background() : TWaterBackground(0.05f, 2000, 4000)
{
    // Draw positions of the three caustic strips, matched by index to Cau.
    CauDim = {CreateDim(-171, 496), CreateDim(-171, 495), CreateDim(-171, 485)};
}

void TWater1Background::Load()
{
    nextShoal = GameMilliSecs() + 4000;
    LightPul = CreatePulsar(RandomFloat(0.005f, 0.015f));
    RestartVisit();
    CauA = RandomFloat(0, 1);
    currC = 1;
    LastC = 0;
    if (isLoaded)
        return;
    isLoaded = 1;
    TBubble.Setup();
    TFish.Setup();
    loadShafts();
    for (int k = 0; k < 3; ++k)
        Cau[static_cast<std::size_t>(k)] = load(u"gfx/effects/cau/c-" + number(k) + u".png");
    Back = loadLayer(u"gfx/backgrounds/background-7/back.jpg");
    light = load(u"gfx/backgrounds/background-7/light.png");
    cover = load(u"gfx/backgrounds/background-7/cover.png");
    bubbleDim = LoadDimsXY(dataPath + u"data/effects/bubles-1.txt");
}

void TWater1Background::DrawCaus()
{
    // Each caustic strip fades in over 20 frames while the one before fades out.
    LastC = currC == 0 ? 2 : currC - 1;
    const auto last = static_cast<std::size_t>(LastC);
    const auto curr = static_cast<std::size_t>(currC);
    lightState(1 - CauA);
    if (Cau[last])
        DrawImage(Cau[last], CauDim[last].x, CauDim[last].y);
    SetAlpha(CauA);
    if (Cau[curr])
        DrawImage(Cau[curr], CauDim[curr].x, CauDim[curr].y);
    CauA += 0.05f * delta;
    if (CauA > 1) {
        // Subtracting 1 keeps the overshoot, so the next cross-fade starts slightly advanced.
        CauA -= 1;
        currC = (currC + 1) % 3;
    }
}

void TWater1Background::DrawLight()
{
    SetPlainState();
    // sin(90° × p) bends the pulsar's linear 0..1 sweep into a curve that lingers near the top;
    // alpha then runs from 0.5 to 1.
    SetAlpha(0.5f + 0.5f * std::sin(90 * kDegToRad * LightPul.Update()));
    if (light)
        DrawImage(light, 593, 226);
}

void TWater1Background::DrawFish2()
{
    const int now = GameMilliSecs();
    if (now > nextLargeFish) {
        TFish.AddSecondFish();
        nextLargeFish = now + RandomInt(5000, 10000);
    }
    TFish.DrawAll2();
    drawPlain(cover, -171, 200);
}

void TWater1Background::DrawFishes()
{
    TFish.DrawAll();
    const int now = GameMilliSecs();
    if (now >= nextShoal) {
        nextShoal = now + RandomInt(6000, 8000);
        TFish.GenerateLawica();
    }
}

void TWater1Background::drawScenery()
{
    DrawBackground();
    DrawCaus();
    DrawLight();
    DrawFish2();
    DrawFishes();
    DrawHighLights(0);
    DrawBubbles();
}
