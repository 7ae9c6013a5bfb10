#pragma once

#include "effects/TPulsar.h"
#include "platform/Platform.h"

// The night clearing: sky, two tree layers with fog between them, the big
// tree in front and two swaying branches.
struct WoodsBackground {
    static int Setup();
    static int InitFog();
    static int Init();
    static int Free();
    static int UpdateFog();
    static int UpdateShake();
    static int DrawBack();
    static int DrawTrees(int i);
    static int DrawFog(int i);
    static int DrawFirstPlan();
    static int Draw();
    static int Shake();

    static inline TImagePtr background, trees1, trees2, leftTree, branch1, branch2;
    static inline TPulsar branch1Sway, branch2Sway;
    static inline int nextFogTime = 0;
    static inline int isSetUp = 0;
};
