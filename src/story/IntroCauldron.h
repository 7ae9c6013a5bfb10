#pragma once

#include "platform/Platform.h"

// The steaming cauldron on the right. IntroCauldron fades it in during the
// opening (in the other scenes it stands there from the start); it holds the
// pictures and the alpha, which the closing uses too.
struct IntroCauldron {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int Start();

    static inline TImagePtr cauldron, cover;
    static inline int active = 0;
    static inline float alpha = 0;
    static inline int nextSteamTime = 0;
};

// The closing: the covered cauldron simmers until the runes are in, boils for
// three seconds, then opens the portal and fades away.
struct OutroCauldron {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();

    static inline int state = 0; // 0 simmering, 1 boiling, 2 fading
    static inline int boilEnd = 0;
};
