/*
 * Sets up and draws the second fire scene. Load runs once: it empties and prepares the dark clouds
 * and loads three layers. Each frame, the clouds and the gate's smoke are drawn through a soft
 * layer between the background and the first plan. The pulsing yellow gate glow comes last.
 */
#include "effects/TFire2Background.h"

#include "effects/ParticlePresets.h"
#include "effects/SceneDrawing.h"
#include "effects/TChmuraKind.h"
#include "screen/Canvases.h"
#include "screen/SoftLayer.h"
#include "screen/TDeltaTime.h"

using namespace scenery;

void TFire2Background::Load()
{
    if (isLoaded)
        return;
    TChmuraDark.Clear();
    TChmuraKind::setup();
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-6/back.jpg");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-6/First.png", -83);
    Gate = loadLayer(u"gfx/backgrounds/background-6/Light.png");
}

void TFire2Background::DrawClouds()
{
    // The cloud limits are set again before every update.
    TChmuraDark.yMin = 0;
    TChmuraDark.yMax = 500;
    TChmuraDark.pictureMin = 0;
    TChmuraDark.pictureMax = 4;
    TChmuraDark.scaleMin = 1;
    TChmuraDark.scaleMax = 2;
    TChmuraDark.updateAll();
    TChmuraDark.drawAll();
}

void TFire2Background::DrawSMoke()
{
    SmokePackage->draw();
    const int now = GameMilliSecs();
    // Smoke is emitted after the package is drawn, so new puffs first show on the next frame; at
    // most one emission every 50 ms.
    if (now >= SmokeTime) {
        SmokeTime = now + 50;
        EmitDriftingSmoke(656, 156, 512, 32, 6000, RandomInt(0, 100), 3, SmokePackage.get());
    }
}

void TFire2Background::DrawGate()
{
    // The pulsar advances even without the gate picture.
    const float a = 0.1f + 0.1f * pulsar.Update();
    if (!Gate)
        return;
    lightState(a);
    SetColor(255, 255, 0);
    DrawImage(Gate, 272, 105);
    // Blend and alpha are put back to plain alpha, so later drawing is not lit or faded.
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
}

void TFire2Background::drawScenery()
{
    DrawBackground();
    // A hundred dark clouds and the gate's smoke, all soft and dim: at a
    // quarter of the resolution in the light detail set.
    static SoftLayer soft(4);
    // The function-static layer is built on the first call and shared by every instance.
    soft.draw([this] {
        DrawClouds();
        DrawSMoke();
    });
    DrawFirstPlan();
    DrawGate();
}
