#pragma once

#include "story/FireballFlight.h"

// The opening fireball comes out of the portal and brings the mage.
struct IntroFireBall {
    static int Init();
    static int Draw();
    static int Update();
    static int Done();
    static int Generate();
    static int Activate();
    static int Start();

    static inline FireballFlight flight;
};

// The closing fireball takes the mage into the portal.
struct OutroFireBall {
    static int Init();
    static int Draw();
    static int Update();
    static int Done();
    static int Generate();
    static int Activate();
    static int Start();

    static inline FireballFlight flight;
};
