#pragma once

#include "effects/TPulsar.h"
#include "effects/TWaterBackground.h"
#include "gui/TDim.h"
#include "gui/ValueRecords.h"

#include <array>

// The first water scene: rippling caustics and a pulsing light, shoals high up
// and the large fish swimming behind the near reef.
class TWater1Background : public TWaterBackground {
public:
    TWater1Background();
    void drawScenery() override;
    void Load() override;
    void DrawLight();
    void DrawCaus();
    void DrawFishes();
    // The large fish, swimming behind the near reef.
    void DrawFish2();

    TImagePtr light, cover;
    TPulsar LightPul;
    std::array<TImagePtr, 3> Cau;
    std::array<TDim, 3> CauDim;
    int currC = 0, LastC = 0;
    float CauA = 0;
    int nextLargeFish = 0;
};
