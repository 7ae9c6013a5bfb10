#include "story/WoodsBackground.h"

#include "effects/TParticle.h"
#include "gui/TRGB.h"
#include "gui/ValueRecords.h"
#include "screen/Canvases.h"
#include "screen/SceneCache.h"
#include "screen/SoftLayer.h"
#include "story/IntroSceneShared.h"

#include <algorithm>
#include <array>
#include <memory>

using namespace introscene;

namespace {

// The fog's three banks, made on first use like the actors' particles.
std::array<std::unique_ptr<TParticlePackage>, 3> fogParticles;

TParticlePackage *fogPackage(int i)
{
    auto &holder = fogParticles[static_cast<size_t>(std::clamp(i, 0, 2))];
    return package(holder, 256);
}

void emitFog()
{
    const int x0 = RandomInt(-171, 1195);
    const int y0 = RandomInt(256, 768);
    const int x1 = x0 + RandomInt(-64, 64);
    const int y1 = y0 + RandomInt(-64, 64);
    const float g = static_cast<float>(RandomInt(100, 150));
    TRGB grey;
    grey.r = grey.g = grey.b = g;
    grey.a = 1;
    const int picture = RandomInt(8, 11);
    const float turn = static_cast<float>(RandomInt(0, 90));
    const int delay = RandomInt(0, 500);
    TParticlePackage *into = fogPackage(RandomInt(0, 2));
    if (TParticlePtr puff = EmitCurveParticle(0, picture, x0, y0, x1, y1, (x0 + x1) / 2,
                                              (y0 + y1) / 2, grey, 0, 0.3f, 3, 3, -90, turn,
                                              BLEND_ALPHA, delay, 7000, into))
        puff->isAlphaBack = 1;
}

} // namespace

int WoodsBackground::Setup()
{
    if (isSetUp)
        return 0;
    isSetUp = 1;
    background = loadScenePicture(u"background.jpg");
    trees1 = loadScenePicture(u"trees-1.png");
    trees2 = loadScenePicture(u"trees-2.png");
    leftTree = loadScenePicture(u"left-tree.png");
    for (const TImagePtr &layer : {background, trees1, trees2, leftTree})
        if (layer)
            SetPivot(layer, 171, 0);
    branch1 = loadScenePicture(u"branch-1.png");
    if (branch1)
        SetPivot(branch1, 392, 28);
    branch2 = loadScenePicture(u"branch-2.png");
    if (branch2)
        SetPivot(branch2, 197, 217);
    branch1Sway = CreatePulsar(0.005f);
    branch2Sway = CreatePulsar(0.0075f);
    return 0;
}

int WoodsBackground::InitFog()
{
    for (int k = 0; k < 200; ++k)
        emitFog();
    return 0;
}

int WoodsBackground::Init()
{
    return InitFog();
}

int WoodsBackground::Free()
{
    background.reset();
    trees1.reset();
    trees2.reset();
    leftTree.reset();
    branch1.reset();
    branch2.reset();
    for (auto &layer : fogParticles)
        layer.reset();
    isSetUp = 0;
    return 0;
}

int WoodsBackground::UpdateFog()
{
    if (now() <= nextFogTime)
        return 0;
    nextFogTime = now() + 100;
    for (int k = 0; k < 5; ++k)
        emitFog();
    return 0;
}

int WoodsBackground::UpdateShake()
{
    return 0;
}

int WoodsBackground::Shake()
{
    return 0;
}

int WoodsBackground::DrawBack()
{
    sceneState(1, BLEND_ALPHA);
    DrawImage(background, 0, 0);
    return 0;
}

int WoodsBackground::DrawTrees(int i)
{
    sceneState(1, BLEND_ALPHA);
    DrawImage(i == 0 ? trees1 : trees2, 0, 0);
    return 0;
}

int WoodsBackground::DrawFog(int i)
{
    // The banks are blurred puffs: a quarter of the resolution each way loses
    // nothing. They drift from y 256 down, by 64 at most, 96 on each side.
    static SoftLayer soft(4);
    soft.draw([i] { fogPackage(i)->draw(); }, 256 - 64 - 96);
    return 0;
}

int WoodsBackground::DrawFirstPlan()
{
    sceneState(1, BLEND_ALPHA);
    DrawImage(leftTree, 0, 0);
    // Each branch sways between -1 and +1 degree.
    SetRotation(Cos(180 * branch1Sway.Update()));
    DrawImage(branch1, 1195, 34);
    SetRotation(Cos(180 * branch2Sway.Update()));
    DrawImage(branch2, 1195, 768);
    SetRotation(0);
    return 0;
}

// The clearing's fog drifts about a pixel in a tenth of a second and its
// branches sway slowly: ten repaints a second, in two bands, show them as
// smoothly as sixty.
constexpr int WOODS_HERTZ = 10;
constexpr int WOODS_BANDS = 2;

int WoodsBackground::Draw()
{
    // The clearing and its fog change slowly: in the light detail set they are
    // repainted at a lower rate, and the fog banks, soft and large, are drawn
    // at a quarter of the resolution.
    static SceneCache cache;
    cache.draw(
        [] {
            UpdateFog();
            DrawBack();
            DrawFog(0);
            DrawTrees(0);
            DrawFog(1);
            DrawTrees(1);
            DrawFog(2);
            DrawFirstPlan();
        },
        WOODS_HERTZ, true, WOODS_BANDS);
    return 0;
}
