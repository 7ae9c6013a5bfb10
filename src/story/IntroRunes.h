#pragma once

#include "effects/TPulsar.h"

#include <array>

class TRune;

// The bar of the four runes above the cauldron, and the rune flying between
// its slot and the middle of the screen.
struct IntroRunes {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int FlyRuneOut(int stage);
    static int FlyRune(int stage);
    static int SetStartRune(int stage, int picture);
    static int Start();

    static float SlotX(int k);

    static inline int active = 0;
    static inline float alpha = 0;
    static inline std::array<int, 4> visible{};
    static inline std::array<TPulsar, 4> bob;
    static inline TRune *current = nullptr;
    // Where the four slots are drawn, moved from their place above the cauldron:
    // the stage screen's cards stand there, so it shows the bar below them.
    static inline float drawShiftX = 0, drawShiftY = 0;
};

// The closing: all four runes glide into the cauldron and fade.
struct OutroRunes {
    static int Init();
    static int Draw();
    static int Update();
    static int Activate();
    static int FlyRuneOut(int) { return 0; }
    static int FlyRune(int) { return 0; }
    static int SetStartRune(int, int) { return 0; }

    static inline int active = 0, arrived = 0;
    static inline float t = 0;
    static inline int startTime = 0;
};
