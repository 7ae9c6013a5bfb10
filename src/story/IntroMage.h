#pragma once

#include "effects/TPulsar.h"
#include "platform/Platform.h"

// The mage standing on the left with his glowing ball. IntroMage brings him in
// the opening: he appears in a burst of particles where the fireball landed,
// fades in and speaks the first talk; in the other scenes he stands there from
// the start. It holds his pictures and his alpha, which the closing uses too.
struct IntroMage {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int Start();

    static inline TImagePtr mage, ball;
    static inline TPulsar ballGlow;
    static inline int activated = 0, done = 0, appearTime = 0;
    static inline float alpha = 0;
};

// The closing: the mage vanishes in particles, his ball fading after him, and
// sends the closing fireball on its way to the portal.
struct OutroMage {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();

    static inline int activated = 0, done = 0, fired = 0;
    static inline float t = 0;
};
