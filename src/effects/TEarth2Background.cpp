/*
 * Sets up and draws the second earth scene: a cave with three breathing rays and a large ray,
 * streams and roof drips of water, and timed sparkles. Load calls Reset on every entry but loads
 * pictures, flows and light points only once. Reset picks new pulsar rates and empties the shared
 * water package. drawScenery paints back to front: background, large ray, mask, water, rays, first
 * plan, sparkles, and then the points editor on top.
 */
#include "effects/TEarth2Background.h"

#include "effects/RouteEditors.h"
#include "effects/SceneDrawing.h"
#include "gui/TDim.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

using namespace scenery;

void TEarth2Background::Reset()
{
    // Each small ray gets its own random rate, picked again on every Reset.
    for (TPulsar &one : Pulsar)
        one = CreatePulsar(RandomFloat(0.005f, 0.01f));
    // Ray k is drawn at RaysDim[k]; only the middle ray sits lower, 47 pixels down.
    RaysDim = {CreateDim(384, 0), CreateDim(472, 47), CreateDim(575, 0)};
    BigPulsar = CreatePulsar(RandomFloat(0.0025f, 0.005f));
    waterPackage->Clear();
}

void TEarth2Background::Load()
{
    // Reset comes before the isLoaded check, so coming back to the scene restarts the pulsars and
    // empties the water even when the pictures stay loaded.
    Reset();
    if (isLoaded)
        return;
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-4/back.jpg");
    mask1 = loadLayer(u"gfx/backgrounds/background-4/layer-1.png");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-4/FirstPlan.png");
    for (int k = 0; k < 3; ++k)
        RayImg[static_cast<std::size_t>(k)] =
            load(u"gfx/backgrounds/background-4/ray-" + number(k) + u".png");
    BigRay = load(u"gfx/backgrounds/background-4/layer-0.png");
    WaterFlow.clear();
    // The eleven streams and the five drips all emit into the one waterPackage, which DrawWater
    // draws once after every flow has run.
    for (int k = 1; k <= 11; ++k)
        WaterFlow.push_back(CreateWaterFlow(flowPoints(u"wf-" + number(k) + u".txt"), {12}, 200, 30,
                                            600, waterPackage.get(), 1));
    // Drips from the roof.
    for (int k = 1; k <= 5; ++k)
        WaterFlow.push_back(CreateWaterFlow(flowPoints(u"drops-" + number(k) + u".txt"), {12}, 4000,
                                            1, 1500, waterPackage.get(), 3));
    Lights = LoadDimsXY(dataPath + u"data/effects/rays.txt");
}

void TEarth2Background::DrawWater()
{
    for (TWaterFlow &flow : WaterFlow)
        flow.Draw();
    waterPackage->draw();
}

void TEarth2Background::DrawBigRay()
{
    // The pulsar advances even when the picture failed to load, so its phase keeps moving.
    const float a = BigPulsar.Update();
    if (!BigRay)
        return;
    lightState(a);
    DrawImage(BigRay, 321, 0);
}

void TEarth2Background::DrawMask()
{
    drawPlain(mask1, 0, 0);
}

void TEarth2Background::DrawRays()
{
    for (std::size_t i = 0; i < 3; ++i) {
        // As in DrawBigRay, the pulsar is stepped before the picture check.
        lightState(Pulsar[i].Update());
        if (RayImg[i])
            DrawImage(RayImg[i], RaysDim[i].x, RaysDim[i].y);
    }
}

void TEarth2Background::DrawFirst()
{
    drawPlain(FirstPlan, 0, 0);
}

void TEarth2Background::DrawLights()
{
    // Sparkles already emitted are drawn on every frame, including the frames between two
    // emissions.
    lightPackage->draw();
    const int now = GameMilliSecs();
    // No light points, no sparkles (a missing or empty point file).
    if (now < NextLight || Lights.empty())
        return;
    // There is at most one new sparkle every 250 to 500 ms: at now = 1000 with a draw of 300, the
    // next one comes at 1300 or later.
    NextLight = now + RandomInt(250, 500);
    const TDim &at = Lights[static_cast<std::size_t>(RandomInt(0, static_cast<int>(Lights.size()) - 1))];
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    TParticlePtr sparkle =
        EmitParticle(0, 0, x, y, x, y, x, y, x, y, 255, 255, 255, 255, 255, 255, 0, 1, 0.1f, 2.5f,
                     0.1f, 2.5f, 0, 360, BLEND_LIGHT, RandomInt(0, 500), 1500, lightPackage.get(),
                     -1, nullptr, 0, 0, 0, 0, 0, 0);
    if (sparkle)
        sparkle->isAlphaBack = 1;
}

void TEarth2Background::drawScenery()
{
    DrawBackground();
    DrawBigRay();
    DrawMask();
    DrawWater();
    DrawRays();
    DrawFirst();
    DrawLights();
    // The editor runs last, so its marks sit over the whole scene.
    PointsEditor.Update();
    PointsEditor.Draw();
}
