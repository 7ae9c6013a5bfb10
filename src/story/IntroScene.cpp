/*
 * Holds the scene's four particle packages and the small helpers the actors share. Each package is
 * made on first access with a fixed room (portal 200, fireball 2000, mage 2000, cauldron 250).
 * FreeIntroScene drops the packages and pictures, so the next access builds new ones.
 */
#include "story/IntroScene.h"

#include "audio/TGlobalSnd.h"
#include "effects/TParticle.h"
#include "screen/Globals.h"
#include "screen/SceneCache.h"
#include "screen/SoftLayer.h"
#include "screen/TDeltaTime.h"
#include "story/IntroCauldron.h"
#include "story/IntroMage.h"
#include "story/IntroRunes.h"
#include "story/IntroSceneShared.h"
#include "story/WoodsBackground.h"

namespace {

// Each actor's particles, made on first use and kept for the process.
std::unique_ptr<TParticlePackage> portalParticles, fireballParticles, mageParticles,
    cauldronParticles;

} // namespace

namespace introscene {

// A package is made only while holder is empty, so size matters only on the first call.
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

TImagePtr loadScenePicture(const String &name)
{
    const String path = dataPath + u"gfx/gui/intro/" + name;
    TImagePtr picture = LoadImage(path);
    // A missing picture is reported with its full path and returned null; callers check it.
    if (!picture)
        Print(u"Missing picture: " + path);
    return picture;
}

void playSound(const char16_t *id)
{
    // Without a global sound object nothing plays.
    if (globalSnd)
        globalSnd->playMySound(id);
}

int now()
{
    return GameMilliSecs();
}

// Colour, scale and rotation are reset, so each draw starts from the same state whatever was drawn
// before.
void sceneState(float alpha, int blend)
{
    SetColor(255, 255, 255);
    SetBlend(blend);
    SetAlpha(alpha);
    SetScale(1, 1);
    SetRotation(0);
}

} // namespace introscene

void FreeIntroScene()
{
    WoodsBackground::Free();
    IntroMage::mage.reset();
    IntroMage::ball.reset();
    IntroCauldron::cauldron.reset();
    IntroCauldron::cover.reset();
    // The rune pointer is only cleared, so nothing is freed through it.
    IntroRunes::current = nullptr;
    portalParticles.reset();
    fireballParticles.reset();
    mageParticles.reset();
    cauldronParticles.reset();
}
