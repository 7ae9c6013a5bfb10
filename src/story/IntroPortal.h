#pragma once

// The portal in the middle of the clearing: a ring of light streaks.
// IntroPortal opens it in the opening and sends out the fireball that brings
// the mage. OutroPortal opens it in the closing for the fireball that takes
// the mage away, and two seconds after the fireball went in hands the story
// over to the farewell and the credits. They share the portal's particles and
// the time of its next burst.
struct IntroPortal {
    static int Init();
    static int Draw();
    static int Update();
    static int Disable();

    static inline int openTime = 0;
    static inline int nextBurstTime = 0;
    static inline int opened = 0, fired = 0, disabled = 0;
};

struct OutroPortal {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int Deactivate();

    static inline int active = 0, closing = 0;
    static inline int openTime = 0, closeTime = 0;
};
