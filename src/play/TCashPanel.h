#pragma once

#include "platform/Platform.h"

// The coin counter; it counts up visibly toward the player's coins. The play
// screen's HUD and the kingdom show it.
class TCashPanel {
public:
    static void Setup();
    static void _Prepare_Normal();
    static void _Prepare_Aspect();
    // 0 for x, y or alpha means the counter's own position or alpha.
    static void Draw(float x = 0, float y = 0, float alpha = 0);
    static void Update();

    static inline float x = 10, y = 714;
    static inline int targetX = 0, targetY = 0; // where coin flyers land
    static inline TImagePtr image;
    static inline TImageFontPtr font;
    static inline int shown = 0;
    static inline int nextUpdate = 0;
    static inline float alpha = 1;
};
