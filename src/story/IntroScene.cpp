#include "story/IntroScene.h"

#include "audio/TGlobalSnd.h"
#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "gui/TRGB.h"
#include "profile/TProfile.h"
#include "screen/Globals.h"
#include "screen/SceneCache.h"
#include "screen/SoftLayer.h"
#include "screen/TDeltaTime.h"
#include "story/StoryTalk.h"
#include "story/TIntro.h"
#include "story/TRune.h"

#include <algorithm>

namespace {

// Each actor's particles, made on first use and kept for the process.
std::unique_ptr<TParticlePackage> portalParticles, fireballParticles, mageParticles,
    cauldronParticles;
std::array<std::unique_ptr<TParticlePackage>, 3> fogParticles;

TParticlePackage *package(std::unique_ptr<TParticlePackage> &holder, int size)
{
    if (!holder)
        holder = NewParticlePackage(size);
    return holder.get();
}

TParticlePackage *portalPackage() { return package(portalParticles, 200); }
TParticlePackage *fireballPackage() { return package(fireballParticles, 2000); }
TParticlePackage *magePackage() { return package(mageParticles, 2000); }
TParticlePackage *cauldronPackage() { return package(cauldronParticles, 250); }

TParticlePackage *fogPackage(int i)
{
    auto &holder = fogParticles[static_cast<size_t>(std::clamp(i, 0, 2))];
    return package(holder, 256);
}

TImagePtr loadScenePicture(const String &name)
{
    const String path = dataPath + u"gfx/gui/intro/" + name;
    TImagePtr picture = LoadImage(path);
    if (!picture)
        Print(u"Missing picture: " + path);
    return picture;
}

void playSound(const char16_t *id)
{
    if (globalSnd)
        globalSnd->playMySound(id);
}

int now()
{
    return GameMilliSecs();
}

// The picture a slot shows: awakened once its stage has been passed.
int runePicture(int stage)
{
    return currentProfile ? std::clamp(currentProfile->GetStagePassed(stage, 0), 0, 1) : 0;
}

void sceneState(float alpha, int blend)
{
    SetColor(255, 255, 255);
    SetBlend(blend);
    SetAlpha(alpha);
    SetScale(1, 1);
    SetRotation(0);
}

// The portal's ring: light streaks bursting out of its centre every 100 ms.
void burstPortal(int &nextBurstTime)
{
    if (now() <= nextBurstTime)
        return;
    nextBurstTime = now() + 100;
    for (int k = 0; k < 8; ++k)
        EmitBurstStreak(static_cast<int>(PORTAL_X), static_cast<int>(PORTAL_Y), 4,
                        RandomInt(0, 1000), 1000, 0, 255, 255, 2.0f, portalPackage());
}

void steam(int maxDelay)
{
    EmitGreenVapour(static_cast<int>(STEAM_X), static_cast<int>(STEAM_Y), 650.0f, 32.0f, 9000,
                    RandomInt(0, maxDelay), 1, cauldronPackage());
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

// ---- The clearing -----------------------------------------------------------------------------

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

// ---- The portal -------------------------------------------------------------------------------

int IntroPortal::Init()
{
    openTime = now() + 3000;
    nextBurstTime = 0;
    opened = fired = disabled = 0;
    portalPackage()->Clear();
    return 0;
}

int IntroPortal::Disable()
{
    disabled = 1;
    return 0;
}

int IntroPortal::Update()
{
    if (disabled)
        return 0;
    if (now() > openTime + 2000) {
        IntroFireBall::Activate();
        fired = 1;
    }
    if (fired)
        return 0;
    if (now() > openTime && !opened) {
        playSound(u"portal");
        opened = 1;
    }
    if (opened)
        burstPortal(nextBurstTime);
    return 0;
}

int IntroPortal::Draw()
{
    portalPackage()->draw();
    return 0;
}

int OutroPortal::Init()
{
    active = closing = 0;
    portalPackage()->Clear();
    return 0;
}

int OutroPortal::Activate()
{
    active = 1;
    openTime = now() + 1000;
    playSound(u"portal");
    return 0;
}

int OutroPortal::Deactivate()
{
    closing = 1;
    closeTime = now() + 2000;
    return 0;
}

int OutroPortal::Update()
{
    if (closing && now() > closeTime) {
        if (intro) {
            intro->GoShowGoodBye();
            intro->wynik = 5;
        }
        return 0;
    }
    if (active && now() > openTime)
        burstPortal(IntroPortal::nextBurstTime);
    return 0;
}

int OutroPortal::Draw()
{
    portalPackage()->draw();
    return 0;
}

// ---- The fireballs ----------------------------------------------------------------------------

void FireballFlight::init(float fromX, float fromY, float c1x, float c1y, float c2x, float c2y,
                          float toX, float toY)
{
    active = done = arrived = 0;
    t = size = 0;
    x = x0 = fromX;
    y = y0 = fromY;
    cx1 = c1x;
    cy1 = c1y;
    cx2 = c2x;
    cy2 = c2y;
    x3 = toX;
    y3 = toY;
    nextSparkTime = 0;
    fireballPackage()->Clear();
}

void FireballFlight::activate(int waitMs)
{
    if (done || active)
        return;
    size = 0;
    active = 1;
    startTime = now() + waitMs;
}

bool FireballFlight::update()
{
    if (!active || done)
        return false;
    size = std::min(size + 0.01f * delta, 1.0f);
    fireballPackage()->PackageAlpha = size;
    bool arrivedBefore = false;
    if (now() > startTime) {
        t += 0.01f * delta;
        if (t > 1) {
            arrivedBefore = arrived != 0;
            t = 1;
            arrived = 1;
        }
    }
    x = CubicBezier(x0, cx1, cx2, x3, t);
    y = CubicBezier(y0, cy1, cy2, y3, t);
    if (arrivedBefore)
        return true;
    if (now() > nextSparkTime) {
        nextSparkTime = now() + 25;
        sparks(400);
    }
    return false;
}

void FireballFlight::sparks(int life) const
{
    for (int k = 0; k < 25; ++k) {
        const float angle = static_cast<float>(RandomInt(0, 359));
        const float distance = static_cast<float>(RandomInt(0, static_cast<int>(48 * size)));
        EmitFireballFlame(static_cast<int>(x + Cos(angle) * distance),
                          static_cast<int>(y + Sin(angle) * distance), life, 0.5f,
                          fireballPackage());
    }
}

int IntroFireBall::Init()
{
    flight.init(PORTAL_X, PORTAL_Y, 600, 384, 0, 0, MAGE_X, MAGE_Y);
    return 0;
}

int IntroFireBall::Activate()
{
    flight.activate(3000);
    return 0;
}

int IntroFireBall::Start()
{
    flight.done = 1;
    return 0;
}

int IntroFireBall::Generate()
{
    flight.sparks(400);
    return 0;
}

int IntroFireBall::Update()
{
    if (flight.update())
        Done();
    return 0;
}

int IntroFireBall::Done()
{
    flight.done = 1;
    IntroMage::Activate();
    flight.sparks(1000);
    return 0;
}

int IntroFireBall::Draw()
{
    fireballPackage()->draw();
    return 0;
}

int OutroFireBall::Init()
{
    flight.init(MAGE_X, MAGE_Y, 0, 0, 600, 384, PORTAL_X, PORTAL_Y);
    return 0;
}

int OutroFireBall::Activate()
{
    // Unlike the opening one it may fly again after a finished flight.
    flight.done = 0;
    flight.active = 0;
    flight.activate(2000);
    return 0;
}

int OutroFireBall::Start()
{
    flight.done = 1;
    return 0;
}

int OutroFireBall::Generate()
{
    flight.sparks(400);
    return 0;
}

int OutroFireBall::Update()
{
    if (flight.update())
        Done();
    return 0;
}

int OutroFireBall::Done()
{
    OutroPortal::Deactivate();
    flight.done = 1;
    return 0;
}

int OutroFireBall::Draw()
{
    fireballPackage()->draw();
    return 0;
}

// ---- The mage ---------------------------------------------------------------------------------

namespace {

void loadMage()
{
    if (!IntroMage::mage) {
        IntroMage::mage = loadScenePicture(u"Mage.png");
        if (IntroMage::mage)
            SetPivot(IntroMage::mage, 310, 215);
    }
    if (!IntroMage::ball) {
        IntroMage::ball = loadScenePicture(u"Mage-ball.png");
        if (IntroMage::ball)
            CenterPivot(IntroMage::ball);
    }
}

void drawMage(float mageAlpha, float ballAlpha)
{
    if (mageAlpha > 0) {
        sceneState(mageAlpha, BLEND_ALPHA);
        DrawImage(IntroMage::mage, MAGE_X, MAGE_Y);
    }
    const float glow = 0.5f + 0.5f * IntroMage::ballGlow.Update();
    if (ballAlpha > 0) {
        sceneState(glow * ballAlpha, BLEND_LIGHT);
        DrawImage(IntroMage::ball, MAGE_BALL_X, MAGE_BALL_Y);
    }
}

} // namespace

int IntroMage::Init()
{
    loadMage();
    activated = done = 0;
    alpha = 0;
    magePackage()->Clear();
    return 0;
}

int IntroMage::Activate()
{
    EmitMageAppearance(static_cast<int>(MAGE_X), static_cast<int>(MAGE_Y), magePackage());
    activated = 1;
    appearTime = now() + 3000;
    playSound(u"introsfx");
    return 0;
}

int IntroMage::Start()
{
    loadMage();
    activated = 1;
    alpha = 1;
    done = 1;
    return 0;
}

int IntroMage::Update()
{
    if (done || !activated || now() <= appearTime || alpha >= 1)
        return 0;
    alpha += 0.005f * delta;
    if (alpha >= 1) {
        alpha = 1;
        done = 1;
        if (intro)
            intro->ShowTalk(1, 1000);
    }
    return 0;
}

int IntroMage::Draw()
{
    if (alpha != 0)
        drawMage(alpha, alpha);
    magePackage()->draw();
    return 0;
}

int OutroMage::Init()
{
    loadMage();
    IntroMage::alpha = 1;
    activated = done = fired = 0;
    t = 0;
    return 0;
}

int OutroMage::Activate()
{
    if (activated)
        return 0;
    activated = 1;
    t = 0;
    done = fired = 0;
    EmitMageVanishing(static_cast<int>(MAGE_X), static_cast<int>(MAGE_Y), magePackage());
    return 0;
}

int OutroMage::Update()
{
    if (!activated || done)
        return 0;
    t += 0.002f * delta;
    if (t > 0.25f && !fired) {
        OutroFireBall::Activate();
        fired = 1;
    }
    if (t >= 1) {
        t = 1;
        done = 1;
    }
    return 0;
}

int OutroMage::Draw()
{
    const float alpha = IntroMage::alpha;
    if (alpha != 0)
        drawMage(t > 0.3f ? 0 : alpha * (1 - t / 0.3f), alpha * (1 - t));
    magePackage()->draw();
    return 0;
}

// ---- The cauldron -----------------------------------------------------------------------------

namespace {

void loadCauldron()
{
    if (!IntroCauldron::cauldron)
        IntroCauldron::cauldron = loadScenePicture(u"cauldron.png");
    if (!IntroCauldron::cover)
        IntroCauldron::cover = loadScenePicture(u"cauldroncover.png");
}

bool steamDue()
{
    if (now() <= IntroCauldron::nextSteamTime)
        return false;
    IntroCauldron::nextSteamTime = now() + 75;
    return true;
}

} // namespace

int IntroCauldron::Init()
{
    loadCauldron();
    cauldronPackage()->Clear();
    alpha = 0;
    active = 0;
    return 0;
}

int IntroCauldron::Activate()
{
    active = 1;
    alpha = 0;
    return 0;
}

int IntroCauldron::Start()
{
    loadCauldron();
    active = 1;
    alpha = 1;
    return 0;
}

int IntroCauldron::Update()
{
    if (active)
        alpha = std::min(alpha + 0.02f * delta, 1.0f);
    return 0;
}

int IntroCauldron::Draw()
{
    if (!active)
        return 0;
    sceneState(alpha, BLEND_ALPHA);
    DrawImage(cauldron, CAULDRON_X, CAULDRON_Y);
    cauldronPackage()->PackageAlpha = alpha;
    cauldronPackage()->draw();
    if (steamDue())
        steam(50);
    return 0;
}

int OutroCauldron::Init()
{
    loadCauldron();
    IntroCauldron::alpha = 1;
    IntroCauldron::active = 1;
    state = 0;
    boilEnd = 0;
    return 0;
}

int OutroCauldron::Activate()
{
    if (boilEnd != 0)
        return 0;
    IntroCauldron::active = 1;
    state = 1;
    boilEnd = now() + 3000;
    return 0;
}

int OutroCauldron::Update()
{
    if (!IntroCauldron::active)
        return 0;
    float &alpha = IntroCauldron::alpha;
    if (state == 1 && now() > boilEnd) {
        state = 2;
        OutroPortal::Activate();
        if (intro)
            intro->Impulse(6);
    } else if (state == 2) {
        alpha = std::max(alpha - 0.02f * delta, 0.0f);
    }
    cauldronPackage()->PackageAlpha = alpha;
    return 0;
}

int OutroCauldron::Draw()
{
    const float alpha = IntroCauldron::alpha;
    if (alpha == 0)
        return 0;
    sceneState(alpha, BLEND_ALPHA);
    DrawImage(IntroCauldron::cauldron, CAULDRON_X, CAULDRON_Y);
    cauldronPackage()->draw();
    sceneState(alpha, BLEND_ALPHA);
    DrawImage(IntroCauldron::cover, CAULDRON_X, CAULDRON_Y);
    if (state < 2 && steamDue()) {
        steam(state == 0 ? 50 : 25);
        if (state == 1)
            EmitVapourPuff(static_cast<int>(STEAM_X), static_cast<int>(STEAM_Y), cauldronPackage());
    }
    return 0;
}

// ---- The rune bar -----------------------------------------------------------------------------

float IntroRunes::SlotX(int k)
{
    return 735.0f + 34.0f * static_cast<float>(k);
}

namespace {

void makeBobbing()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    for (TPulsar &slot : IntroRunes::bob)
        slot = CreatePulsar(0.01f);
    IntroMage::ballGlow = CreatePulsar(0.01f);
}

float bobY(int k)
{
    return 16 * Cos(180 * IntroRunes::bob[static_cast<size_t>(k)].Update());
}

} // namespace

int IntroRunes::Init()
{
    makeBobbing();
    current = nullptr;
    alpha = 0;
    active = 0;
    return 0;
}

int IntroRunes::Activate()
{
    if (active)
        return 0;
    active = 1;
    alpha = 0;
    visible.fill(1);
    return 0;
}

int IntroRunes::Start()
{
    makeBobbing();
    active = 1;
    alpha = 1;
    visible.fill(1);
    return 0;
}

int IntroRunes::Draw()
{
    if (!active)
        return 0;
    for (int k = 0; k < 4; ++k) {
        const float y = RUNE_BAR_Y + bobY(k) + drawShiftY;
        if (!visible[static_cast<size_t>(k)] || !runes[static_cast<size_t>(k)])
            continue;
        sceneState(alpha, BLEND_ALPHA);
        SetScale(0.2f, 0.2f);
        DrawImage(runes[static_cast<size_t>(k)]->img[static_cast<size_t>(runePicture(k))],
                  SlotX(k) + drawShiftX, y);
    }
    if (current)
        current->draw();
    SetScale(1, 1);
    return 0;
}

int IntroRunes::Update()
{
    if (current) {
        current->update();
        if (current->per == 1) {
            if (current->isFlyingIn) {
                if (intro)
                    intro->GoToStageScreen();
            } else {
                const int stage = currentProfile ? currentProfile->CurrStage : 0;
                visible[static_cast<size_t>(std::clamp(stage, 0, 3))] = 1;
                current = nullptr; // it rests in its slot now
                if (intro)
                    intro->GoToNextStage();
            }
        }
    }
    if (active)
        alpha = std::min(alpha + 0.01f * delta, 1.0f);
    return 0;
}

int IntroRunes::FlyRune(int stage)
{
    const int k = std::clamp(stage, 0, 3);
    visible[static_cast<size_t>(k)] = 0;
    current = TRune::GetRuneByType(k);
    if (current)
        current->FlyIn(SlotX(k), RUNE_BAR_Y, 0);
    return 0;
}

int IntroRunes::FlyRuneOut(int stage)
{
    const int k = std::clamp(stage, 0, 3);
    visible[static_cast<size_t>(k)] = 0;
    current = TRune::GetRuneByType(k);
    if (current)
        current->FlyOut(SlotX(k), RUNE_BAR_Y, 1);
    return 0;
}

int IntroRunes::SetStartRune(int stage, int picture)
{
    const int k = std::clamp(stage, 0, 3);
    current = TRune::GetRuneByType(k);
    visible[static_cast<size_t>(k)] = 0;
    if (current) {
        current->FlyIn(SlotX(k), RUNE_BAR_Y, picture);
        current->per = 1;
        current->update();
    }
    return 0;
}

int OutroRunes::Init()
{
    active = 1;
    return 0;
}

int OutroRunes::Activate()
{
    t = 0;
    startTime = now() + 1000;
    arrived = 0;
    playSound(u"outrosfx");
    return 0;
}

int OutroRunes::Update()
{
    if (!active || now() < startTime)
        return 0;
    t += 0.005f * delta;
    if (t > 1) {
        if (arrived)
            OutroCauldron::Activate();
        t = 1;
        arrived = 1;
    }
    return 0;
}

int OutroRunes::Draw()
{
    if (!active)
        return 0;
    for (int k = 0; k < 4; ++k) {
        const float slotX = IntroRunes::SlotX(k);
        const float x = slotX + (STEAM_X - slotX) * t;
        const float y = RUNE_BAR_Y + (STEAM_Y - RUNE_BAR_Y) * t + (1 - t) * bobY(k);
        if (!runes[static_cast<size_t>(k)])
            continue;
        sceneState(1 - t, BLEND_ALPHA);
        SetScale(0.2f, 0.2f);
        DrawImage(runes[static_cast<size_t>(k)]->img[static_cast<size_t>(runePicture(k))], x, y);
    }
    SetScale(1, 1);
    return 0;
}

void FreeIntroScene()
{
    WoodsBackground::Free();
    IntroMage::mage.reset();
    IntroMage::ball.reset();
    IntroCauldron::cauldron.reset();
    IntroCauldron::cover.reset();
    IntroRunes::current = nullptr;
    portalParticles.reset();
    fireballParticles.reset();
    mageParticles.reset();
    cauldronParticles.reset();
}
