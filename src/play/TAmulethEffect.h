#pragma once

#include "gui/TRGB.h"
#include "gui/ValueRecords.h"

#include <array>
#include <memory>
#include <vector>

class TParticlePackage;
class TTile;

// The spark a hint sends from the bird to its cell; on arrival the cell shows
// its stars for a moment. The sparks under way are kept in hintSparks.
class TAmulethEffect {
public:
    void Generate();
    void Draw();
    void update();
    void destroy();

    TTile *tile = nullptr;
    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
    float p = 0;
    int StartTime = 0;
    int bylo = 0;
    int partTime = 0;
    float LastX = 0, LastY = 0;
    bool destroyed = false;

    // The trail of every spark (1000 a blend mode) and its four purples.
    static std::unique_ptr<TParticlePackage> sparkTrailParticles;
    static const std::array<TRGB, 4> sparkTrailColors;
};

extern std::vector<std::unique_ptr<TAmulethEffect>> hintSparks;

void CreateHintSpark(TTile &tile, int delay);
// 1 when no spark is left.
int UpdateHintSparks();
void DrawHintSparks();
void ClearHintSparks();
