/*
 * Runs the second air scene. Load clears the two near-leaf lists on every visit and, on the first
 * visit only, fills the shared fireflies, sets up the leaf and cloud kinds and loads the sky,
 * front plan, ray and islands. drawScenery paints back to front: the scrolled sky, the bobbing
 * islands, clouds, the pulsing ray, then the front plan. drawFront adds fireflies and leaves on
 * top every frame.
 */
#include "effects/TAir2Background.h"

#include "effects/SceneDrawing.h"
#include "effects/TChmuraKind.h"
#include "effects/TFireFlyKind.h"
#include "effects/TLiscKind.h"

using namespace scenery;

void TAir2Background::Load()
{
    TLisc.Clear();
    TLisc2.Clear();
    if (isLoaded)
        return;
    TFireFly.Clear();
    TFireFly.Setup();
    addFireFlies(u"fff2-", 9);
    TLiscKind::setup();
    TChmura.Clear();
    TChmuraKind::setup();
    Back = loadLayer(u"gfx/backgrounds/background-2/background.jpg");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-2/FirstPlan.png");
    ray = load(u"gfx/backgrounds/background-2/light-rays.png");
    // The pivot is set only on a loaded picture. A missing ray stays null, and DrawRays then skips
    // it.
    if (ray)
        SetPivot(ray, 124, 48);
    island[0].img = load(u"gfx/backgrounds/background-2/island1.png");
    island[0].x = 207;
    island[0].y = 97;
    island[1].img = load(u"gfx/backgrounds/background-2/island2.png");
    island[1].x = 514;
    island[1].y = 0;
    isLoaded = 1;
}

void TAir2Background::DrawClouds()
{
    airClouds();
}

void TAir2Background::DrawRays()
{
    // The pulsar is advanced before the null check, so its phase runs whether or not the ray can
    // be drawn. Half its value goes to lightState.
    const float a = pulsar.Update();
    if (!ray)
        return;
    lightState(0.5f * a);
    SetRotation(45);
    DrawImage(ray, 1010, 0);
    // Rotation, blend and alpha are put back for whatever is drawn after the ray.
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
}

void TAir2Background::DrawLeaves()
{
    // The second list starts its leaves right of the first list's range and drifts them left and
    // down.
    runLeaves(TLisc, {-171, 374, 0, 100, 0.3f, -0.6f, 0.8f, 1.5f, {0, 1, 2}, 0.01f, 0.002f, 1, 1,
                      500});
    runLeaves(TLisc2, {1000, 400, -64, -100, 0.6f, -0.3f, 0.8f, 1.5f, {0, 1, 2}, 0.005f, 0.001f, 1,
                       1, 500});
}

void TAir2Background::drawScenery()
{
    ScrollSky(Back, backPer);
    for (TIsland &one : island)
        one.draw();
    DrawClouds();
    DrawRays();
    DrawFirstPlan();
}

void TAir2Background::drawFront()
{
    DrawFireFlys();
    DrawLeaves();
}

void TAir2Background::DrawFireFlys()
{
    TFireFly.DrawAll();
}
