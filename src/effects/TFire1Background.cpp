/*
 * Sets up and draws the first fire scene. Load runs once and sets up the pictures, three fixed
 * smoke spots, fifteen fire flows, and one pulsar for each flower point. Each frame, drawScenery
 * first times and emits the smoke. It then paints the background, two smoke columns, the mountain,
 * the third column, the first plan, the fire and the flowers. All fire flows feed one package, and
 * each smoke column has its own, so the mountain can sit between them.
 */
#include "effects/TFire1Background.h"

#include "effects/ParticlePresets.h"
#include "effects/SceneDrawing.h"
#include "screen/Globals.h"
#include "screen/TDeltaTime.h"

using namespace scenery;

namespace {

// Pads one digit with a zero, so 7 gives "07" and 12 stays "12"; the flow files are FFA-01 to
// FFA-15.
String twoDigits(int k)
{
    String text = number(k);
    if (text.size() < 2)
        text.insert(text.begin(), u'0');
    return text;
}

} // namespace

void TFire1Background::Load()
{
    if (isLoaded)
        return;
    isLoaded = 1;
    Back = loadLayer(u"gfx/backgrounds/background-5/back.jpg");
    mountain = loadLayer(u"gfx/backgrounds/background-5/mountain.png");
    FirstPlan = loadLayer(u"gfx/backgrounds/background-5/first.png");
    Flower = load(u"gfx/backgrounds/background-5/aura.png");
    // With a centred pivot, each flower is drawn centred on its point.
    if (Flower)
        CenterPivot(Flower);
    SmokeSpots = {CreateDim(260, 400), CreateDim(590, 380), CreateDim(850, 516)};
    FireFlow.clear();
    for (int k = 1; k <= 15; ++k)
        FireFlow.push_back(CreateWaterFlow(flowPoints(u"FFA-" + twoDigits(k) + u".txt"), {12}, 1000,
                                           k == 8 ? 3 : 35, 1500, FireFlowPackage.get(), 2));
    FlowerSpots = LoadDimsXY(dataPath + u"data/effects/Flowers-1.txt");
    FlowerPulsar.clear();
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
    // Checking both sizes keeps the loop inside the shorter list.
    for (std::size_t i = 0; i < FlowerSpots.size() && i < FlowerPulsar.size(); ++i) {
        // Alpha is 0.2 plus a tenth of the pulsar's value.
        SetAlpha(0.2f + 0.1f * FlowerPulsar[i].Update());
        if (Flower)
            DrawImage(Flower, FlowerSpots[i].x, FlowerSpots[i].y);
    }
}

void TFire1Background::drawScenery()
{
    const int now = GameMilliSecs();
    for (std::size_t i = 0; i < 3; ++i) {
        // SmokeTime starts at zero, so every column emits on the first frame and then at most
        // every 500 ms, three puffs at a time.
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
