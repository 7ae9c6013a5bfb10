/*
 * Runs the portal for both scenes. Once open it emits 8 streaks every 100 ms into the portal
 * package, timed by IntroPortal::nextBurstTime, which both portals share. IntroPortal opens 3000
 * ms after Init with a sound and sends the opening fireball 2000 ms later. OutroPortal opens 1000
 * ms after Activate; 2000 ms after Deactivate it hands the story to the goodbye screen with result
 * 5.
 */
#include "story/IntroPortal.h"

#include "effects/ParticlePresets.h"
#include "effects/TParticle.h"
#include "story/IntroFireBall.h"
#include "story/IntroScene.h"
#include "story/IntroSceneShared.h"
#include "story/TIntro.h"

using namespace introscene;

namespace {

// The portal's ring: light streaks bursting out of its centre every 100 ms.
void burstPortal(int &nextBurstTime)
{
    // Bursts are spaced 100 ms apart, whatever the frame rate.
    if (now() <= nextBurstTime)
        return;
    nextBurstTime = now() + 100;
    for (int k = 0; k < 8; ++k)
        EmitBurstStreak(static_cast<int>(PORTAL_X), static_cast<int>(PORTAL_Y), 4,
                        RandomInt(0, 1000), 1000, 0, 255, 255, 2.0f, portalPackage());
}

} // namespace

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
    // Past this time the fireball's Activate is called on every frame until Disable, and the
    // bursts stop. The flight's activate is declared to do nothing while the flight is active or
    // done.
    if (now() > openTime + 2000) {
        IntroFireBall::Activate();
        fired = 1;
    }
    if (fired)
        return 0;
    // The sound plays once, when the portal opens.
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
    // Past closeTime each Update hands over again and returns before any burst.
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
