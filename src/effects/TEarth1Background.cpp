/*
 * Draws the first earth scene: the background, a pulsing light ray, then timed emitters feeding
 * three particle packages. Each emitter compares the game clock with its own next-time field and,
 * once that time is reached, pushes the field forward before emitting: 2000 ms for spots, 500 ms
 * for smoke and fog, 50 ms for flames. A call therefore emits at most one burst. UpdateFog draws
 * its own package, while drawScenery draws the fire and spot packages after all emitters have run.
 */
#include "effects/TEarth1Background.h"

#include "effects/ParticlePresets.h"
#include "effects/SceneDrawing.h"
#include "gui/TDim.h"
#include "gui/TRGB.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

using namespace scenery;

void TEarth1Background::Load()
{
    if (isLoaded)
        return;
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-3/back.jpg");
    LightRay = load(u"gfx/backgrounds/background-3/light-1.png");
}

void TEarth1Background::DrawRay()
{
    // The pulsar advances before the null check, so it keeps its phase even when the ray picture
    // is missing; a value v gives alpha 0.25 + 0.75·v, so v = 0 still leaves a quarter.
    const float a = 0.25f + 0.75f * pulsar.Update();
    if (!LightRay)
        return;
    lightState(a);
    DrawImage(LightRay, -171, 0);
}

void TEarth1Background::DrawSpots()
{
    const int now = GameMilliSecs();
    if (now < SpotsTime)
        return;
    SpotsTime = now + 2000;
    const int y = RandomInt(0, 256);
    const int x = RandomInt(-171, 350);
    EmitRisingSpot(x, y, spotPackage.get());
}

void TEarth1Background::DrawSmoke()
{
    const int now = GameMilliSecs();
    if (now < smokeTime)
        return;
    smokeTime = now + 500;
    // Three rounds over both fires give six smoke emissions per 500 ms, all into the fire package.
    for (int k = 0; k < 3; ++k) {
        for (const TDim *spot : {&FireSpot1, &FireSpot2})
            EmitSmoke(static_cast<int>(spot->x), static_cast<int>(spot->y), 512, 32, 10000,
                      RandomInt(0, 500), 1, firePackage.get());
    }
}

void TEarth1Background::DrawFire()
{
    const int now = GameMilliSecs();
    if (now < partTime)
        return;
    partTime = now + 50;
    for (const TDim *spot : {&FireSpot1, &FireSpot2})
        EmitFlame(static_cast<int>(spot->x), static_cast<int>(spot->y), 2000, 0.7f,
                  firePackage.get());
}

void TEarth1Background::UpdateFog()
{
    const int now = GameMilliSecs();
    if (now > nextFog) {
        nextFog = now + 500;
        // The start is jittered ±32 around (760, 580) and the end a further ±100. The control sits
        // at their midpoint, so each wisp's curve runs straight.
        const int x0 = 760 + RandomInt(-32, 32);
        const int y0 = 580 + RandomInt(-32, 32);
        const int x1 = x0 + RandomInt(-100, 100);
        const int y1 = y0 + RandomInt(-100, 100);
        const int c = RandomInt(150, 200);
        TRGB colour;
        colour.g = static_cast<float>(c);
        colour.b = static_cast<float>(c);
        colour.a = 1;
        const float turn = static_cast<float>(RandomInt(-90, 90));
        const int wait = RandomInt(0, 1000);
        const int life = RandomInt(2000, 3000);
        TParticlePtr wisp = EmitCurveParticle(
            0, 8, x0, y0, x1, y1, static_cast<int>(x0 + (x1 - x0) * 0.5f),
            static_cast<int>(y0 + (y1 - y0) * 0.5f), colour, 0, 0.25f, 1.5f, 2, 0, turn,
            BLEND_LIGHT, wait, life, fogPackage.get());
        // The result is tested before use, so a null return only skips setting the flag.
        if (wisp)
            wisp->isAlphaBack = 1;
    }
    fogPackage->draw();
}

void TEarth1Background::drawScenery()
{
    DrawBackground();
    DrawRay();
    DrawSpots();
    DrawSmoke();
    DrawFire();
    UpdateFog();
    firePackage->draw();
    spotPackage->draw();
    if (cheats) {
        // The count of fire particles drawn this frame, for tuning the fires.
        const String text = number(firePackage->Counter);
        SetFont(nullptr);
        SetPlainState();
        SetColor(0, 0, 0);
        DrawRect(8, 8, static_cast<float>(TextWidth(text) + 4), static_cast<float>(TextHeight(text) + 4));
        SetColor(255, 255, 255);
        DrawText(text, 10, 10);
    }
}
