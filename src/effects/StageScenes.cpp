/*
 * Loads and draws the eight stage backgrounds, and CreateBackgrounds puts them in backgrounds[1]
 * to [8]. Each Load first clears or resets what must restart on every visit, then returns early
 * once isLoaded is set, so pictures and point files are read only on the first visit. Most drawing
 * methods follow one timer pattern: read GameMilliSecs, and when the scene's deadline has passed,
 * push it forward and emit particles into a particle package that is then drawn. TChmura, TLisc,
 * TFireFly, TBubble and TFish are shared objects, so each scene's Load and drawing calls
 * reconfigure them for itself. Both water scenes build on TWaterBackground, which provides the
 * light shafts and the vent bubbles.
 */
#include "effects/StageScenes.h"

#include "screen/SoftLayer.h"

#include "effects/ParticlePresets.h"
#include "effects/RouteEditors.h"
#include "puzzle/PuzzleImages.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

#include <cmath>
#include <string>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

String number(int k)
{
    return FromUtf8(std::to_string(k));
}

TImagePtr load(const String &path)
{
    return LoadPuzzleImage(dataPath + path);
}

// A full-width layer: its handle puts its left edge at -171, the left of the
// widest screen, when it is drawn at x = 0.
TImagePtr loadLayer(const String &path, float handleY = 0)
{
    TImagePtr image = load(path);
    if (image)
        SetPivot(image, 171, handleY);
    return image;
}

void lightState(float alpha)
{
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(0);
    SetBlend(BLEND_LIGHT);
    SetAlpha(alpha);
}


void drawPlain(const TImagePtr &image, float x, float y)
{
    if (!image)
        return;
    SetPlainState();
    DrawImage(image, x, y);
}

void airClouds()
{
    TChmura.colours = {{255, 255, 255, 1}, {255, 150, 255, 1}, {200, 200, 200, 1}, {200, 100, 200, 1}};
    TChmura.yMin = 0;
    TChmura.yMax = 300;
    TChmura.pictureMin = 0;
    TChmura.pictureMax = 4;
    TChmura.scaleMin = 1;
    TChmura.scaleMax = 2;
    TChmura.updateAll();
    // Soft shapes: at half resolution in the light detail set, stretched back
    // over the rows they reach.
    static SoftLayer soft(2);
    soft.draw([] { TChmura.drawAll(); }, 0, TChmura.lowestEdge());
}

struct LeafSettings {
    int xMin, xMax, yMin, yMax;
    float axMin, axMax, ayMin, ayMax;
    std::vector<int> pictures;
    float asMin, asMax, scaleMin, scaleMax;
    int interval;
};

// Copies every setting again on each call, so the shared spawner always carries the settings of
// the scene drawing it.
void runLeaves(TLiscKind &kind, const LeafSettings &s)
{
    kind.xMin = s.xMin;
    kind.xMax = s.xMax;
    kind.yMin = s.yMin;
    kind.yMax = s.yMax;
    kind.spinMin = -0.5f;
    kind.spinMax = 0.5f;
    kind.axMin = s.axMin;
    kind.axMax = s.axMax;
    kind.ayMin = s.ayMin;
    kind.ayMax = s.ayMax;
    kind.startAlpha = 0;
    kind.pictures = s.pictures;
    kind.asMin = s.asMin;
    kind.asMax = s.asMax;
    kind.scaleMin = s.scaleMin;
    kind.scaleMax = s.scaleMax;
    kind.interval = s.interval;
    kind.updateAll();
    kind.drawAll();
}

// The point file of a stream, "data/effects/" + name.
std::vector<TDim> flowPoints(const String &name)
{
    return LoadDimsXY(dataPath + u"data/effects/" + name);
}

// Pads to two characters: 7 becomes "07" and 15 stays "15", matching the FFA-01 to FFA-15 file
// names.
String twoDigits(int k)
{
    String text = number(k);
    if (text.size() < 2)
        text.insert(text.begin(), u'0');
    return text;
}

