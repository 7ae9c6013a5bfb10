/*
 * Runs the cauldron for the opening and the closing. It loads the two pictures once, fades the
 * alpha shared with the closing, draws the cauldron particle package and emits green steam at most
 * once per 75 ms, timed by IntroCauldron::nextSteamTime. OutroCauldron reuses IntroCauldron's
 * pictures, alpha and active flag. Its state goes from 0 (simmering) to 1 (boiling for 3000 ms
 * after Activate) to 2 (fading), and it opens the closing portal and sends impulse 6 on entering
 * state 2.
 */
#include "story/IntroCauldron.h"

#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "screen/Globals.h"
#include "story/IntroPortal.h"
#include "story/IntroScene.h"
#include "story/IntroSceneShared.h"
#include "story/TIntro.h"

#include <algorithm>

using namespace introscene;

namespace {

// One green vapour emission at the steam point into the cauldron package, with a random value up
// to maxDelay passed along: 50 while simmering, 25 while boiling.
void steam(int maxDelay)
{
    EmitGreenVapour(static_cast<int>(STEAM_X), static_cast<int>(STEAM_Y), 650.0f, 32.0f, 9000,
                    RandomInt(0, maxDelay), 1, cauldronPackage());
}

void loadCauldron()
{
    // Each picture loads only while still null, so every Init and Start may call this; a missing
    // picture stays null and is tried again next time.
    if (!IntroCauldron::cauldron)
        IntroCauldron::cauldron = loadScenePicture(u"cauldron.png");
    if (!IntroCauldron::cover)
        IntroCauldron::cover = loadScenePicture(u"cauldroncover.png");
}

bool steamDue()
{
    // Rate gate shared by both cauldrons: with nextSteamTime 990 and now 1000 it returns true and
    // moves the gate to 1075.
    if (now() <= IntroCauldron::nextSteamTime)
        return false;
    IntroCauldron::nextSteamTime = now() + 75;
    return true;
}

} // namespace

int IntroCauldron::Init()
{
    loadCauldron();
    // Old steam is cleared, so a restart never shows particles from an earlier run.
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
    // Shown at full alpha at once, for scenes where the cauldron stands from the start.
    alpha = 1;
    return 0;
}

int IntroCauldron::Update()
{
    // The fade is scaled by delta: at delta 1 it takes 50 frames to go from 0 to 1.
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
    // The steam follows the cauldron's fade.
    cauldronPackage()->PackageAlpha = alpha;
    cauldronPackage()->draw();
    // Steam is emitted from Draw, so its rate follows drawing, not Update.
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
    // Only the first Activate after Init starts the boil; later calls leave boilEnd alone.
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
    // State 1 becomes 2 exactly once, when the boil time has passed; from then on the alpha falls
    // to 0.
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
    // Once fully faded, nothing is drawn and no more steam is made.
    if (alpha == 0)
        return 0;
    sceneState(alpha, BLEND_ALPHA);
    DrawImage(IntroCauldron::cauldron, CAULDRON_X, CAULDRON_Y);
    cauldronPackage()->draw();
    sceneState(alpha, BLEND_ALPHA);
    DrawImage(IntroCauldron::cover, CAULDRON_X, CAULDRON_Y);
    // No steam once fading; while boiling, each steam tick also adds a puff.
    if (state < 2 && steamDue()) {
        steam(state == 0 ? 50 : 25);
        if (state == 1)
            EmitVapourPuff(static_cast<int>(STEAM_X), static_cast<int>(STEAM_Y), cauldronPackage());
    }
    return 0;
}
