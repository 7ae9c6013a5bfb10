/*
 * Drives the two fireball flights, both bending through (600, 384): the opening one goes from the
 * portal to the mage's place, the closing one from the mage to the portal. Update advances the
 * flight and calls Done in the frame it reports arrival. The opening Done brings the mage in with
 * 1000 ms sparks; the closing Done starts closing the portal.
 */
#include "story/IntroFireBall.h"

#include "effects/TParticle.h"
#include "story/IntroMage.h"
#include "story/IntroPortal.h"
#include "story/IntroScene.h"
#include "story/IntroSceneShared.h"

using namespace introscene;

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
    // Marked done, so a scene that starts past the opening never flies it.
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
    // Both flags are cleared first because the flight's activate does nothing while either is set.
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