// One firefly per route file, "data/effects/ff/" + prefix + k + ".txt".
void addFireFlies(const String &prefix, int count)
{
    for (int k = 1; k <= count; ++k) {
        std::vector<TDim> route = LoadDims(dataPath + u"data/effects/ff/" + prefix + number(k) + u".txt");
        TFireFly.AddFireFly(route, 0.001f, 0.75f, 255, 0, 0);
    }
}

} // namespace

// ---- Air 1: a scrolling sky over cliffs, blossoms falling and leaves blown by ----

void TAir1Background::Load()
{
    // The two blossom spawners are emptied on every visit, before the isLoaded check, so the
    // blossoms start over each time; TLisc3 and the clouds are cleared only on the first load.
    TLisc.Clear();
    TLisc2.Clear();
    if (isLoaded)
        return;
    TChmura.Clear();
    TChmuraKind::setup();
    TLisc3.Clear();
    TLiscKind::setup();
    // The fireflies are filled here only: a later visit shows whatever fireflies
    // the last screen to fill the shared list left there.
    TFireFly.Clear();
    TFireFly.Setup();
    addFireFlies(u"ff-", 8);
    Back = loadLayer(u"gfx/backgrounds/background-1/back.jpg");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-1/First.png");
    mask = load(u"gfx/backgrounds/background-1/mask.png");
    isLoaded = 1;
    TWaterFall::Setup();
    WaterFlow.clear();
    // Fifteen streams, waterflow-1.txt to waterflow-15.txt, all emitting into the one static
    // waterPackage.
    for (int k = 1; k <= 15; ++k)
        WaterFlow.push_back(CreateWaterFlow(flowPoints(u"waterflow-" + number(k) + u".txt"), {13},
                                            1500, 50, 2000, waterPackage.get(), 0));
    // Nine fixed emitter positions, x then y, with one waterfall created at each.
    static constexpr int falls[9][2] = {{471, 572}, {492, 608}, {521, 585}, {538, 645}, {563, 657},
                                        {588, 611}, {609, 616}, {632, 623}, {654, 623}};
    WaterFall.clear();
    for (const auto &at : falls)
        WaterFall.push_back(CreateWaterFall(at[0], at[1], 16, 200, 4, 0.005f, -0.001f, 100, 3, 0.5f, 1));
}

// Static, so one package is shared by every TAir1Background object and outlives each of them. For
// that reason CreateBackgrounds clears it when it rebuilds the backgrounds.
std::unique_ptr<TParticlePackage> TAir1Background::waterPackage = NewParticlePackage(1000);

void TAir1Background::DrawWater()
{
    for (TWaterFlow &flow : WaterFlow)
        flow.Draw();
    for (const auto &fall : WaterFall)
        fall->Draw();
    // Drawn once after all flows and falls have had their turn, since they all feed this one
    // package.
    waterPackage->draw();
}

void TAir1Background::DrawScrollingSky()
{
    ScrollSky(Back, backPer);
}

void TAir1Background::DrawClouds()
{
    airClouds();
}

void TAir1Background::DrawMask()
{
    drawPlain(mask, 438, 266);
}

void TAir1Background::DrawLeaves()
{
    // The two blossom spawners differ only in their x and y bands.
    runLeaves(TLisc, {690, 948, 170, 180, 0.05f, -0.1f, 0.2f, 0.4f, {3, 4}, 0.005f, 0.01f, 0.25f,
                      0.5f, 1000});
    runLeaves(TLisc2, {1014, 1196, 140, 150, 0.05f, -0.1f, 0.2f, 0.4f, {3, 4}, 0.005f, 0.01f,
                       0.25f, 0.5f, 1000});
    // Wind-blown leaves enter at the right edge (the spawner ignores the start ranges).
    runLeaves(TLisc3, {1366, 1366, -128, 512, -2, -4, 0.5f, 1, {0, 2}, 0.001f, 0.005f, 1, 1, 500});
}

void TAir1Background::drawScenery()
{
    // Drawn back to front: the sky, the clouds over it, then the foreground layer.
    DrawScrollingSky();
    DrawClouds();
    DrawFirstPlan();
}

// The falls stream down too fast for the scenery's rate; the mask stands in
// front of them.
void TAir1Background::drawFront()
{
    DrawWater();
    DrawMask();
    DrawLeaves();
    DrawFireFlys();
}

