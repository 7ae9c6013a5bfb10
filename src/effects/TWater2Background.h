#pragma once

#include "effects/TWaterBackground.h"

// The second water scene: shoals lower down among the bubbles, under the
// shafts of light.
class TWater2Background : public TWaterBackground {
public:
    TWater2Background();
    void drawScenery() override;
    void Load() override;
    void DrawFishes();
};
