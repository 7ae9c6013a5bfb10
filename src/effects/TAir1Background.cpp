#include "effects/TAir1Background.h"

#include "effects/SceneDrawing.h"
#include "effects/TChmuraKind.h"
#include "effects/TFireFlyKind.h"
#include "effects/TLiscKind.h"

using namespace scenery;

void TAir1Background::Load()
{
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
    for (int k = 1; k <= 15; ++k)
        WaterFlow.push_back(CreateWaterFlow(flowPoints(u"waterflow-" + number(k) + u".txt"), {13},
                                            1500, 50, 2000, waterPackage.get(), 0));
    static constexpr int falls[9][2] = {{471, 572}, {492, 608}, {521, 585}, {538, 645}, {563, 657},
                                        {588, 611}, {609, 616}, {632, 623}, {654, 623}};
    WaterFall.clear();
    for (const auto &at : falls)
        WaterFall.push_back(CreateWaterFall(at[0], at[1], 16, 200, 4, 0.005f, -0.001f, 100, 3, 0.5f, 1));
}

std::unique_ptr<TParticlePackage> TAir1Background::waterPackage = NewParticlePackage(1000);

void TAir1Background::DrawWater()
{
    for (TWaterFlow &flow : WaterFlow)
        flow.Draw();
    for (const auto &fall : WaterFall)
        fall->Draw();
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
    runLeaves(TLisc, {690, 948, 170, 180, 0.05f, -0.1f, 0.2f, 0.4f, {3, 4}, 0.005f, 0.01f, 0.25f,
                      0.5f, 1000});
    runLeaves(TLisc2, {1014, 1196, 140, 150, 0.05f, -0.1f, 0.2f, 0.4f, {3, 4}, 0.005f, 0.01f,
                       0.25f, 0.5f, 1000});
    // Wind-blown leaves enter at the right edge (the spawner ignores the start ranges).
    runLeaves(TLisc3, {1366, 1366, -128, 512, -2, -4, 0.5f, 1, {0, 2}, 0.001f, 0.005f, 1, 1, 500});
}

void TAir1Background::drawScenery()
{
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