void TAir1Background::DrawFireFlys()
{
    TFireFly.DrawAll();
}

// ---- Air 2: floating islands in a scrolling sky, a breathing sun ray ----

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
    // The pivot point is what the ray turns about when DrawRays rotates it by 45 degrees.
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
    // Update runs before the null check, so the pulse keeps advancing whether or not the picture
    // loaded.
    const float a = pulsar.Update();
    if (!ray)
        return;
    lightState(0.5f * a);
    SetRotation(45);
    DrawImage(ray, 1010, 0);
    // The rotation, blend and alpha are put back so the drawing that follows is neither turned nor
    // lit.
    SetRotation(0);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
}

void TAir2Background::DrawLeaves()
{
    runLeaves(TLisc, {-171, 374, 0, 100, 0.3f, -0.6f, 0.8f, 1.5f, {0, 1, 2}, 0.01f, 0.002f, 1, 1,
                      500});
    runLeaves(TLisc2, {1000, 400, -64, -100, 0.6f, -0.3f, 0.8f, 1.5f, {0, 1, 2}, 0.005f, 0.001f, 1,
                       1, 500});
}

void TAir2Background::drawScenery()
{
    ScrollSky(Back, backPer);
    // The islands sit between the scrolling sky and the clouds.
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

// ---- Earth 1: a forest hollow with two fires, rising spots and fog ----

void TEarth1Background::Load()
{
    // No per-visit reset here: the spot, smoke, fire and fog timers keep their values between
    // visits.
    if (isLoaded)
        return;
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-3/back.jpg");
    LightRay = load(u"gfx/backgrounds/background-3/light-1.png");
}

void TEarth1Background::DrawRay()
{
    // If Update gives 0 the alpha is 0.25, and if it gives 1 the alpha is 1, so the ray never
    // fades out entirely.
    const float a = 0.25f + 0.75f * pulsar.Update();
    if (!LightRay)
        return;
    lightState(a);
    DrawImage(LightRay, -171, 0);
}

void TEarth1Background::DrawSpots()
{
    const int now = GameMilliSecs();
    // At most one spot every 2000 ms, placed at a random position within the RandomInt ranges
    // below.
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
    // Each 500 ms burst emits three puffs at each of the two fire spots, six in all.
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
    // Flames come every 50 ms, one at each fire spot.
    partTime = now + 50;
    for (const TDim *spot : {&FireSpot1, &FireSpot2})
        EmitFlame(static_cast<int>(spot->x), static_cast<int>(spot->y), 2000, 0.7f,
                  firePackage.get());
}

void TEarth1Background::UpdateFog()
{
    const int now = GameMilliSecs();
    // Each 500 ms a fog wisp travels a curve. It starts within 32 of (760, 580), ends within 100
    // of its start, and has its control at the straight midpoint, so the path stays nearly
    // straight.
    if (now > nextFog) {
        nextFog = now + 500;
        const int x0 = 760 + RandomInt(-32, 32);
        const int y0 = 580 + RandomInt(-32, 32);
        const int x1 = x0 + RandomInt(-100, 100);
        const int y1 = y0 + RandomInt(-100, 100);
        const int c = RandomInt(150, 200);
        TRGB colour;
        // Green and blue get the same level, from 150 to 200.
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
        // isAlphaBack is set only if the emission returned a particle.
        if (wisp)
            wisp->isAlphaBack = 1;
    }
    // The fog is drawn every frame, not just on frames that add a wisp.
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
    // The packages are drawn after this frame's emissions, so new particles appear at once.
    firePackage->draw();
    spotPackage->draw();
    if (cheats) {
        // The count of fire particles drawn this frame, for tuning the fires.
        const String text = number(firePackage->Counter);
        SetFont(nullptr);
        SetPlainState();
        SetColor(0, 0, 0);
        // A black box 2 pixels wider than the text on each side: it starts at (8, 8) and is text
        // size plus 4, while the text sits at (10, 10).
        DrawRect(8, 8, static_cast<float>(TextWidth(text) + 4), static_cast<float>(TextHeight(text) + 4));
        SetColor(255, 255, 255);
        DrawText(text, 10, 10);
    }
}

// ---- Earth 2: a cave lit from above, breathing rays and sparkles ----

void TEarth2Background::Reset()
{
    // Runs on every visit, because Load calls it before the isLoaded check. Each visit therefore
    // gets new random pulse speeds, the three ray positions and an emptied water package.
    for (TPulsar &one : Pulsar)
        one = CreatePulsar(RandomFloat(0.005f, 0.01f));
    // One position for each of the three RayImg pictures, matched by index in DrawRays.
    RaysDim = {CreateDim(384, 0), CreateDim(472, 47), CreateDim(575, 0)};
    BigPulsar = CreatePulsar(RandomFloat(0.0025f, 0.005f));
    waterPackage->Clear();
}

void TEarth2Background::Load()
{
    Reset();
    if (isLoaded)
        return;
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-4/back.jpg");
    mask1 = loadLayer(u"gfx/backgrounds/background-4/layer-1.png");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-4/FirstPlan.png");
    // Reads ray-0.png to ray-2.png into the three RayImg slots.
    for (int k = 0; k < 3; ++k)
        RayImg[static_cast<std::size_t>(k)] =
            load(u"gfx/backgrounds/background-4/ray-" + number(k) + u".png");
    BigRay = load(u"gfx/backgrounds/background-4/layer-0.png");
    WaterFlow.clear();
    for (int k = 1; k <= 11; ++k)
        WaterFlow.push_back(CreateWaterFlow(flowPoints(u"wf-" + number(k) + u".txt"), {12}, 200, 30,
                                            600, waterPackage.get(), 1));
    // Drips from the roof.
    for (int k = 1; k <= 5; ++k)
        WaterFlow.push_back(CreateWaterFlow(flowPoints(u"drops-" + number(k) + u".txt"), {12}, 4000,
                                            1, 1500, waterPackage.get(), 3));
    // A missing or empty file leaves Lights empty, and DrawLights then emits nothing.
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
    // Each of the three rays gets its own pulsing alpha, and the pulse advances even when the
    // picture is missing.
    for (std::size_t i = 0; i < 3; ++i) {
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
    // The sparkles already emitted are drawn every frame, before the timer is checked.
    lightPackage->draw();
    const int now = GameMilliSecs();
    // No light points, no sparkles (a missing or empty point file).
    if (now < NextLight || Lights.empty())
        return;
    NextLight = now + RandomInt(250, 500);
    // A random index from 0 to size - 1; the empty list was ruled out just above.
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
    // The points editor runs last, so its guides are drawn over the whole scene.
    PointsEditor.Update();
    PointsEditor.Draw();
}

// ---- Fire 1: a volcano valley, three smoke columns and glowing flowers ----

void TFire1Background::Load()
{
    if (isLoaded)
        return;
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-5/back.jpg");
    mountain = loadLayer(u"gfx/backgrounds/background-5/mountain.png");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-5/first.png");
    Flower = load(u"gfx/backgrounds/background-5/aura.png");
    if (Flower)
        CenterPivot(Flower);
    // Three smoke sources, indexed in step with SmokeTime and SmokePackage.
    SmokeSpots = {CreateDim(260, 400), CreateDim(590, 380), CreateDim(850, 516)};
    FireFlow.clear();
    // Point files FFA-01.txt to FFA-15.txt, named through twoDigits.
    for (int k = 1; k <= 15; ++k)
        FireFlow.push_back(CreateWaterFlow(flowPoints(u"FFA-" + twoDigits(k) + u".txt"), {12}, 1000,
                                           k == 8 ? 3 : 35, 1500, FireFlowPackage.get(), 2));
    FlowerSpots = LoadDimsXY(dataPath + u"data/effects/Flowers-1.txt");
    FlowerPulsar.clear();
    // One pulsar per flower spot, so both lists have the same length.
    for (std::size_t k = 0; k < FlowerSpots.size(); ++k)
        FlowerPulsar.push_back(CreatePulsar(0.1f));
}

void TFire1Background::DrawMountain()
{
    drawPlain(mountain, 603, 84);
}

void TFire1Background::DrawFireFlows()
{
    for (TWaterFlow &flow : FireFlow)
        flow.Draw();
    FireFlowPackage->draw();
}

void TFire1Background::DrawFlowers()
{
    lightState(1);
    // Stops at the shorter of the two lists.
    for (std::size_t i = 0; i < FlowerSpots.size() && i < FlowerPulsar.size(); ++i) {
        // If the pulse runs from 0 to 1, each flower's alpha runs from 0.2 to 0.3.
        SetAlpha(0.2f + 0.1f * FlowerPulsar[i].Update());
        if (Flower)
            DrawImage(Flower, FlowerSpots[i].x, FlowerSpots[i].y);
    }
}

void TFire1Background::drawScenery()
{
    const int now = GameMilliSecs();
    // Each column keeps its own timer and puffs every 500 ms, three puffs at a time into its own
    // package.
    for (std::size_t i = 0; i < 3; ++i) {
        if (now < SmokeTime[i])
            continue;
        SmokeTime[i] = now + 500;
        for (int k = 0; k < 3; ++k)
            EmitLargeSmoke(static_cast<int>(SmokeSpots[i].x), static_cast<int>(SmokeSpots[i].y),
                           512, 32, 10000, RandomInt(0, 500), 1, SmokePackage[i].get());
    }
    DrawBackground();
    // The third column rises in front of the mountain, the other two behind it.
    SmokePackage[0]->draw();
    SmokePackage[1]->draw();
    DrawMountain();
    SmokePackage[2]->draw();
    DrawFirstPlan();
    DrawFireFlows();
    DrawFlowers();
}

// ---- Fire 2: the gate under a dark turning sky, smoke drifting from it ----

void TFire2Background::Load()
{
    if (isLoaded)
        return;
    // The dark clouds are cleared only on the first load and then carry on across visits.
    TChmuraDark.Clear();
    TChmuraKind::setup();
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-6/back.jpg");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-6/First.png", -83);
    Gate = loadLayer(u"gfx/backgrounds/background-6/Light.png");
}

void TFire2Background::DrawClouds()
{
    // The settings are written again every frame before the update, so they always hold the values
    // for this scene.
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
    // The package is drawn before the emission, so a puff emitted this frame first appears next
    // frame.
    SmokePackage->draw();
    const int now = GameMilliSecs();
    if (now >= SmokeTime) {
        SmokeTime = now + 50;
        EmitDriftingSmoke(656, 156, 512, 32, 6000, RandomInt(0, 100), 3, SmokePackage.get());
    }
}

void TFire2Background::DrawGate()
{
    // The alpha stays between 0.1 and 0.2 if the pulse runs from 0 to 1.
    const float a = 0.1f + 0.1f * pulsar.Update();
    if (!Gate)
        return;
    lightState(a);
    // Tints the gate yellow over the white that lightState set.
    SetColor(255, 255, 0);
    DrawImage(Gate, 272, 105);
    SetBlend(BLEND_ALPHA);
    SetAlpha(1);
}

void TFire2Background::drawScenery()
{
    DrawBackground();
    // A hundred dark clouds and the gate's smoke, all soft and dim: at a
    // quarter of the resolution in the light detail set.
    static SoftLayer soft(4);
    // Because the layer is static, every TFire2Background shares it; the lambda captures this to
    // reach the scene's clouds and smoke.
    soft.draw([this] {
        DrawClouds();
        DrawSMoke();
    });
    DrawFirstPlan();
    DrawGate();
}

// ---- Water: shafts of light from the surface and bubbles from the vents ----

TWaterBackground::TWaterBackground(float pulsarSpeed, int bubbleMin, int bubbleMax)
    : bubbleMin(bubbleMin), bubbleMax(bubbleMax)
{
    // Every pulsar starts at one speed; RestartVisit then gives each a random phase and speed on
    // every visit.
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
    // Empties the shared bubble and fish lists so no creatures from another visit carry over.
    TBubble.Clear();
    TFish.Clear();
    for (TPulsar &one : lPuls) {
        one.p = RandomFloat(0, 1);
        one.speed = RandomFloat(0.0001f, 0.0005f);
    }
}

void TWaterBackground::DrawHighLights(float y)
{
    lightState(1);
    // lInd[i] picks one of the six loaded shaft pictures and lx[i] gives its x position.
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
    // No vent points means no bubbles.
    if (bubbleDim.empty())
        return;
    const TDim &vent =
        bubbleDim[static_cast<std::size_t>(RandomInt(0, static_cast<int>(bubbleDim.size()) - 1))];
    // A column of bubbles released 100 ms apart.
    const int m = RandomInt(8, 16);
    // Bubble k waits k * 100 ms, so with m = 10 the delays run from 100 to 1000 ms.
    for (int k = 1; k <= m; ++k)
        TBubble.CreateNew(static_cast<int>(vent.x), static_cast<int>(vent.y), k * 100);
}

void TWaterBackground::DrawBubbles()
{
    TBubble.DrawAll();
    const int now = GameMilliSecs();
    if (now >= nextBubblesTime) {
        // The gap to the next column is random, between bubbleMin and bubbleMax ms.
        nextBubblesTime = now + RandomInt(bubbleMin, bubbleMax);
        GenerateBubbles();
    }
}

TWater1Background::TWater1Background() : TWaterBackground(0.05f, 2000, 4000)
{
    // All three caustic strips sit at x = -171, one position per Cau picture.
    CauDim = {CreateDim(-171, 496), CreateDim(-171, 495), CreateDim(-171, 485)};
}

void TWater1Background::Load()
{
    // The per-visit settings: the first shoal comes 4 s after arrival, the light gets a new pulse,
    // and the crossfade starts from strip 0 into strip 1.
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
        // Subtracting instead of resetting keeps the overshoot: 1.02 becomes 0.02, and the fade
        // carries on into the next strip.
        CauA -= 1;
        currC = (currC + 1) % 3;
    }
}

