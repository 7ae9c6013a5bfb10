#pragma once

#include "platform/Platform.h"

#include <memory>

// The game's animated logo. The loading screen shows it in the middle of the
// screen and starts it when loading ends; from there it rises to its place
// above the main menu's buttons, easing in and out, in 100 nominal frames. One
// logo exists, the global `logo`, so the menu continues the very motion the
// loading screen began.
class TLogo {
public:
    // Loads the picture of the language in use, centred on its handle.
    static int setup();
    int Start();
    int draw();
    int update();

    float x = 499, y = 379;
    float x1 = 499, y1 = 379, x2 = 499, y2 = 180;
    float mx1 = 499, my1 = 379, mx2 = 499, my2 = 180;
    float p = 0;  // progress along the rise, 0..1
    float dp = 0; // target of p

    static inline TImagePtr picture;
};

extern std::unique_ptr<TLogo> logo;
