#pragma once

#include "platform/Platform.h"

// A mistake mark on the HUD: it spins in when the mistake is made.
class TMistake {
public:
    static void Setup();
    void Update();
    void Update_Show();
    void Update_Done();
    void Draw(float x, float y);

    int State = 0; // 0 appearing, 4 done
    float alpha = 0, scale = 0, rot = 0, per = 0;

    static inline TImagePtr image;
};