void TWater1Background::DrawLight()
{
    SetPlainState();
    // If Update runs from 0 to 1, the alpha rises from 0.5 to 1.
    SetAlpha(0.5f + 0.5f * std::sin(90 * kDegToRad * LightPul.Update()));
    if (light)
        DrawImage(light, 593, 226);
}

void TWater1Background::DrawFish2()
{
    const int now = GameMilliSecs();
    // A large fish every 5 to 10 s.
    if (now > nextLargeFish) {
        TFish.AddSecondFish();
        nextLargeFish = now + RandomInt(5000, 10000);
    }
    TFish.DrawAll2();
    // The cover is drawn after the large fish, so they pass behind it. DrawFishes runs after this,
    // so the shoals swim in front of it.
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

TWater2Background::TWater2Background() : TWaterBackground(1, 1000, 2000) {}

void TWater2Background::Load()
{
    nextShoal = GameMilliSecs() + 5000;
    RestartVisit();
    if (isLoaded)
        return;
    isLoaded = 1;
    TBubble.Setup();
    TFish.Setup();
    Back = loadLayer(u"gfx/backgrounds/background-8/back.jpg");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-8/first.png");
    loadShafts();
    bubbleDim = LoadDimsXY(dataPath + u"data/effects/bubles-2.txt");
}

void TWater2Background::DrawFishes()
{
    TFish.DrawAll();
    const int now = GameMilliSecs();
    if (now >= nextShoal) {
        nextShoal = now + RandomInt(8000, 10000);
        TFish.GenerateLawica2(2); // ten fish, lower down
    }
}

void TWater2Background::drawScenery()
{
    DrawBackground();
    DrawBubbles();
    DrawFishes();
    DrawHighLights(-10);
    DrawFirstPlan();
    PointsEditor.Update();
    PointsEditor.Draw();
}

void CreateBackgrounds()
{
    // The shared creatures and the static water package outlive the background objects replaced
    // below, so they are reset first.
    ResetCreatures();
    TAir1Background::waterPackage->Clear();
    backgrounds[1] = std::make_unique<TAir1Background>();
    backgrounds[2] = std::make_unique<TAir2Background>();
    backgrounds[3] = std::make_unique<TEarth1Background>();
    backgrounds[4] = std::make_unique<TEarth2Background>();
    backgrounds[5] = std::make_unique<TFire1Background>();
    backgrounds[6] = std::make_unique<TFire2Background>();
    backgrounds[7] = std::make_unique<TWater1Background>();
    backgrounds[8] = std::make_unique<TWater2Background>();
}
